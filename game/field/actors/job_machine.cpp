/*
 * Runs the per-frame action state machine for the sword and thief jobs. RunActionMachine sorts the
 * current action into ground attack, air attack, hurt or skill and calls the matching step. Attack
 * steps run in a fixed order: the form's start hook, sounds and lunges, friction, a skill check,
 * then the combo rule. The combo rule reads and clears the per-slot AttackLatch buttons at the end
 * of each animation stage. Each job supplies a JobMachineForm of hooks and variants, built once in
 * a static. The thief also gets air jumps and dashes before the machine runs, so a jump that
 * clears the action keeps that frame's attack step from running.
 */
#include "game/field/actors/job_machine.h"

#include <algorithm>

#include "game/field/actors/player_control.h"
#include "game/field/interface/particles.h"
#include "game/field/records/command_input.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_anim_table.h"
#include "game/field/records/player_sprite_set.h"
#include "game/framework/pad.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace {

constexpr uint32_t kJumpButton = 3;
constexpr int32_t kDustParticle = 3;
constexpr int32_t kNoAction = -1;

// A player without a sprite set writes into one shared static spare, so hover and airBounces are
// shared by all such players.
PlayerSpriteSet& SpriteSetOf(GameObject* p)
{
    static PlayerSpriteSet spare;
    return p->spriteSet != nullptr ? *p->spriteSet : spare;
}

// The pad is clamped, so pad -1 uses slot 0's latch and a pad past the last slot uses the last
// one.
AttackLatchState& LatchOf(const GameObject* p)
{
    return AttackLatch[static_cast<size_t>(std::clamp(p->pad, 0, kPartySlots - 1))];
}

// These two sets decide RunActionMachine's branch. An action in neither gets no attack step.
bool IsGroundAttack(int32_t action)
{
    return action == 11 || action == 21 || action == 22 || action == 24 || action == 25 || action == 26;
}

bool IsAirAttack(int32_t action)
{
    return action == 18 || action == 19 || action == 20 || action == 23 || action == 27 || action == 28;
}

// The button that continues an action into the next stage of its own row: 0 weak, 1 strong,
// none for the dash attacks.
int32_t StageButton(int32_t action)
{
    switch (action) {
    case 11:
    case 18:
    case 20:
        return 0;
    case 19:
    case 21:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
        return 1;
    default:
        return kNoAction;
    }
}

// Returns lo plus a tenths step below steps: RandomTenths(-2, 40) gives -2.0 to 1.9.
float RandomTenths(int32_t lo, int32_t steps)
{
    return static_cast<float>(lo) + static_cast<float>(plat::rand::rand() % steps) / 10.0f;
}

void MoveToward0(int32_t& v)
{
    if (v > 0)
        --v;
    else if (v < 0)
        ++v;
}

// Jump out of a ground attack once it has begun: the same lift-off dust and sound as a jump.
void JumpCancel(GameObject* p)
{
    // A press on the attack's very first tick (frame 0, time 0) does not cancel. vx becomes 3
    // facing right (0) or -3 facing left (1).
    if ((p->actionTime == 0 && p->frameIndex == 0) || !PlayerButtonPushed(p, kJumpButton))
        return;
    p->vheight = -16;
    p->vx = 3 - 6 * p->facing;
    p->moveState = kMoveInAir;
    p->action = kActionNone;
    for (int i = 0; i < 5; ++i)
        SpawnParticle(kDustParticle, 40, static_cast<float>(p->x), static_cast<float>(p->height - 30),
            static_cast<float>(p->depth), RandomTenths(-2, 40), 0.0f, RandomTenths(-2, 40), plat::rand::rand() % 15, 0,
            0, 1, 0);
    SeBank::Play(0);
}

void SoundsAndLunges(GameObject* p)
{
    // Only the first tick of a frame plays or lunges, so each fires once per frame.
    if (p->actionTime != 0)
        return;
    const int32_t f = p->frameIndex;
    if (f == 1 || f == 5 || f == 9 || f == 13)
        SeBank::Play(5);
    if (f == 9 || (f == 13 && (p->action == 11 || p->action == 21)))
        p->vx = 5 - 10 * p->facing;
}

// MoveStateThenEveryFifth can slow twice in one tick: walking at t 2 meets both t%3==2 and t%5==2,
// dashing at t 7 meets t%4==3 and t%5==2. The other forms slow at most once, and never in the air.
void Friction(GameObject* p, JobMachineForm::Friction form)
{
    const int32_t t = p->actionTime;
    if (form == JobMachineForm::Friction::MoveStateThenEveryFifth) {
        const bool walkDash
            = (p->moveState == kMoveWalking && t % 3 == 2) || (p->moveState == kMoveDashing && t % 4 == 3);
        const bool fifth = p->moveState != kMoveInAir && t % 5 == 2;
        for (int i = (walkDash ? 1 : 0) + (fifth ? 1 : 0); i > 0; --i) {
            MoveToward0(p->vx);
            MoveToward0(p->vdepth);
        }
        return;
    }
    bool slow = false;
    if (form == JobMachineForm::Friction::ByMoveState && p->moveState == kMoveWalking)
        slow = t % 3 == 2;
    else if (form == JobMachineForm::Friction::ByMoveState && p->moveState == kMoveDashing)
        slow = t % 4 == 3;
    else if (p->moveState != kMoveInAir)
        slow = t % 5 == 2;
    if (slow) {
        MoveToward0(p->vx);
        MoveToward0(p->vdepth);
    }
}

