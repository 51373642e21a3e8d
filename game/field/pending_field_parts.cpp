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
void UpdateAcolyte(GameObject* p) { UpdatePendingJob(p); }
void UpdateArcher(GameObject* p) { UpdatePendingJob(p); }

std::array<GameObject*, kPartySlots> AllyTarget {};

void RollEnemyDrops(GameObject*, GameObject*) { }
void ClearPickups() { }
void UpdatePickups() { }
// Until shots move, a player's shot is made as it will be and lasts only the frame it was made in.
void UpdateShots()
{
    for (GameObject*& shot : ShotObjects) {
        KillObject(shot);
        shot = nullptr;
    }
}
void SpawnShot(int32_t, float, int32_t, int32_t, int32_t, int32_t, GameObject*) { }
void SpawnShot(int32_t type, float power, int32_t x, int32_t height, int32_t depth, int32_t vx, int32_t vheight,
    int32_t vdepth, int32_t facing, GameObject* shooter, uint8_t attackFlag)
{
    for (GameObject*& entry : ShotObjects) {
        if (entry != nullptr || shooter == nullptr)
            continue;
        entry = CreateObject(type, 0, 10, x, height, depth, 0, 0, facing, shooter->pad, -1);
        if (entry == nullptr)
            continue;
        entry->shooter = shooter;
        entry->stats.hp = 0;
        entry->power = power;
        entry->cell = 1;
        entry->vx = vx;
        entry->vheight = vheight;
        entry->vdepth = vdepth;
        entry->active = 1;
        entry->attackFlag = attackFlag;
        entry->spriteSet = shooter->spriteSet;
        return;
    }
}
