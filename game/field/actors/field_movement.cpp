#include <algorithm>
#include <cstdlib>

#include "game/field/actors/enemies.h"
#include "game/field/actors/field_map.h"
#include "game/field/actors/party.h"
#include "game/field/actors/player_control.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace {

constexpr int32_t kBackLine = 190;
constexpr int32_t kFrontLine = 510;
constexpr int32_t kNearestDepth = 222;
constexpr int32_t kFarthestDepth = 478;
constexpr int32_t kEdgeMargin = 50;
// How far from the left end a player must be before the first field's guide asks him again: a
// quarter of the screen, more than the lunges and throws of a fight carry him, so only walking
// away and coming back brings the question back.
constexpr int32_t kLeftEndReach = kEdgeMargin + 160;
constexpr int32_t kInTheAir = 3;
constexpr uint32_t kFieldClearSound = 44;
constexpr int32_t kWaveStage = 8;
constexpr int32_t kWavePeriod = 2400;

bool IsPlayer(const GameObject* object) { return object->type < kJobCount; }

uint8_t& ClearedFlag()
{
    return FieldCleared[static_cast<size_t>(CurrentStage)][static_cast<size_t>(CurrentQuest)]
                       [static_cast<size_t>(CurrentField)];
}

int32_t RemainingEnemies()
{
    int32_t remaining = CountQueuedEnemies();
    for (const GameObject* enemy : EnemyObjects) {
        if (enemy != nullptr && enemy->type >= kFirstFieldEnemy && enemy->type <= kLastFieldEnemy)
            ++remaining;
    }
    return remaining;
}

// The first of the field's exits the object stands in; an object that left a back or front
// passage sideways is put back inside it.
const FieldExit* FindExit(GameObject* object, int32_t oldX, int32_t oldDepth, int32_t width)
{
    for (int32_t n = 0; n < kExitCount; ++n) {
        const FieldExit& exit = GetFieldExit(CurrentStage, CurrentQuest, CurrentField, n);
        if (std::abs(object->x - exit.x) < exit.halfWidth)
            return &exit;
        if (exit.kind == kExitRight && object->x >= width - 90)
            return &exit;
        if (exit.kind == kExitLeft && object->x <= exit.x + 90)
            return &exit;
        if (std::abs(oldX - exit.x) < exit.halfWidth && (oldDepth < kNearestDepth || oldDepth > kFarthestDepth)) {
            object->x = object->vx < 1 ? exit.x - exit.halfWidth + 1 : exit.x + exit.halfWidth - 1;
            object->vx = 0;
            return &exit;
        }
    }
    return nullptr;
}

// Stage 8: a cleared field heals the party; one not cleared yet sends a wave every 40 seconds.
void StageEightField(GameObject* player, int32_t remaining)
{
    if (ClearedFlag() != 0) {
        if (remaining != 0)
            return;
        if (player->stats.hp == 0) {
            player->action = kActionNone;
            player->moveState = 0;
        }
        player->stats.hp = std::min(player->stats.hp + 7, player->GetMaxHp());
        player->stats.sp = std::min(player->stats.sp + 3, player->GetMaxSp());
        return;
    }
    if (SceneFrameCounter % kWavePeriod != kWavePeriod - 1 || player->pad != 0)
        return;
    const std::array<int32_t, 3>* choices = WaveChoices(CurrentQuest, CurrentField);
    if (choices == nullptr)
        return;
    const int32_t wave = (*choices)[static_cast<size_t>((plat::rand::rand() * 3) >> 15)];
    if (wave <= 0)
        return;
    const int32_t type = (*choices)[static_cast<size_t>((plat::rand::rand() * 3) >> 15)];
    // Just off the left or the right edge of the view.
    const int32_t x = ((plat::rand::rand() * 2) >> 15) * 840 + CameraX - 100;
    const int32_t depth = ((plat::rand::rand() * 260) >> 15) + kNearestDepth;
    SpawnEnemy(type, x, 0, depth, 0, 0);
}

