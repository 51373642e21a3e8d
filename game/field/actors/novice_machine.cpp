#include "game/field/actors/novice_machine.h"

#include "game/field/actors/job_machine.h"
#include "game/field/actors/party.h"
#include "game/field/actors/player_control.h"
#include "game/field/records/command_input.h"
#include "game/field/records/game_object.h"
#include "game/framework/se_bank.h"

namespace {

constexpr int32_t kEscapeCost = 20;
constexpr int32_t kKnockedDown = 1000; // blinkTimer from here on: lying on the ground

void MoveToward0(int32_t& v)
{
    if (v > 0)
        --v;
    else if (v < 0)
        ++v;
}

// Out of a hit, the flurry of the second slot breaks free; once knocked down it is too late.
void EscapeFromHurt(GameObject* p)
{
    if (p->stats.hp <= 0 || p->blinkTimer >= kKnockedDown)
        return;
    const bool arc = PlayerButtonPushed(p, 1) && p->moveState != kMoveInAir && IsArcUpForward(p);
    const bool shortcut = PlayerButtonPushed(p, 2) && PlayerButtonHeld(p, 5);
    if ((arc || shortcut) && p->stats.SpendSP(kEscapeCost))
        p->action = 15;
}

void NoviceSkills(GameObject* p)
{
    if (p->action == 14) {
        MoveToward0(p->vx);
        MoveToward0(p->vdepth);
        if (p->actionTime == 1 && p->frameIndex == 0)
            p->vx = 5 - 10 * p->facing;
        if (p->actionTime == 1 && p->frameIndex == 1)
            SeBank::Play(5);
        // The same skill asked again starts over at once: the action does not change, so the
        // animation would not restart by itself. On the strike's first frame the push that
        // started it is still on the pad and would start (and charge) it a second time.
        const bool firstFrame = p->frameIndex == 0 && p->actionTime == 0;
        if (!firstFrame && TryStartSkill(p) == kSkillStarted)
            ResetAnimation(p, p->action);
    } else if (p->action == 15) {
        const int32_t f = p->frameIndex;
        if (p->actionTime == 1 && (f == 1 || f == 6 || f == 12 || f == 14 || f == 18))
            SeBank::Play(5);
        p->vx = 3 - 6 * p->facing;
        p->vdepth = 0;
    }
}

} // namespace

void UpdateNovice(GameObject* p)
{
    static const JobMachineForm form = [] {
        JobMachineForm f;
        f.friction = JobMachineForm::Friction::EveryFifthOnly;
        f.combo = JobMachineForm::Combo::BranchesThenRestart;
        f.hurtExtras = EscapeFromHurt;
        f.skills = NoviceSkills;
        return f;
    }();
    RunActionMachine(p, form);
}
