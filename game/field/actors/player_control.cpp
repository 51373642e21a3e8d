/*
 * Runs each party player's frame. `UpdatePlayers` walks the slots, latches attack pushes made
 * while an action is under way, lets hit-stop skip frames and drops players that become inactive.
 * `UpdatePlayer` snapshots move state, action and cell. It then runs the branch for the current
 * move state (walk, dash, jump and fall, attack start) before the job machine, ring menu and
 * timers. It resets the animation counters when state or action changed, steps the animation,
 * moves the player and resolves attack cells against the snapshot. The shared tables `AttackLatch`
 * and `ChargeLevel` are indexed per pad.
 */
#include "game/field/actors/player_control.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/field/actors/acolyte_machine.h"
#include "game/field/actors/archer_machine.h"
#include "game/field/actors/field_map.h"
#include "game/field/actors/job_machine.h"
#include "game/field/actors/magician_machine.h"
#include "game/field/actors/merchant_machine.h"
#include "game/field/actors/novice_machine.h"
#include "game/field/actors/party.h"
#include "game/field/combat/hit_resolution.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/interface/ring_menu.h"
#include "game/field/records/command_input.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_anim_table.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/option_switches.h"
#include "game/framework/pad.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace {

// Job numbers as used for `type`; `kJumpSpeed` below is indexed in this order.
constexpr int32_t kSordman = 0;
constexpr int32_t kAcolyte = 1;
constexpr int32_t kThief = 2;
constexpr int32_t kArcher = 3;
constexpr int32_t kMerchant = 4;
constexpr int32_t kMagician = 5;
constexpr int32_t kNovice = 6;

// Button numbers passed to `PlayerButtonPushed` and `PlayerButtonHeld`.
constexpr uint32_t kWeak = 1;
constexpr uint32_t kStrong = 2;
constexpr uint32_t kJump = 3;
constexpr uint32_t kSkill = 4;
constexpr uint32_t kShortcut = 5;

constexpr int32_t kAutoFireWeapon = 103;
constexpr int32_t kDustParticle = 3;

bool IsPlayerType(int32_t type) { return type >= 0 && type < kJobCount; }

bool MenuOpen(const GameObject* p) { return p->ringMenu.category != 0; }

// Clamps the pad number into 0..`kPartySlots`-1, so a negative pad indexes slot 0 of the per-pad
// tables.
size_t SlotOf(const GameObject* p) { return static_cast<size_t>(std::clamp(p->pad, 0, kPartySlots - 1)); }

// A random value lo, lo + 0.1, ... below lo + steps / 10.
float RandomTenths(int32_t lo, int32_t steps)
{
    // steps must be positive. For example, lo -2 and steps 40 give one of -2.0, -1.9 … 1.9.
    return static_cast<float>(lo) + static_cast<float>(plat::rand::rand() % steps) / 10.0f;
}

// Each call uses three generator draws when not rising and four when rising, which shifts any
// later draws in the same frame.
void SpawnDust(int32_t life, float x, float height, float depth, int32_t spreadLo, int32_t spreadSteps, bool rising)
{
    const float vx = RandomTenths(spreadLo, spreadSteps);
    const float vdepth = RandomTenths(spreadLo, spreadSteps);
    const float vheight = rising ? RandomTenths(spreadLo, spreadSteps) : 0.0f;
    SpawnParticle(kDustParticle, life, x, height, depth, vx, vheight, vdepth, plat::rand::rand() % 15, 0, 0, 1, 0);
}

void MoveToward0(int32_t& v)
{
    if (v > 0)
        --v;
    else if (v < 0)
        ++v;
}

void RunJobMachine(GameObject* p)
{
    switch (p->type) {
    case kSordman:
    case kThief:
        (p->type == kSordman ? UpdateSordman : UpdateThief)(p);
        break;
    case kAcolyte:
        UpdateAcolyte(p);
        break;
    case kArcher:
        UpdateArcher(p);
        break;
    case kMerchant:
        UpdateMerchant(p);
        break;
    case kMagician:
        UpdateMagician(p);
        break;
    case kNovice:
        UpdateNovice(p);
        break;
    // Types without a job machine only get the shared movement of `UpdatePlayer`.
    default:
        break;
    }
}