// Walking or dashing left under the player's own control: free of attacks and hurts.
bool WalksLeftByHimself(const GameObject& player) { return player.action == kActionNone && player.vx < 0; }

bool NearTheLeftEnd(const GameObject& player) { return player.x < kLeftEndReach; }

uint8_t* LeftEndAskedOf(const GameObject& player)
{
    if (player.pad < 0 || player.pad >= kPartySlots)
        return nullptr;
    return &LeftEndAsked[static_cast<size_t>(player.pad)];
}

// Walking into the left end of a stage's first field talks to whoever waits there, and his
// question's first answer leaves the stage. Once it has been put, every player near the end
// counts as asked: one fighting beside the asker, or the asker himself once he has answered,
// keeps walking into the end, and a question that came back at once would soon be answered
// by a press meant for the fight (the cursor wraps from the answer that stays to the one that
// leaves).
void AskAtTheLeftEnd(GameObject* player)
{
    const uint8_t* asked = LeftEndAskedOf(*player);
    if (asked == nullptr || *asked != 0 || !TalkToNearbyNpc(player, 0))
        return;
    for (const GameObject* member : PartyObjects) {
        if (member == nullptr || !NearTheLeftEnd(*member))
            continue;
        if (uint8_t* memberAsked = LeftEndAskedOf(*member); memberAsked != nullptr)
            *memberAsked = 1;
    }
}

void HoldHorizontally(GameObject* object, int32_t oldX, int32_t kind, int32_t width)
{
    if (!IsPlayer(object)) {
        object->x = std::clamp(object->x, kEdgeMargin, std::max(kEdgeMargin, width - kEdgeMargin));
        return;
    }
    // Players stay on screen while the view can still scroll that way.
    if (object->x - CameraX - 60 < 0 && CameraX != 0) {
        object->x = CameraX + 60;
        object->vx = 0;
    }
    if (object->x - CameraX + 60 >= kScreenWidth + 1 && CameraX != (MapWidthTiles - 20) * kTileSize) {
        object->x = CameraX + 580;
        object->vx = 0;
    }
    if (object->x > width - kEdgeMargin && kind != kExitRight)
        object->x = width - kEdgeMargin;
    if (object->x < kEdgeMargin && kind != kExitLeft) {
        // Only the player's own walk asks: a blow that throws him against the end would
        // otherwise put the question to a player busy fighting, whose next attack press answers
        // it.
        if (CurrentQuest == 0 && CurrentField == 0 && object->x != oldX && WalksLeftByHimself(*object))
            AskAtTheLeftEnd(object);
        object->x = kEdgeMargin;
    }
    if (kind == kExitRight)
        object->x = std::min(object->x, width + 100);
    if (kind == kExitLeft)
        object->x = std::max(object->x, -100);
}

} // namespace

