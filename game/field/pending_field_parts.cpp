// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls.
#include "game/field/pending_field_parts.h"

#include "game/field/object_tables.h"
#include "game/field/player_control.h"

// Until the other jobs' own moves arrive their machines only run the hurt reaction, so no player
// stays hurt; an attack ends at its first end marker.
namespace {
void UpdatePendingJob(GameObject* p)
{
    if (p->action == 13)
        UpdateHurt(p);
}
} // namespace
void UpdateMerchant(GameObject* p) { UpdatePendingJob(p); }
void UpdateMagician(GameObject* p) { UpdatePendingJob(p); }
void UpdateNovice(GameObject* p) { UpdatePendingJob(p); }
