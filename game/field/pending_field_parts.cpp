// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls.
#include "game/field/pending_field_parts.h"

#include "game/field/object_tables.h"
#include "game/field/player_control.h"

// Until the jobs' own moves arrive a machine only runs the hurt reaction, so no player stays
// hurt; an attack ends at its first end marker.
void UpdateSordman(GameObject* p)
{
    if (p->action == 13)
        UpdateHurt(p);
}
void UpdateAcolyte(GameObject* p) { UpdateSordman(p); }
void UpdateThief(GameObject* p) { UpdateSordman(p); }
void UpdateArcher(GameObject* p) { UpdateSordman(p); }
void UpdateMerchant(GameObject* p) { UpdateSordman(p); }
void UpdateMagician(GameObject* p) { UpdateSordman(p); }
void UpdateNovice(GameObject* p) { UpdateSordman(p); }

std::array<GameObject*, kPartySlots> AllyTarget {};

void RollEnemyDrops(GameObject*, GameObject*) { }
void ClearPickups() { }
void UpdatePickups() { }
void UpdateShots() { }