void UpdateTimers(GameObject* p)
{
    // `blinkTimer` ranges: 1..999 counts down. 1000 and above is held while the player is hurt and
    // cleared once it is not. A negative value, such as the -150 set on getting up, counts back up
    // to 0.
    if (p->blinkTimer >= 1 && p->blinkTimer <= 999)
        --p->blinkTimer;
    else if (p->blinkTimer >= 1000 && p->action != kActionHurt)
        p->blinkTimer = 0;
    else if (p->blinkTimer < 0)
        ++p->blinkTimer;
    if (p->guardTimer > 0)
        --p->guardTimer;
    // The restore runs on the frame the timer reads 1, before it drops to 0, so a timer of N
    // undoes the changes N frames later.
    if (p->stats.changeTimer == 1)
        RestoreStatChanges(p);
    if (p->stats.changeTimer > 0)
        --p->stats.changeTimer;
}

// The attack-cell step: the shown cell hits with its box; a cell that hit last frame and is no
// longer shown lets its targets be hit again by the next active cell.
void ApplyAttackCells(GameObject* p, int32_t startCell, int32_t startAction)
{
    const int32_t job = p->type;
    if (!IsPlayerType(job))
        return;
    auto& charge = ChargeLevel[SlotOf(p)];
    // Acolyte cells 43 and 79 raise the pad's charge to at least 1 before the box is looked up.
    if (job == kAcolyte && (p->cell == 43 || p->cell == 79) && charge < 1)
        charge = 1;
    const std::optional<AttackBox> box = FindAttackCell(job, p->cell, p->action, charge);
    // When the cell or action changed and last frame's cell was an attack cell, its hit list is
    // cleared so the next active cell can hit the same targets again.
    const bool sameCell = startCell == p->cell && startAction == p->action;
    if (!sameCell && FindAttackCell(job, startCell, startAction, charge).has_value())
        ClearHitsBy(p, p->type);
    if (box.has_value())
        ResolveHit(p, box->forward, 0, box->halfWidth, box->halfHeight, box->halfDepth, box->mulNum, box->mulDen,
            static_cast<float>(box->knockForward), static_cast<float>(box->knockUp));
    // Called every frame, whether or not this cell has a box.
    ShootArrowCell(p);
}

void UpdateKnockDown(GameObject* p)
{
    // While on the ground, frames 1 to 3 carry their own height and gravity. Frame 1 sets vheight
    // -16 at action time 1, frame 2 begins once it rises above -5, and frame 3 begins once it
    // passes 5.
    if (p->frameIndex >= 1 && p->frameIndex <= 3 && p->moveState != kMoveInAir) {
        p->height += p->vheight / 2;
        p->vheight += 1;
    }
    switch (p->frameIndex) {
    case 0:
        // Integer two thirds: a vx of 7 becomes 4. The knockdown moves straight on to frame 1.
        p->vx = p->vx * 2 / 3;
        p->frameIndex = 1;
        return;
    case 1:
        if (p->actionTime == 1)
            p->vheight = -16;
        if (p->vheight > -5)
            p->frameIndex = 2;
        return;
    case 2:
        if (p->vheight > 5)
            p->frameIndex = 3;
        return;
    case 3:
        // Landing zeroes all motion and restarts the action time for the lying frame.
        if (p->height >= 0 && p->actionTime >= 1) {
            p->actionTime = 0;
            p->vx = 0;
            p->height = 0;
            p->vheight = 0;
            p->vdepth = 0;
            p->frameIndex = 4;
        }
        return;
    case 4:
        if (p->actionTime == 1)
            SeBank::Play(3);
        // After 60 frames lying down, a living player stands up with `blinkTimer` -150, while a
        // player with no hp moves on to frame 5.
        if (p->actionTime == 60) {
            if (p->stats.hp != 0) {
                p->moveState = kMoveStanding;
                p->blinkTimer = -150;
                p->action = kActionNone;
            } else {
                p->frameIndex = 5;
            }
        }
        return;
    default:
        break;
    }
    // Frame 5 and later: the fallen player slides 7 pixels a frame into the band 313..327 past
    // `CameraX` and marks the action time as 500. From 500 on, the player copies the position and
    // exit target of the first other member with hp left each frame, so it moves along with the
    // living members.
    if (p->actionTime < 500) {
        if (p->x > CameraX + 327)
            p->x -= 7;
        else if (p->x < CameraX + 313)
            p->x += 7;
        else
            p->actionTime = 500;
        return;
    }
    for (const GameObject* member : PartyObjects) {
        if (member == nullptr || member == p || member->stats.hp <= 0)
            continue;
        p->x = member->x;
        p->depth = member->depth;
        p->exitTarget = member->exitTarget;
        p->actionTime = 500;
        return;
    }
}

} // namespace