void MoveInField(GameObject* object)
{
    if (object == nullptr || CurrentStage < 0 || CurrentStage >= kStageCount || CurrentQuest < 0
        || CurrentQuest >= kQuestCount || CurrentField < 0 || CurrentField >= kFieldCount)
        return;
    const int32_t oldX = object->x;
    const int32_t oldDepth = object->depth;
    object->x += object->vx;
    object->depth += object->vdepth;

    const int32_t remaining = RemainingEnemies();
    if (ClearedFlag() == 0 && remaining == 0 && CurrentQuestState >= kQuestRunning) {
        int32_t& state = QuestState[static_cast<size_t>(CurrentStage)];
        state = std::max(state, static_cast<int32_t>(kQuestRunning));
        ClearedFlag() = 1;
        SeBank::Play(kFieldClearSound);
        ShowExitMarkers(CurrentStage, CurrentQuest, CurrentField);
    }

    const int32_t width = MapWidthTiles * kTileSize;
    const FieldExit* found = FindExit(object, oldX, oldDepth, width);
    // Until the field is cleared a player may only go back the way the party came.
    if (found != nullptr && IsPlayer(object) && ClearedFlag() == 0
        && (found->destQuest != PreviousQuest || found->destField != PreviousField))
        found = nullptr;
    const int32_t kind = found != nullptr ? found->kind : kExitNone;

    const int32_t nearest = kind == kExitBack ? kBackLine : kNearestDepth;
    const int32_t farthest = kind == kExitFront ? kFrontLine : kFarthestDepth;
    if (object->depth < nearest || object->depth > farthest) {
        object->depth = std::clamp(object->depth, nearest, farthest);
        object->vdepth = 0;
    }

    if (IsPlayer(object) && CurrentStage == kWaveStage)
        StageEightField(object, remaining);

    HoldHorizontally(object, oldX, kind, width);

    if (!IsPlayer(object))
        return;
    if (!NearTheLeftEnd(*object)) {
        if (uint8_t* asked = LeftEndAskedOf(*object); asked != nullptr)
            *asked = 0;
    }
    const bool atEdge
        = object->depth >= kFrontLine || object->depth == kBackLine || object->x <= -60 || object->x >= width + 60;
    // Only an exit that was found is asked for: standing anywhere else asks for nothing.
    if (atEdge && object->moveState != kInTheAir && found != nullptr) {
        object->exitTarget = found->destField;
        ChangeField(*found);
    } else {
        object->exitTarget = -1;
    }
}

bool PartyReadyToLeave()
{
    // The member everyone must agree with: slot 0, or the first there is when slot 0 is empty.
    const GameObject* lead = nullptr;
    for (const GameObject* member : PartyObjects) {
        if (member != nullptr) {
            lead = member;
            break;
        }
    }
    if (lead == nullptr)
        return false;
    for (const GameObject* member : PartyObjects) {
        if (member == nullptr)
            continue;
        if (member->moveState == kInTheAir || (member->action == kActionHurt && member->actionTime < 500)
            || member->exitTarget == -1 || member->exitTarget != lead->exitTarget)
            return false;
    }
    return true;
}

void ChangeField(const FieldExit& exit)
{
    if (!PartyReadyToLeave())
        return;
    // The table entry is copied: loading the next field must not change what is placed.
    const FieldExit through = exit;
    PreviousField = CurrentField;
    PreviousQuest = CurrentQuest;
    LoadField(CurrentStage, through.destQuest, through.destField);
    PlacePartyAtEntry(through);
    ShowExitMarkers(CurrentStage, CurrentQuest, CurrentField);
}

void PlacePartyAtEntry(const FieldExit& exit)
{
    const FieldExit& arrival = GetFieldExit(CurrentStage, exit.destQuest, exit.destField, exit.arrival);
    const bool sideways = exit.kind == kExitRight || exit.kind == kExitLeft;
    ResetFieldCombat();
    for (GameObject* player : PartyObjects) {
        if (player == nullptr)
            continue;
        // Whether a member counts as living is decided before anyone is revived.
        const bool living = player->stats.hp != 0;
        if (living && sideways)
            player->x = arrival.x;
        if (!living) {
            player->stats.hp = 1;
            player->action = kActionNone;
            player->moveState = 0;
            player->frameIndex = 0;
            player->cell = 1;
            player->blinkTimer = -120;
            if (sideways) {
                player->depth = (plat::rand::rand() >> 7) + kNearestDepth;
                player->x = arrival.x;
            } else {
                player->x = arrival.x - 25 + ((plat::rand::rand() * 50) >> 15);
            }
            ResetAnimation(player, player->moveState);
            StepAnimation(player, &player->moveTime);
        }
        if (living && !sideways) {
            player->x += arrival.x - exit.x;
            player->depth = exit.kind == kExitBack ? kFarthestDepth : kNearestDepth;
        }
        player->exitTarget = -1;
    }
    CameraTargetX = ClampCameraTargetX(arrival.x);
    CameraX = CameraTargetX - kScreenWidth / 2;
    CameraY = 0;
}
