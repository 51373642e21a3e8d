// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls. Players only move by their velocity.
#include "game/field/pending_field_parts.h"

#include "game/field/enemy_anim_table.h"
#include "game/field/field_map.h"
#include "game/field/hit_resolution.h"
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

// Until player control lands only the enemies' rows are stepped.
void StepAnimation(GameObject* object, int32_t* counter)
{
    if (object == nullptr || counter == nullptr)
        return;
    const int32_t* row = EnemyAnimRow(object->type, object->animRow);
    // Objects without an animation block (NPCs, treasure) and rows or frames outside the table
    // keep their cell and frame.
    if (row == nullptr || object->frameIndex < 0 || object->frameIndex >= kAnimFrames)
        return;
    if (*counter >= row[object->frameIndex]) {
        object->frameIndex += 1;
        *counter = 0;
    }
    if (object->frameIndex >= kAnimFrames)
        return;
    switch (row[kAnimFrames + object->frameIndex]) {
    case kAnimHold:
        object->frameIndex = 0;
        KillObject(object);
        return;
    case kAnimEnd:
        object->action = 10;
        object->moveState = 0;
        object->moveTime = 0;
        object->actionTime = 0;
        object->animRow = 0;
        object->frameIndex = 0;
        row = EnemyAnimRow(object->type, 0);
        break;
    case kAnimLoop:
        object->frameIndex = 0;
        break;
    default:
        break;
    }
    object->cell = row[kAnimFrames + object->frameIndex];
}

void ClearHitsBy(GameObject* attacker, int32_t)
{
    const uint32_t key = HitByKey(attacker);
    if (key == 0)
        return;
    for (GameObject& object : ObjectPool)
        std::replace(object.hitBy.begin(), object.hitBy.end(), key, 0u);
}

void RestoreStatChanges(GameObject* object)
{
    StatBlock& s = object->stats;
    int32_t* const stats[] = { &s.agi, &s.luk, &s.vit, &s.int_, &s.str, &s.dex };
    for (size_t i = 0; i < s.statChange.size(); ++i)
        *stats[i] -= s.statChange[i];
    s.statChange.fill(0);
}

std::array<GameObject*, kPartySlots> AllyTarget {};

void RollEnemyDrops(GameObject*, GameObject*) { }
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