// `GetCharStatus` may return null, which counts as no weapon; the option switch alone is enough.
bool HasAutoFire(const GameObject* p)
{
    if (GetOptinoData().autoFire != 0)
        return true;
    const CharStatus* status = GetCharStatus(p);
    return status != nullptr && status->weapon == kAutoFireWeapon;
}

void UpdatePlayers()
{
    for (size_t slot = 0; slot < PartyObjects.size(); ++slot) {
        GameObject* p = PartyObjects[slot];
        if (p == nullptr)
            continue;
        if (p->spriteSet != nullptr) {
            // Pushes are latched only once the current action or animation has moved past its
            // first frame; the latches are what the job machines read to chain combos.
            if (p->actionTime != 0 || p->frameIndex != 0) {
                const bool autoFire = HasAutoFire(p);
                if (PlayerButtonPushed(p, kWeak) || (autoFire && PlayerButtonHeld(p, kWeak)))
                    AttackLatch[slot].weakLatch = 1;
                if (PlayerButtonPushed(p, kStrong) || (autoFire && PlayerButtonHeld(p, kStrong)))
                    AttackLatch[slot].strongLatch = 1;
            }
            // During hit-stop the frame is skipped and the counter runs down, except for the
            // acolyte, which keeps updating.
            if (p->spriteSet->hitStop > 0) {
                --p->spriteSet->hitStop;
                if (p->type != kAcolyte)
                    continue;
            }
        }
        UpdatePlayer(p);
        // A player whose object went inactive this frame loses its slot, so later frames skip it.
        if (p->active == 0)
            PartyObjects[slot] = nullptr;
    }
}

