/*
 * Runs the magician's charged spells, skills 14 to 17, as the skills hook of the shared job
 * machine. A skill's first frame sets the party slot's charge to 1 and its weak latch to 1, which
 * every later step of charge requires. While a button is held, later frames add steps of charge,
 * each paid in SP. The cast frame at index 5 ends the hold and, for skills 15 to 17, releases one
 * shot carrying the charge. Skill 14 instead sends a missile at charge 1 and one more at every
 * step.
 */
#include "game/field/actors/magician_machine.h"

#include <algorithm>
#include <array>

#include "game/field/actors/job_machine.h"
#include "game/field/combat/shots.h"
#include "game/field/records/command_input.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_anim_table.h"
#include "game/field/records/player_sprite_set.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace {

constexpr int32_t kMaxCharge = 10;
constexpr int32_t kCastFrame = 5; // the frame index the charge holds and the spell leaves from

// Clamping keeps any pad value inside the ChargeLevel and AttackLatch slots.
size_t SlotOf(const GameObject* p) { return static_cast<size_t>(std::clamp(p->pad, 0, kPartySlots - 1)); }

// For a generator value in 0..32767 this gives 0..n-1.
int32_t Random(int32_t n) { return plat::rand::rand() * n / 32768; }

struct Spell {
    int32_t stepPeriod; // a step of charge on every moveTime that leaves period - 1
    int32_t stepCost;
    int32_t endBase; // the cast frame ends at 5 x (c + endBase)
};

// Skills 14-17.
constexpr std::array<Spell, 4> kSpells = { {
    { 7, 3, 3 },
    { 7, 5, 4 },
    { 5, 8, 4 },
    { 5, 8, 4 },
} };

// A charge of 0 means the skill's first frame was never seen; the cast frame then keeps the times
// of a spell cast at once.
int32_t EndTime(int32_t action, int32_t c)
{
    if (c == 0)
        return action == 14 ? 10 : 15;
    // For charge 2, skill 15 ends its cast frame at 5 x (2 + 4) = 30.
    return 5 * (c + kSpells[static_cast<size_t>(action - 14)].endBase);
}

// Charge 1 releases at 18, 2 at 23, 10 at 63; a charge of 0 releases at 8.
int32_t ReleaseTime(int32_t c) { return c == 0 ? 8 : 5 * c + 13; }

void Missile(GameObject* p, int32_t c)
{
    SeBank::Play(35);
    // It leaves backwards and turns toward the front as it homes.
    const int32_t vdepth = Random(7) - 3;
    SpawnShot(9, 1.0f, p->x, -120, p->depth, 14 * p->facing - 7, -10, vdepth, p->facing, p, static_cast<uint8_t>(c));
}

void Release(GameObject* p, int32_t c)
{
    const auto flag = static_cast<uint8_t>(c);
    switch (p->action) {
    case 15:
        SeBank::Play(34);
        SpawnShot(11, 1.0f, p->x + 290 - 580 * p->facing, 0, p->depth - 1, 0, 0, 0, p->facing, p, flag);
        break;
    case 16:
        SeBank::Play(32);
        SpawnShot(10, 1.0f, p->x, -120, p->depth, 15 - 30 * p->facing, 0, 0, p->facing, p, flag);
        break;
    case 17:
        SeBank::Play(32);
        SpawnShot(12, 1.0f, p->x + 30 - 60 * p->facing, 0, p->depth, 0, 0, 0, p->facing, p, flag);
        break;
    default:
        break;
    }
}

void MagicianSkills(GameObject* p)
{
    const int32_t action = p->action;
    const bool skillHeld
        = PlayerButtonHeld(p, 1) || PlayerButtonHeld(p, 2) || PlayerButtonHeld(p, 3) || PlayerButtonHeld(p, 4);
    const size_t slot = SlotOf(p);
    int8_t& charge = ChargeLevel[slot];
    AttackLatchState& latch = AttackLatch[slot];
    const Spell& spell = kSpells[static_cast<size_t>(action - 14)];
    p->vx = 0;
    p->vdepth = 0;

    const bool opening = p->frameIndex == 0 && p->actionTime <= 1;
    if (p->frameIndex == 0 && p->actionTime == 0) {
        charge = 1;
        latch.weakLatch = 1;
    } else if (p->frameIndex == 0 && p->actionTime == 1) {
        if (action == 14)
            Missile(p, charge);
        else
            SeBank::Play(37);
    }

    bool matched = false;
    if (p->frameIndex == kCastFrame) {
        const int32_t t = p->actionTime;
        if (t == EndTime(action, charge)) {
            const int32_t* cells = PlayerAnimCells(p->type, p->animRow);
            if (cells != nullptr)
                p->actionTime = (cells - kAnimFrames)[kCastFrame];
            matched = true;
        }
        if (action != 14 && t == ReleaseTime(charge)) {
            Release(p, charge);
            matched = true;
        }
    }

    // The first two frames take no step, and neither does a frame that released or ended skills
    // 15-17, so the shot keeps the charge it left with; missiles may still step on their end
    // frame.
    if (opening || (matched && action != 14))
        return;
    // SpendSP is tried last, so SP is paid only when every other test passes. With period 7 a step
    // comes on each moveTime that leaves 6, and ten missiles take nine steps of 3 SP, 27 SP.
    if (p->moveTime % spell.stepPeriod == spell.stepPeriod - 1 && latch.weakLatch == 1 && charge < kMaxCharge
        && skillHeld && p->stats.SpendSP(spell.stepCost)) {
        charge = static_cast<int8_t>(charge + 1);
        if (action == 14)
            Missile(p, charge);
    }
}

} // namespace

void UpdateMagician(GameObject* p)
{
    // Built once on the first call; friction, sounds and the other hooks keep their defaults.
    static const JobMachineForm form = [] {
        JobMachineForm f;
        f.combo = JobMachineForm::Combo::SameRowOnly;
        f.skills = MagicianSkills;
        return f;
    }();
    RunActionMachine(p, form);
}
