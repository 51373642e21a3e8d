#include "game/field/actors/acolyte_machine.h"

#include <algorithm>

#include "game/field/actors/ally_target.h"
#include "game/field/actors/job_machine.h"
#include "game/field/actors/player_control.h"
#include "game/field/combat/hit_resolution.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/records/command_input.h"
#include "game/field/records/game_object.h"
#include "game/field/records/player_anim_table.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

std::array<GameObject*, kPartySlots> AllyTarget {};

namespace {

constexpr uint32_t kWeak = 1;
constexpr uint32_t kJump = 3;
constexpr uint32_t kSkill = 4;
constexpr uint32_t kShortcut = 5;

constexpr int32_t kHeal = 14; // then 15 blesses Int, Str and Dex
constexpr int32_t kSpeedBlessing = 16; // Agi
constexpr int32_t kTeleport = 17;

constexpr int32_t kMaxAttackCharge = 5;
constexpr int32_t kMaxSkillCharge = 10;
constexpr int32_t kChargeStepCost = 3;
constexpr int32_t kEscapeCost = 9;
// The frame of a skill's row that charges and, at its end, releases the skill.
constexpr int32_t kReleaseFrame = 5;

size_t SlotOf(const GameObject* p) { return static_cast<size_t>(std::clamp(p->pad, 0, kPartySlots - 1)); }

int8_t& ChargeOf(const GameObject* p) { return ChargeLevel[SlotOf(p)]; }

// rand() scaled into 0..n-1, as the teleport draws its place.
int32_t Random(int32_t n) { return plat::rand::rand() * n / 32768; }

void SpawnEffect(GameObject* p, int32_t type, int32_t life, const GameObject* at)
{
    // With the pool full the skill goes on without its effect.
    p->effect = SpawnParticle(type, life, static_cast<float>(at->x), static_cast<float>(at->height - 135),
        static_cast<float>(at->depth), 0.0f, 0.0f, 0.0f, 0, 0, 0, 1, 0);
}

// The held pose of a ground (11) or air (18) attack charges it: one step per 30 (20 in the air)
// frames while the weak or skill button stays down; letting go, or the fifth step, swings.
void ChargeAttack(GameObject* p)
{
    if (p->action != 11 && p->action != 18)
        return;
    int8_t& c = ChargeOf(p);
    const bool held = PlayerButtonHeld(p, kWeak) || PlayerButtonHeld(p, kSkill);
    if (p->frameIndex == 0) {
        const int32_t step = p->action == 11 ? 30 : 20;
        if (p->actionTime == 0)
            c = 1;
        else if (held && p->actionTime % step == 0)
            c = static_cast<int8_t>(std::max<int32_t>(c, 1) + 1);
        if (!held || c >= kMaxAttackCharge) {
            p->frameIndex = 1;
            p->actionTime = 0;
        }
    }
    c = static_cast<int8_t>(std::min<int32_t>(c, kMaxAttackCharge));
    if (p->frameIndex == 1 && p->actionTime == 1)
        SeBank::Play(6);
}

// A hurt acolyte still standing may pay for the teleport: down-up and weak, the shortcut with
// jump, or the skill button on the teleport chosen in the ring menu.
void EscapeFromHurt(GameObject* p)
{
    if (p->stats.hp <= 0)
        return;
    const bool command = PlayerButtonPushed(p, kWeak) && IsDownUpCommand(p);
    const bool shortcut = PlayerButtonPushed(p, kJump) && PlayerButtonHeld(p, kShortcut);
    const bool menu
        = PlayerButtonHeld(p, kSkill) && p->ringMenu.category == 0 && p->ringMenu.selectedSkillNumber == kTeleport - 14;
    if ((command || shortcut || menu) && p->stats.SpendSP(kEscapeCost))
        p->action = kTeleport;
}

// Who the heal or blessing of this slot reaches. It starts on the acolyte himself; from the next
// frame until the effect is applied, left and right on his pad move it along the party.
void SteerAllyTarget(GameObject* p, bool firstFrame)
{
    const size_t slot = SlotOf(p);
    AllySelectionPoint& point = AllySelectionPoints[slot];
    if (firstFrame) {
        AllyTarget[slot] = PartyObjects[slot];
        point = { p->x, p->depth };
    } else if (AllyTarget[slot] != nullptr) {
        ChooseAllyTarget(p, &point.x, &point.depth, 700, 400);
    }
}

void Heal(GameObject* p, GameObject* t, int32_t c)
{
    const int32_t amount = std::max(1, (p->stats.level + p->GetInt()) * (c + 15) * c / 20);
    SpawnPopup(t, amount, 3);
    // A fallen member is not brought back.
    if (t->stats.hp > 0)
        t->stats.hp = std::min(t->stats.hp + amount, t->GetMaxHp());
    SpawnEffect(p, kParticleAcolyte0, 20, t);
    SeBank::Play(28);
}

// statChange holds agi, luk, vit, int, str, dex in that order.
void Bless(GameObject* p, GameObject* t, int32_t c, bool speed)
{
    SpawnEffect(p, speed ? kParticleAcolyte3 : kParticleAcolyte2, 80, t);
    // A new blessing replaces the old one instead of adding to it.
    RestoreStatChanges(t);
    StatBlock& s = t->stats;
    if (speed) {
        s.statChange[0] = c + 2;
        s.agi += c + 2;
        s.changeTimer = s.changeTimerStart = 5310;
        SeBank::Play(29);
    } else {
        s.statChange[3] = s.statChange[4] = s.statChange[5] = c;
        s.int_ += c;
        s.str += c;
        s.dex += c;
        s.changeTimer = s.changeTimerStart = 3540;
        SeBank::Play(31);
    }
}

void SupportSkill(GameObject* p, bool skillHeld)
{
    p->vx = 0;
    p->vdepth = 0;
    const size_t slot = SlotOf(p);
    int8_t& c = ChargeOf(p);
    const bool firstFrame = p->frameIndex == 0 && p->actionTime == 0;
    bool released = false;
    if (firstFrame) {
        c = 1;
        AttackLatch[slot].weakLatch = 1;
    } else if (p->frameIndex == kReleaseFrame && p->actionTime == (c == 0 ? 15 : 5 * (c + 4))) {
        const int32_t* cells = PlayerAnimCells(p->type, p->animRow);
        if (cells != nullptr)
            p->actionTime = (cells - kAnimFrames)[kReleaseFrame];
        released = true;
    }
    // Each step of charge costs SP and holds the release frame five frames longer. None on a first
    // frame: a skill's start is seen twice (the frame it starts and the next, its counters
    // restarted), and the second would throw a step paid on the first away.
    if (!firstFrame && !released && p->moveTime % 7 == 6 && AttackLatch[slot].weakLatch == 1 && c < kMaxSkillCharge
        && skillHeld && p->stats.SpendSP(kChargeStepCost))
        c = static_cast<int8_t>(c + 1);
    SteerAllyTarget(p, firstFrame);

    GameObject* t = AllyTarget[slot];
    if (t == nullptr || p->frameIndex != kReleaseFrame || p->actionTime != (c == 0 ? 8 : 5 * c + 13))
        return;
    if (c == 0)
        c = 1;
    if (p->action == kHeal)
        Heal(p, t, c);
    else
        Bless(p, t, c, p->action == kSpeedBlessing);
    if (t != p) {
        p->stats.AddEXP((c / 5) * (p->stats.level + 1) + c);
        LevelUpByExp(p);
    }
    AllyTarget[slot] = nullptr;
}

// Out of the fight to a random place of the visible field, whatever the walls there.
void Teleport(GameObject* p)
{
    p->action = kActionNone;
    p->moveState = kMoveStanding;
    SeBank::Play(30);
    SpawnEffect(p, kParticleAcolyte1, 80, p);
    p->x = CameraX + 90 + Random(460);
    p->depth = 222 + Random(256);
}

void AcolyteSkills(GameObject* p, bool skillHeld)
{
    if (p->action == kTeleport)
        Teleport(p);
    else if (p->action >= kHeal && p->action <= kSpeedBlessing)
        SupportSkill(p, skillHeld);
}

} // namespace

void UpdateAcolyte(GameObject* p)
{
    static const JobMachineForm form = [] {
        JobMachineForm f;
        f.friction = JobMachineForm::Friction::MoveStateThenEveryFifth;
        f.combo = JobMachineForm::Combo::BranchesThenRestart;
        f.hurtExtras = EscapeFromHurt;
        return f;
    }();
    if (p == nullptr)
        return;
    const bool skillHeld = p->action >= 14 && p->action <= 17
        && (PlayerButtonHeld(p, 1) || PlayerButtonHeld(p, 2) || PlayerButtonHeld(p, 3) || PlayerButtonHeld(p, 4));
    ChargeAttack(p);
    if (p->action >= 14 && p->action <= 17)
        AcolyteSkills(p, skillHeld);
    else
        RunActionMachine(p, form);
}