void UpdatePlayer(GameObject* p)
{
    if (p == nullptr)
        return;
    // Snapshots compared after the job machine to reset the animation, and handed to
    // `ApplyAttackCells` to tell whether the cell changed.
    const int32_t startMove = p->moveState;
    const int32_t startAction = p->action;
    const int32_t startCell = p->cell;

    // Recorded before any input checks below, which all read this player's pad.
    RecordCommandFrame(p);
    switch (p->moveState) {
    case kMoveStanding:
        if (p->action == kActionNone) {
            p->vx = 0;
            p->vdepth = 0;
            ApplyWalkInput(p);
            ApplyDashInput(p);
            CheckRestCommand(p);
            UpdateJumpAndFall(p);
            // A new attack is tried only when `IsAttackAction` does not report the attack action.
            if (IsAttackAction(p) != kActionAttack)
                StartAttack(p);
        }
        // A standing player with negative height switches to the air branch, except while hurt.
        if (p->height < 0 && p->action != kActionHurt)
            p->moveState = kMoveInAir;
        break;
    case kMoveWalking:
        if (p->action == kActionNone) {
            StopWhenIdle(p);
            ApplyWalkInput(p);
            ApplyDashInput(p);
            CheckRestCommand(p);
            UpdateJumpAndFall(p);
            if (IsAttackAction(p) != kActionAttack)
                StartAttack(p);
        }
        break;
    case kMoveDashing:
        // On the first dash frame, dust appears 30 pixels behind the player: x - 30 when facing 0
        // and x + 30 when facing 1, each jittered by -4..3.9.
        if (p->moveTime == 1)
            SpawnParticle(kDustParticle, 32, static_cast<float>(p->x + 60 * p->facing - 30) + RandomTenths(-4, 80),
                static_cast<float>(p->height - 30), static_cast<float>(p->depth) + RandomTenths(-4, 80),
                RandomTenths(-1, 20), 0.0f, RandomTenths(-1, 20), plat::rand::rand() % 15, 0, 0, 1, 0);
        if (p->action == kActionNone) {
            StopWhenIdle(p);
            ApplyDashInput(p);
            UpdateJumpAndFall(p);
            // Action 21 is the ground strong attack in `kActionByPosture`; a dash does not start a
            // new attack during it.
            if (p->action != kActionAttack && p->action != 21)
                StartAttack(p);
        }
        break;
    case kMoveInAir:
        // A player with no hp who reaches the ground stops falling into the standing state.
        if (p->stats.hp == 0 && p->height == 0) {
            p->moveState = kMoveStanding;
        } else {
            if (IsAttackAction(p) == kActionNone && p->stats.hp != 0 && p->action == kActionNone)
                StartAttack(p);
            UpdateJumpAndFall(p);
        }
        break;
    case kMoveResting:
        p->vx = 0;
        p->vdepth = 0;
        CheckRestCommand(p);
        break;
    default:
        break;
    }

    // Runs after the branch above, so the job machine sees any action `StartAttack` chose this
    // frame.
    RunJobMachine(p);
    if (p->stats.hp > 0)
        UpdateRingMenu(&p->ringMenu, p);
    UpdateTimers(p);

    // The action time only counts while an action runs, and goes back to 0 on the frame the action
    // changed.
    p->moveTime += 1;
    if (p->action != kActionNone)
        p->actionTime += 1;
    if (p->action != startAction)
        p->actionTime = 0;
    // A living player with an exit target is forced idle and standing each frame.
    if (p->exitTarget != -1 && p->stats.hp != 0) {
        p->action = kActionNone;
        p->moveState = kMoveStanding;
    }
    if (p->moveState != startMove || p->action != startAction) {
        p->moveTime = 0;
        p->actionTime = 0;
        p->frameIndex = 0;
        // When idle the move state doubles as the animation row.
        p->animRow = p->action == kActionNone ? p->moveState : p->action;
    }
    // Idle animation is timed by `moveTime` and action animation by `actionTime`.
    StepAnimation(p, p->action == kActionNone ? &p->moveTime : &p->actionTime);
    MoveInField(p);
    // Runs after animation and movement, so boxes use this frame's cell and position.
    ApplyAttackCells(p, startCell, startAction);
    if (p->stats.hp > 0)
        UpdateRegeneration(p, SceneFrameCounter, p->moveState);
    PlayerSpriteSet& set = ControlSpriteSet(p);
    // The combo count survives while its timer runs and is cleared on the frame after it reaches
    // 0.
    if (set.comboTimer > 0)
        --set.comboTimer;
    else
        set.combo = 0;
}

// With no direction held, the player stops in the standing state; negative height overrides that
// with the air state.
void StopWhenIdle(GameObject* p)
{
    if (!PlayerDirHeld(p, kPadLeft) && !PlayerDirHeld(p, kPadRight) && !PlayerDirHeld(p, kPadUp)
        && !PlayerDirHeld(p, kPadDown)) {
        p->moveState = kMoveStanding;
        p->vx = 0;
        p->vdepth = 0;
    }
    if (p->height < 0)
        p->moveState = kMoveInAir;
}