// What the latched buttons chain into when the strong one alone was seen.
int32_t StrongBranch(GameObject* p, int32_t stage)
{
    // stage comes from CountMapFlags. Some branches also change the player: action 11 at stage 0
    // lifts into the air as 24, and 19 at stage 3 restarts itself at frame 8.
    switch (p->action) {
    case 11:
        if (stage == 0) {
            p->vheight = -14;
            p->moveState = kMoveInAir;
            return 24;
        }
        if (stage == 1)
            return 25;
        if (stage == 2)
            return 26;
        return kNoAction;
    case 18:
        if (stage == 0)
            return 27;
        if (stage == 1)
            return 19;
        return kNoAction;
    case 19:
        if (stage == 3) {
            p->frameIndex = 8;
            return 19;
        }
        return kNoAction;
    case 24:
    case 27:
    case 28:
        return stage == 0 ? 19 : kNoAction;
    default:
        return kNoAction;
    }
}

int32_t WeakBranch(GameObject* p, int32_t stage)
{
    // This keys on animRow, not action. Row 18 at stage 1 restarts 18 from its first frame.
    if (p->animRow == 18 && stage == 1) {
        p->frameIndex = 0;
        p->actionTime = 0;
        return 18;
    }
    if ((p->animRow == 27 || p->animRow == 28) && (stage == 0 || stage == 1))
        return 18;
    return kNoAction;
}

// At the end of a stage the buttons seen while it ran pick the next action or stage; without
// them the end marker ends the action in the animation step.
void ComboRule(GameObject* p, JobMachineForm::Combo combo)
{
    using Combo = JobMachineForm::Combo;
    // This runs only on the last frame before the row's end marker. The durations row sits
    // kAnimFrames entries before the cells row.
    const int32_t* cells = PlayerAnimCells(p->type, p->animRow);
    const int32_t next = p->frameIndex + 1;
    if (cells == nullptr || p->frameIndex < 0 || next >= kAnimFrames || cells[next] != kAnimEnd)
        return;
    const int32_t* durations = cells - kAnimFrames;
    AttackLatchState& latch = LatchOf(p);
    // With agility 9 the plain window is 7 - 3 = 4, so latches count from actionTime 4 on. The
    // SameRowEarly window counts back from the frame's own duration.
    const int32_t window
        = combo == Combo::SameRowEarly ? durations[p->frameIndex] - p->GetAgi() / 3 - 20 : 7 - p->GetAgi() / 3;
    if (p->actionTime < window || (latch.weakLatch <= 0 && latch.strongLatch <= 0))
        return;
    // hover is reset even when the action cannot chain.
    SpriteSetOf(p).hover = 0;
    if (p->action != 11 && !(p->action >= 18 && p->action <= 28))
        return;
    // A branch prefers the weak latch, but the stage-button match prefers the strong one when both
    // were seen.
    const int32_t pressed = latch.strongLatch > 0 ? 1 : 0;
    const int32_t stage = CountMapFlags(p);
    const int32_t stageDuration = durations[next];
    int32_t chained = kNoAction;
    if (combo == Combo::Branches || combo == Combo::BranchesThenRestart)
        chained = latch.weakLatch > 0 ? WeakBranch(p, stage) : StrongBranch(p, stage);
    // Both latches are spent whether or not anything chains.
    latch = { -1, -1 };
    if (chained != kNoAction) {
        p->action = chained;
        return;
    }
    // Skipping two frames steps over the end marker into the next stage, but only if that stage
    // has a duration.
    if (stageDuration > 0 && pressed == StageButton(p->action))
        p->frameIndex += 2;
    const int32_t after = p->frameIndex + 1;
    if (combo == Combo::BranchesThenRestart && after < kAnimFrames && durations[after] > 0)
        p->actionTime = 0;
}

} // namespace

void RunAttackStep(GameObject* p, const JobMachineForm& form)
{
    if (form.attackStart != nullptr)
        form.attackStart(p);
    if (form.attackSounds)
        SoundsAndLunges(p);
    Friction(p, form.friction);
    // A skill replaces the attack from its first frame; the attack's latches no longer chain.
    if (TryStartSkill(p) == kSkillStarted) {
        p->actionTime = 0;
        p->frameIndex = 0;
        return;
    }
    ComboRule(p, form.combo);
}

