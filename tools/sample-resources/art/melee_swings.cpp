/*
 * Builds the near-hand melee swings that each job's pose code reuses. CutSwing makes a cut's three
 * poses from one shared lunge, changing only the near arm, elbow, item angle, lean and x.
 * MeleeRowSwing picks the cut that an attack row and stage take. Airborne and Offhand rewrite a
 * finished Swing's three poses, and a job may layer its own changes on top before posing.
 * CarriedRowPose is the separate entry for the shared non-attack rows.
 */
#include "tools/sample-resources/art/melee_swings.h"

#include <initializer_list>
#include <utility>

namespace art {

Swing CutSwing(Cut cut)
{
    constexpr Pose lunge { .lean = 10,
        .arm_back = -34,
        .elbow_back = 40,
        .leg_front = 30,
        .knee_front = 12,
        .leg_back = -28,
        .knee_back = 8,
        .cloak = 0.5 };
    auto with = [&](Pose p, double arm, double elbow, double item, double lean, double x) {
        p.arm_front = arm;
        p.elbow_front = elbow;
        p.item = item;
        p.lean = lean;
        p.x = x;
        return p;
    };
    switch (cut) {
    case Cut::Across:
        return { with(lunge, -36, 104, 112, -6, -3), with(lunge, 84, 8, 4, 12, 0), with(lunge, 60, 4, -24, 10, 1) };
    case Cut::Rising:
        return { with(lunge, 16, 10, -30, 14, 2), with(lunge, 130, 20, 36, 0, 4), with(lunge, 156, 26, 26, -6, 3) };
    case Cut::Chop:
        return { with(lunge, 160, 34, 22, -10, -2), with(lunge, 96, 10, 18, 10, 1), with(lunge, 44, 8, 2, 20, 2) };
    case Cut::Thrust:
        return { with(lunge, -32, 112, 18, -4, -6), with(lunge, 76, 10, 6, 14, 2), with(lunge, 66, 20, 8, 10, 1) };
    case Cut::Plunge:
        return { with(lunge, 150, 40, 0, 0, 0), with(lunge, 14, 0, -12, 6, 2), with(lunge, 8, 4, -8, 10, 2) };
    case Cut::Heavy:
        return { with(lunge, 172, 26, 40, -14, -4), with(lunge, 76, 2, 26, 20, 2), with(lunge, 24, 2, 20, 28, 3) };
    }
    // Reached only for a value outside the named cuts, and gives a default-constructed Swing.
    return {};
}

Swing Airborne(Swing s)
{
    for (Pose* p : { &s.wind, &s.strike, &s.follow }) {
        p->lift = 16;
        p->leg_front = 44;
        p->knee_front = 76;
        p->leg_back = 8;
        p->knee_back = 84;
        p->cloak = 0.8;
    }
    return s;
}

std::optional<Swing> MeleeRowSwing(int row, int stage)
{
    auto pick = [stage](std::initializer_list<Cut> cuts) {
        // The stage cycles through the list: a combo's stage 5 is 5 % 4 = 1, a Rising cut.
        const auto i = static_cast<size_t>(stage) % cuts.size();
        return CutSwing(*(cuts.begin() + i));
    };
    switch (row) {
    case kRowCombo:
        return pick({ Cut::Across, Cut::Rising, Cut::Chop, Cut::Thrust });
    case kRowStrong:
        return pick({ Cut::Heavy, Cut::Across, Cut::Rising });
    case kRowAirWeak:
        return Airborne(pick({ Cut::Across, Cut::Chop }));
    case kRowAirStrong:
        return Airborne(pick({ Cut::Across, Cut::Chop, Cut::Across, Cut::Rising }));
    case kRowDownThrust:
        return Airborne(CutSwing(Cut::Plunge));
    case kRowDashWeak:
        return CutSwing(Cut::Thrust);
    case kRowDashStrong:
        // Stage 0 rises and every later stage chops, both in the air.
        return stage == 0 ? Airborne(CutSwing(Cut::Rising)) : Airborne(CutSwing(Cut::Chop));
    // Rows 24 to 27 each take one fixed cut, whatever the stage.
    case 24:
        return CutSwing(Cut::Across);
    case 25:
        return CutSwing(Cut::Chop);
    case 26:
        return CutSwing(Cut::Rising);
    case 27:
        return CutSwing(Cut::Thrust);
    case kRowAirJump:
        return Airborne(CutSwing(Cut::Chop));
    default:
        return std::nullopt;
    }
}

Swing Offhand(Swing s)
{
    for (Pose* p : { &s.wind, &s.strike, &s.follow }) {
        // The items swap too, so the far hand's item angle becomes the striking one.
        std::swap(p->arm_front, p->arm_back);
        std::swap(p->elbow_front, p->elbow_back);
        std::swap(p->item, p->item_back);
    }
    return s;
}

std::optional<Pose> CarriedRowPose(const CellRole& role, Pose (*carry)(Pose))
{
    std::optional<Pose> common = CommonRowPose(role);
    // Only standing and walking are adjusted. With a null carry or any other row the shared pose
    // passes through unchanged, and an empty result from CommonRowPose is passed on as it is.
    if (common && carry != nullptr && (role.row == kRowStand || role.row == kRowWalk))
        return carry(*common);
    return common;
}

} // namespace art