void ApplyWalkInput(GameObject* p)
{
    if (MenuOpen(p))
        return;
    const bool left = PlayerDirHeld(p, kPadLeft);
    const bool right = PlayerDirHeld(p, kPadRight);
    const bool up = PlayerDirHeld(p, kPadUp);
    const bool down = PlayerDirHeld(p, kPadDown);
    // Right is checked after left and down after up, so holding both gives vx 4 facing 0, or depth
    // speed 3.
    if (left) {
        p->vx = -4;
        p->facing = 1;
    }
    if (right) {
        p->vx = 4;
        p->facing = 0;
    }
    if (up)
        p->vdepth = -3;
    if (down)
        p->vdepth = 3;
    if (!up && !down)
        p->vdepth = 0;
    if (!left && !right)
        p->vx = 0;
    // Only becomes walking while the action time is below 1.
    if ((left || right || up || down) && p->actionTime < 1)
        p->moveState = kMoveWalking;
    if (p->height < 0)
        p->moveState = kMoveInAir;
}

void ApplyDashInput(GameObject* p)
{
    if (MenuOpen(p))
        return;
    // A double tap forward only switches to the dash state; the dash speed is applied from the
    // next call.
    if (p->moveState != kMoveDashing) {
        if (IsDoubleTapForward(p))
            p->moveState = kMoveDashing;
        return;
    }
    const uint32_t mask = PlayerPadMask(p);
    // The held direction must match the facing, otherwise the dash ends in walking with vx 0.
    if ((mask & kPadLeft) != 0 && p->facing == 1) {
        p->vx = -6;
    } else if ((mask & kPadRight) != 0 && p->facing == 0) {
        p->vx = 6;
    } else {
        p->vx = 0;
        p->moveState = kMoveWalking;
        return;
    }
    const bool up = PlayerDirHeld(p, kPadUp);
    const bool down = PlayerDirHeld(p, kPadDown);
    if (up)
        p->vdepth = -4;
    if (down)
        p->vdepth = 4;
    if (!up && !down)
        p->vdepth = 0;
    // vx is reset to ±6 above on every call, so this per-job change never accumulates. A thief
    // dashing right moves 7, 6, 7, 6…, and an acolyte always moves 5.
    const int32_t n = SceneFrameCounter;
    int32_t change = 0;
    switch (p->type) {
    case kAcolyte:
        change = -1;
        break;
    case kThief:
        change = n % 2 == 0 ? 1 : 0;
        break;
    case kArcher:
        change = n % 4 == 0 ? 1 : 0;
        break;
    case kMerchant:
        change = n % 4 == 0 ? -1 : 0;
        break;
    case kMagician:
        change = n % 2 == 0 ? -1 : 0;
        break;
    default:
        break;
    }
    p->vx += p->vx > 0 ? change : -change;
}

