#include "game/field/actors/ally_target.h"

#include <cstdlib>

#include "game/field/actors/acolyte_machine.h"
#include "game/field/records/command_input.h"
#include "game/field/records/game_object.h"
#include "game/framework/pad.h"

std::array<AllySelectionPoint, kPartySlots> AllySelectionPoints {};

void ResetAllySelection() { AllySelectionPoints = {}; }

namespace {

bool Eligible(const GameObject* m, const GameObject* p, int32_t rangeX, int32_t rangeDepth)
{
    return m != nullptr && m->stats.hp != 0 && std::abs(m->x - p->x) <= rangeX
        && std::abs(m->depth - p->depth) <= rangeDepth;
}

// One pass over the party: every comparison measures from the same point, which moves onto the
// target only once the pass is over.
template <typename IsCandidate>
void Pass(GameObject*& target, const GameObject* p, int32_t* pointX, int32_t* pointDepth, int32_t rangeX,
    int32_t rangeDepth, IsCandidate isCandidate)
{
    const int32_t px = *pointX;
    for (GameObject* m : PartyObjects) {
        if (!Eligible(m, p, rangeX, rangeDepth) || !isCandidate(m->x, px))
            continue;
        // Only a strictly nearer member wins, so a tie keeps the earlier slot; a point still on
        // the target lets the first candidate in so that the push leaves it.
        if (std::abs(px - target->x) > std::abs(px - m->x) || px == target->x)
            target = m;
    }
    *pointX = target->x;
    *pointDepth = target->depth;
}

} // namespace

void ChooseAllyTarget(GameObject* p, int32_t* pointX, int32_t* pointDepth, int32_t rangeX, int32_t rangeDepth)
{
    if (p == nullptr || pointX == nullptr || pointDepth == nullptr || p->pad < 0 || p->pad >= kPartySlots)
        return;
    GameObject*& target = AllyTarget[static_cast<size_t>(p->pad)];
    // The chooser stands in for a target not yet set, so the passes always have one to measure.
    if (target == nullptr)
        target = p;

    const bool left = PlayerDirPushed(p, kPadLeft);
    const bool right = PlayerDirPushed(p, kPadRight);
    if (left || right)
        Pass(target, p, pointX, pointDepth, rangeX, rangeDepth,
            [left, right](int32_t mx, int32_t px) { return (mx < px && left) || (mx > px && right); });

    if (std::abs(*pointX - p->x) > rangeX || std::abs(*pointDepth - p->depth) > rangeDepth) {
        const int32_t chooserX = p->x;
        Pass(target, p, pointX, pointDepth, rangeX, rangeDepth,
            [chooserX](int32_t mx, int32_t px) { return (mx < px && chooserX < px) || (mx > px && chooserX > px); });
    }
}
