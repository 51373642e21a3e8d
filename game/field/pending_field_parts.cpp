// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls. Until enemies exist SpawnEnemy answers as a full enemy table does, so requests near the
// view are used up and fields can be cleared.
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

PendingHitCall LastResolveHit;
void ResolveHit(GameObject* attacker, int32_t forward, int32_t, int32_t halfWidth, int32_t halfHeight,
    int32_t halfDepth, int32_t mulNum, int32_t mulDen, float knockForward, float knockUp)
{
    const int32_t count = LastResolveHit.count + 1;
    LastResolveHit
        = { attacker, forward, halfWidth, halfHeight, halfDepth, mulNum, mulDen, knockForward, knockUp, count };
}
void UpdateRegeneration(GameObject*, int32_t, int32_t) { }

GameObject* SpawnEnemy(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
void UpdateEnemies() { }
const HitBox* EnemyData::FindHitBox(int32_t, int32_t) { return nullptr; }

std::array<GameObject*, kPartySlots> AllyTarget {};

void ClearPickups() { }
void UpdatePickups() { }
void UpdateShots() { }