void UpdateJumpAndFall(GameObject* p)
{
    // Jump speeds indexed by job in the `kSordman`..`kNovice` order; any other type uses -19.
    static constexpr std::array<int32_t, kJobCount> kJumpSpeed = { -19, -24, -20, -22, -19, -18, -19 };
    PlayerSpriteSet& set = ControlSpriteSet(p);
    if (p->moveState == kMoveResting)
        return;
    if (p->moveState != kMoveInAir) {
        if (MenuOpen(p))
            return;
        // A double tap up or down is a short hop of vheight -5 with depth speed ∓6 and no air
        // steering.
        const bool hopDown = IsDoubleTapDown(p);
        if (hopDown || IsDoubleTapUp(p)) {
            p->moveState = kMoveInAir;
            p->vheight = -5;
            p->vdepth = hopDown ? 6 : -6;
            SeBank::Play(0);
            set.airBounces = 1;
            set.airControl = 0;
            return;
        }
        // Jump is ignored while the shortcut is held, because shortcut and jump start a skill in
        // `StartAttack`.
        if (PlayerButtonPushed(p, kJump) && !PlayerButtonHeld(p, kShortcut)) {
            p->moveState = kMoveInAir;
            set.airBounces = 1;
            set.airControl = 1;
            p->vheight = IsPlayerType(p->type) ? kJumpSpeed[static_cast<size_t>(p->type)] : -19;
            for (int i = 0; i < 5; ++i)
                SpawnDust(40, static_cast<float>(p->x), static_cast<float>(p->height - 30),
                    static_cast<float>(p->depth), -2, 40, false);
            SeBank::Play(0);
        }
        return;
    }
    // Hover only survives while an attack action runs, and only holds a player who is already
    // falling.
    if (IsAttackAction(p) != kActionAttack)
        set.hover = 0;
    const bool wasAbove = p->height < 0;
    if (set.hover == 0 || p->vheight < 0) {
        // The division truncates towards zero. A jump of -19 rises 9 on the first frame while
        // vheight becomes -18.
        p->height += p->vheight / 2;
        // In action 28 the fall speed stops growing at 4.
        if (!(p->action == 28 && p->vheight >= 4))
            p->vheight += 1;
    }
    if (p->height >= 0) {
        p->height = 0;
        p->vheight = 0;
        set.hover = 0;
        if (p->stats.hp == 0)
            return;
        // On landing, hurt and attack actions keep running while vx and vdepth ease by 1. Actions
        // 14..17 and the acolyte's 18 keep running unchanged. Every other action ends in idle
        // standing.
        if (p->action == kActionHurt || p->action == kActionAttack) {
            MoveToward0(p->vx);
            MoveToward0(p->vdepth);
        } else if (!(p->action >= 14 && p->action <= 17) && !(p->type == kAcolyte && p->action == 18)) {
            p->action = kActionNone;
            p->moveState = kMoveStanding;
        }
        // Sound and dust only when the player was above ground at the start of this call, not for
        // one already at height 0.
        if (wasAbove) {
            SeBank::Play(1);
            for (int i = 0; i < 5; ++i)
                SpawnDust(32, static_cast<float>(p->x), -30.0f, static_cast<float>(p->depth), -1, 20, true);
        }
    }
    if (p->stats.hp == 0)
        return;
    // Being hurt removes air steering for the rest of the airtime.
    if (p->action == kActionHurt)
        set.airControl = 0;
    // Steering zeroes both speeds first, so releasing the stick stops horizontal motion in
    // mid-air.
    if (set.airControl == 1) {
        const bool left = PlayerDirHeld(p, kPadLeft);
        const bool right = PlayerDirHeld(p, kPadRight);
        if (left)
            p->facing = 1;
        if (right)
            p->facing = 0;
        p->vx = 0;
        p->vdepth = 0;
        if (left)
            p->vx = -6;
        if (right)
            p->vx = 6;
        if (PlayerDirHeld(p, kPadUp))
            p->vdepth = -4;
        if (PlayerDirHeld(p, kPadDown))
            p->vdepth = 4;
    }
}

