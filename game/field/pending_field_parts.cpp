// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls. Until enemies exist SpawnEnemy answers as a full enemy table does, so requests near the
// view are used up and fields can be cleared; players only move by their velocity.
#include "game/field/pending_field_parts.h"

#include "game/field/field_map.h"
#include "game/field/hud.h"
#include "game/field/object_tables.h"
#include "game/field/ring_menu.h"
#include "game/framework/se_bank.h"

#include <algorithm>

void UpdatePlayers()
{
    for (GameObject* player : PartyObjects) {
        if (player == nullptr)
            continue;
        UpdateRingMenu(&player->ringMenu, player);
        MoveInField(player);
    }
}

void StepAnimation(GameObject*, int32_t*) { }

GameObject* SpawnEnemy(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
void UpdateEnemies() { }
const HitBox* EnemyData::FindHitBox(int32_t, int32_t) { return nullptr; }

std::array<GameObject*, kPartySlots> AllyTarget {};

void ClearPickups() { }
void UpdatePickups() { }
void UpdateShots() { }

// Heals with its number popup (kind 3 for HP, 2 for SP).
void HealObject(GameObject* object, int32_t amount, int32_t which)
{
    if (object == nullptr)
        return;
    SeBank::Play(38);
    SpawnPopup(object, amount, which == 0 ? 3 : 2);
    if (which == 0)
        object->stats.hp = std::min(object->stats.hp + amount, object->GetMaxHp());
    else
        object->stats.sp = std::min(object->stats.sp + amount, object->GetMaxSp());
}
