/*
 * Steps objects through their animation rows, using the per-job player table for player jobs and
 * the enemy table for every other type. The kAnimFrames values just before a row's cells are its
 * frame durations. When the counter reaches the current frame's duration, the frame advances and
 * the counter resets. Marker values in the cell slots then loop, end or step back the row, and
 * non-negative cells become the object's shown cell.
 */
#include "game/field/records/animation_step.h"

#include <algorithm>

#include "game/field/records/enemy_anim_table.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_anim_table.h"
#include "game/field/records/player_sprite_set.h"

namespace {

constexpr int32_t kAcolyte = 1;
constexpr int32_t kArcher = 3;
constexpr int32_t kMagician = 5;

bool IsPlayerType(int32_t type) { return type >= 0 && type < kJobCount; }

void StepPlayerAnimation(GameObject* o, int32_t* counter)
{
    const int32_t* cells = PlayerAnimCells(o->type, o->animRow);
    if (cells == nullptr)
        return;
    const int32_t* durations = cells - kAnimFrames;
    // An index the machines moved out of the row restarts it rather than reading the next row.
    if (o->frameIndex < 0 || o->frameIndex >= kAnimFrames)
        o->frameIndex = 0;
    // A hold marker freezes the player's frame: the counter is not compared and the cell stays as
    // it is.
    if (cells[o->frameIndex] == kAnimHold)
        return;
    int32_t d = durations[o->frameIndex];
    const int32_t agi = o->GetAgi();
    if (IsAttackAction(o) == kActionAttack) {
        const bool lastOfStage = o->frameIndex + 1 < kAnimFrames && cells[o->frameIndex + 1] == kAnimEnd;
        // On the last frame before an end marker, an attack's duration shrinks with agility. At
        // agi 30 a non-archer gets max(5, 15-10-0) = 5, while an archer with a table value of 12
        // gets 12-10-3 = -1, which the floor below raises to 1.
        if (lastOfStage)
            d = o->type == kArcher ? d - agi / 3 - agi / 10 : std::max(5, 15 - agi / 3 - agi / 40);
    } else if (o->action >= 14 && o->action <= 17 && o->type != kAcolyte && o->type != kMagician) {
        // Actions 14 to 17 of jobs other than acolyte and magician lose agi/33 counts, for example
        // 1 at agi 33.
        d -= agi / 33;
    }
    // The floor of 1 keeps a large agility from giving a frame zero or fewer counts.
    d = std::max(d, 1);
    if (*counter >= d) {
        ++o->frameIndex;
        *counter = 0;
    }
    if (o->frameIndex >= kAnimFrames)
        o->frameIndex = 0;
    switch (cells[o->frameIndex]) {
    case kAnimLoop:
        o->frameIndex = 0;
        break;
    case kAnimEnd:
        // The end marker clears the sprite set's hover. A living player then returns to standing,
        // or to row 3 frame 1 when in the air.
        ControlSpriteSet(o).hover = 0;
        if (o->stats.hp > 0) {
            o->action = kActionNone;
            o->moveTime = 0;
            o->actionTime = 0;
            if (o->moveState == kMoveInAir) {
                o->animRow = 3;
                o->frameIndex = 1;
            } else {
                o->moveState = kMoveStanding;
                o->animRow = 0;
                o->frameIndex = 0;
            }
            // The row changed, so its cells are looked up again before the final cell read.
            cells = PlayerAnimCells(o->type, o->animRow);
        } else {
            // A fallen player holds its last pose: a marker is never a picture.
            o->frameIndex = std::max(o->frameIndex - 1, 0);
        }
        break;
    case kAnimBack2:
        // Steps two frames back, never below 0, so the preceding frames play again.
        o->frameIndex = std::max(o->frameIndex - 2, 0);
        break;
    default:
        break;
    }
    if (cells[o->frameIndex] >= 0)
        o->cell = cells[o->frameIndex];
}

void StepEnemyAnimation(GameObject* o, int32_t* counter)
{
    const int32_t* cells = EnemyAnimCells(o->type, o->animRow);
    if (cells == nullptr)
        return;
    // A frame outside the row (or one stepped past a row without a marker) indexes nothing: the
    // object keeps its frame and cell until its routine moves it on.
    if (o->frameIndex < 0 || o->frameIndex >= kAnimFrames)
        return;
    // Enemy frames use the table duration as it stands, with no agility change and no floor.
    if (*counter >= (cells - kAnimFrames)[o->frameIndex]) {
        ++o->frameIndex;
        *counter = 0;
    }
    if (o->frameIndex >= kAnimFrames)
        return;
    switch (cells[o->frameIndex]) {
    // For enemies a hold marker ends the object: it is killed rather than frozen.
    case kAnimHold:
        o->frameIndex = 0;
        KillObject(o);
        return;
    // The end marker returns the enemy to row 0 standing, whatever its hp.
    case kAnimEnd:
        o->action = kActionNone;
        o->moveState = 0;
        o->moveTime = 0;
        o->actionTime = 0;
        o->animRow = 0;
        o->frameIndex = 0;
        cells = EnemyAnimCells(o->type, 0);
        break;
    case kAnimLoop:
        o->frameIndex = 0;
        break;
    default:
        break;
    }
    if (cells[o->frameIndex] >= 0)
        o->cell = cells[o->frameIndex];
}

} // namespace

int32_t IsAttackAction(const GameObject* p)
{
    // Action 11 and actions 18 through 28 count as attacks. For example, action 20 gives 11 and
    // action 14 gives 10.
    return p->action == kActionAttack || (p->action >= 18 && p->action <= 28) ? kActionAttack : kActionNone;
}

void StepAnimation(GameObject* object, int32_t* counter)
{
    if (object == nullptr || counter == nullptr)
        return;
    if (IsPlayerType(object->type))
        StepPlayerAnimation(object, counter);
    else
        StepEnemyAnimation(object, counter);
}