void StartAttack(GameObject* p)
{
    // Rows are ground, air and dash; columns are weak, strong and jump. For example, dash with
    // strong gives 23.
    static constexpr std::array<std::array<int32_t, 3>, 3> kActionByPosture
        = { { { 11, 21, 11 }, { 18, 19, 28 }, { 22, 23, 11 } } };
    if (MenuOpen(p))
        return;
    const int32_t posture = p->moveState == kMoveDashing ? 2 : p->moveState == kMoveInAir ? 1 : 0;
    const bool autoFire = HasAutoFire(p);
    const auto counts
        = [&](uint32_t button) { return PlayerButtonPushed(p, button) || (autoFire && PlayerButtonHeld(p, button)); };
    int32_t b = -1;
    // Weak wins over strong; jump only counts when the player is in the air above the ground.
    if (counts(kWeak))
        b = 0;
    else if (counts(kStrong))
        b = 1;
    else if (PlayerButtonPushed(p, kJump) && p->moveState == kMoveInAir && p->height < 0)
        b = 2;
    int32_t a = kActionAttack;
    PlayerSpriteSet& set = ControlSpriteSet(p);
    if (b >= 0) {
        a = kActionByPosture[static_cast<size_t>(posture)][static_cast<size_t>(b)];
        p->frameIndex = 0;
        // The dash weak attack multiplies speed: 6 becomes 14 (14.4 truncated), while the acolyte
        // instead gets the plain attack action with 6 becoming 10.
        if (a == 22 && p->type == kAcolyte) {
            a = kActionAttack;
            p->vx = static_cast<int32_t>(p->vx * 1.8);
        } else if (a == 22) {
            p->vx = static_cast<int32_t>(p->vx * 2.4);
        }
        if (a == 28)
            p->vheight -= 14;
        if (a == 23) {
            p->vheight = -14;
            p->vx = static_cast<int32_t>(p->vx * 1.3);
            p->moveState = kMoveInAir;
            set.airControl = 0;
        }
        if (p->type == kSordman && a == 18 && PlayerDirHeld(p, kPadDown)) {
            a = 20;
            set.airControl = 1;
        }
        // Clears this pad's latches so a push that started this attack is not chained again.
        AttackLatch[SlotOf(p)] = { -1, -1 };
        set.hover = 0;
    }
    const bool shortcut = PlayerButtonHeld(p, kShortcut)
        && (PlayerButtonPushed(p, kWeak) || PlayerButtonPushed(p, kStrong) || PlayerButtonPushed(p, kJump));
    // Without a skill push, a counted button or a shortcut nothing starts; when only the skill
    // button was pushed, a is still `kActionAttack`.
    if (!(PlayerButtonPushed(p, kSkill) || b >= 0 || shortcut))
        return;
    if (p->type == kThief && p->guardTimer > 0)
        p->guardTimer = 0;
    if (MenuOpen(p))
        return;
    // A weak push on the ground first tries to talk to an NPC right in front, which uses up the
    // push.
    if (PlayerButtonPushed(p, kWeak) && p->moveState != kMoveInAir && TalkToNearbyNpc(p, 1))
        return;
    // A started skill puts the player on the ground with fresh counters. A plain attack or too
    // little SP falls back to the posture's attack a.
    switch (TryStartSkill(p)) {
    case kSkillStarted:
        p->moveState = kMoveStanding;
        p->actionTime = 0;
        p->frameIndex = 0;
        break;
    case kPlainAttack:
    case kSkillShortOfSp:
        p->action = a;
        p->frameIndex = 0;
        break;
    default:
        break;
    }
}

void UpdateHurt(GameObject* p)
{
    if (p == nullptr)
        return;
    // Players with no hp, or with `blinkTimer` 1000 or more, take the knockdown path instead.
    if (IsPlayerType(p->type) && (p->stats.hp < 1 || p->blinkTimer > 999)) {
        UpdateKnockDown(p);
        return;
    }
    // Eases vx by 1 on action times 2, 5, 8 and so on.
    if (p->actionTime % 3 == 2)
        MoveToward0(p->vx);
    const int32_t* cells = PlayerAnimCells(p->type, kActionHurt);
    if (p->frameIndex != 0 || cells == nullptr)
        return;
    // Agility shortens the first frame of the hurt. A high enough Agi puts the shortened end before
    // the frame's start, where an exact match would never come and the player would lie through
    // the row's long cells for the better part of a minute; the hurt then ends at once instead.
    const int64_t end = std::max<int64_t>(0, int64_t((cells - kAnimFrames)[0]) - p->GetAgi() / 10 - 1);
    if (p->actionTime >= end) {
        p->action = kActionNone;
        if (p->moveState != kMoveInAir)
            p->moveState = kMoveStanding;
    }
}

void RestoreStatChanges(GameObject* object)
{
    if (object == nullptr)
        return;
    StatBlock& s = object->stats;
    // Stats listed in the order of the `statChange` slots. Each stat gives back its recorded
    // change, and the changes are then zeroed so a second call changes nothing.
    const std::array<int32_t*, 6> stats = { &s.agi, &s.luk, &s.vit, &s.int_, &s.str, &s.dex };
    for (size_t i = 0; i < stats.size(); ++i)
        *stats[i] -= s.statChange[i];
    s.statChange = {};
}