void RunActionMachine(GameObject* p, const JobMachineForm& form)
{
    if (p == nullptr)
        return;
    const int32_t action = p->action;
    if (IsGroundAttack(action)) {
        if (form.preStep != nullptr)
            form.preStep(p);
        JumpCancel(p);
        RunAttackStep(p, form);
    } else if (IsAirAttack(action)) {
        RunAttackStep(p, form);
    } else if (action == kActionHurt) {
        UpdateHurt(p);
        if (form.hurtExtras != nullptr)
            form.hurtExtras(p);
    } else if (action >= 14 && action <= 17) {
        if (form.skills != nullptr)
            form.skills(p);
    }
}

namespace {

constexpr int32_t kSordmanEffectSheet = 14;

void Spawn(GameObject* p, int32_t type, int32_t life, float x, float height, float vheight, float vdepth,
    int32_t param0, int32_t param1)
{
    // With the pool full the skill goes on without its effect.
    p->effect = SpawnParticle(
        type, life, x, height, static_cast<float>(p->depth), 0.0f, vheight, vdepth, param0, param1, 0, 1, 0);
}

// An exact frame and time match fires once per pass through that frame.
bool At(const GameObject* p, int32_t frameIndex, int32_t actionTime)
{
    return p->frameIndex == frameIndex && p->actionTime == actionTime;
}

void SordmanSkills(GameObject* p)
{
    // Skills hold the player still on every tick.
    p->vx = 0;
    p->vdepth = 0;
    const float x = static_cast<float>(p->x);
    const float height = static_cast<float>(p->height);
    switch (p->action) {
    case 14:
        if (At(p, 2, 1))
            SeBank::Play(18);
        if (At(p, 0, 2)) {
            // The offset is +55 facing right and -55 facing left.
            Spawn(p, 5, 16, x + 55.0f - 110.0f * static_cast<float>(p->facing), height - 120.0f, 0.3f, 0.0f, 0, 0);
            SeBank::Play(17);
        }
        break;
    case 15:
        if (At(p, 0, 5))
            SeBank::Play(19);
        if (At(p, 2, 1))
            SeBank::Play(20);
        if (At(p, 3, 1))
            Spawn(p, 6, 20, x + 58.0f - 116.0f * static_cast<float>(p->facing) - 207.0f, height - 175.0f, 0.0f, 0.0f, 0,
                0);
        break;
    case 16:
        if (At(p, 0, 2)) {
            Spawn(p, 7, 40, x, height - 90.0f, 0.0f, 1.0f, kSordmanEffectSheet, 8);
            SeBank::Play(21);
        }
        break;
    default:
        break;
    }
}

void ThiefSkills(GameObject* p)
{
    p->vx = 0;
    p->vdepth = 0;
    if (p->action == 14 && At(p, 2, 1))
        SeBank::Play(23);
    if (p->action == 15) {
        if (At(p, 2, 1))
            SeBank::Play(27);
        if (At(p, 0, 5))
            SeBank::Play(17);
    }
}

// High enough in the air the thief jumps a second time (two lifts in all, the ground jump
// counting as the first) and dashes forward (three in all).
void ThiefAirMoves(GameObject* p)
{
    // Height grows negative upward, so this needs the player more than 10 above the ground.
    if (p->moveState != kMoveInAir || p->height >= -10)
        return;
    PlayerSpriteSet& set = SpriteSetOf(p);
    const bool left = PlayerDirHeld(p, kPadLeft);
    const bool right = PlayerDirHeld(p, kPadRight);
    // Jumps and dashes share one counter: jumps need fewer than 2, dashes fewer than 3. Both can
    // fire in the same tick.
    if (set.airBounces < 2 && PlayerButtonPushed(p, kJumpButton)) {
        p->frameIndex = 0;
        p->actionTime = 0;
        p->action = kActionNone;
        p->vheight = -20;
        if (left) {
            p->vx = -5;
            p->facing = 1;
        }
        if (right) {
            p->vx = 5;
            p->facing = 0;
        }
        set.airBounces += 1;
    }
    if (set.airBounces < 3 && IsDoubleTapForward(p)
        && (PlayerDirPushed(p, kPadLeft) || PlayerDirPushed(p, kPadRight))) {
        set.airBounces += 1;
        set.airControl = 0;
        p->frameIndex = 0;
        p->actionTime = 0;
        p->action = kActionNone;
        // Read after the increment, so a dash at count 1 lifts by -9 and at count 2 by -8.
        p->vheight = set.airBounces - 10;
        if (left) {
            p->vx = -8;
            p->facing = 1;
        }
        if (right) {
            p->vx = 8;
            p->facing = 0;
        }
    }
}

} // namespace

void UpdateSordman(GameObject* p)
{
    // Built on the first call and kept. Only the skills hook differs from a default form.
    static const JobMachineForm form = [] {
        JobMachineForm f;
        f.skills = SordmanSkills;
        return f;
    }();
    RunActionMachine(p, form);
}

void UpdateThief(GameObject* p)
{
    static const JobMachineForm form = [] {
        JobMachineForm f;
        f.skills = ThiefSkills;
        return f;
    }();
    if (p == nullptr)
        return;
    // Air moves run first. A jump or dash sets kActionNone, so the machine skips that tick's
    // attack step.
    ThiefAirMoves(p);
    RunActionMachine(p, form);
}
