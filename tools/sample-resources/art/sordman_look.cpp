/*
 * Builds the sordman's look and the pose of each cell of his sheets. SordmanLook fills a Look with
 * his colours and hooks three drawing callbacks into it: spiked hair with a headband, a
 * breastplate, and a sword. SordmanPose turns a cell role into a pose in a fixed order. His guard
 * skill comes first, then the shared rows, with stand and walk given the carried sword. His own
 * cuts come last, and any row none of these covers gets no pose.
 */
#include "tools/sample-resources/art/sordman_look.h"

#include <array>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/melee_swings.h"

namespace art {
namespace {

    // These ramps are built once and shared by the callbacks below. kRed serves the cape as well
    // as the headband and its tails.
    const Ramp kSteel = MakeRamp(0xB8C4D0);
    const Ramp kGold = MakeRamp(0xD8A838);
    const Ramp kLeather = MakeRamp(0x5A3A22);
    const Ramp kRed = MakeRamp(0xC0302C);

    // Held in the hand's frame: the grip through the fist, the blade along +y.
    void Sword(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        // The blade runs from 7 to its point at 49 along +y. The guard crosses at 5.5, the grip
        // spans -7 to 4, and the pommel sits at -8.5.
        const std::array<Pt, 5> blade = { { { -3.2, 7 }, { 3.2, 7 }, { 2.8, 42 }, { 0, 49 }, { -2.8, 42 } } };
        Polygon(cr, blade, kSteel, 1.6);
        // The fuller catches the light down the blade's middle.
        SetColour(cr, kSteel.light);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, 0, 10);
        cairo_line_to(cr, 0, 40);
        cairo_stroke(cr);
        Capsule(cr, { 0, -7 }, { 0, 4 }, 2.0, 2.0, kLeather, 1.4);
        Capsule(cr, { -7.5, 5.5 }, { 7.5, 5.5 }, 2.1, 2.1, kGold, 1.4);
        Ellipse(cr, { 0, -8.5 }, 2.8, 2.8, 0, kGold, 1.4);
    }

    // Short, swept-back hair in spikes over the crown.
    void Hair(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // Every point scales with head_r, so the hair fits any head size. The spikes rise to 1.3
        // radii above the centre and sweep out behind to -1.35 radii.
        const std::array<Pt, 11> points = { { { r * 0.7, -r * 0.35 }, { r * 0.75, -r * 0.8 }, { r * 0.25, -r * 1.12 },
            { -r * 0.1, -r * 1.3 }, { -r * 0.45, -r * 1.12 }, { -r * 1.05, -r * 1.0 }, { -r * 1.0, -r * 0.55 },
            { -r * 1.35, -r * 0.3 }, { -r * 0.95, r * 0.05 }, { -r * 1.05, r * 0.45 }, { -r * 0.5, r * 0.1 } } };
        Polygon(cr, points, look.hair, kOutline, true);
        // The band ties over the brow, its ends flying behind.
        Capsule(cr, { -r * 0.98, -r * 0.38 }, { r * 0.78, -r * 0.52 }, 1.9, 1.9, kRed, 1.4);
        const std::array<Pt, 4> tails
            = { { { -r * 0.9, -r * 0.45 }, { -r * 1.7, -r * 0.2 }, { -r * 1.6, r * 0.15 }, { -r * 0.9, -r * 0.2 } } };
        Polygon(cr, tails, kRed, 1.4);
    }

    // A breastplate over the tunic, with a strap over the shoulder.
    void Breastplate(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        // The plate runs from 7 above the torso's origin up to 3 short of the torso's full height.
        // It widens from the waist to the chest and is lower at the front.
        const std::array<Pt, 6> plate
            = { { { -look.waist_w + 1, -7 }, { look.waist_w, -7 }, { look.chest_w + 0.5, -t * 0.62 },
                { look.chest_w * 0.45, -t + 3 }, { -look.chest_w * 0.8, -t + 3 }, { -look.chest_w, -t * 0.6 } } };
        Polygon(cr, plate, kSteel, kOutline, true);
        SetColour(cr, kSteel.dark);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, -look.waist_w * 0.5, -t * 0.45);
        cairo_curve_to(cr, 0, -t * 0.4, look.chest_w * 0.4, -t * 0.45, look.chest_w * 0.7, -t * 0.55);
        cairo_stroke(cr);
    }

    Pose Carrying(Pose p)
    {
        // At rest the sword is held ready, point forward and up.
        p.arm_front += 14;
        p.elbow_front = 52;
        p.item = 66;
        return p;
    }

    // Only skill rows 1, 2 and 4 get his own cuts, and stage matters only to the shared fallback.
    // Skill row 3 never reaches here, because SordmanPose handles it first.
    std::optional<Swing> RowSwing(int row, int stage)
    {
        switch (row) {
        case kRowSkill1:
            return CutSwing(Cut::Heavy);
        case kRowSkill2:
            return CutSwing(Cut::Thrust);
        case kRowSkill4:
            return CutSwing(Cut::Rising);
        default:
            return MeleeRowSwing(row, stage);
        }
    }

} // namespace

Look SordmanLook()
{
    Look look;
    look.top = MakeRamp(0x3E64B8);
    look.sleeve = MakeRamp(0x3E64B8);
    look.bottom = MakeRamp(0x4A4038);
    look.boots = MakeRamp(0x7A4E2C);
    look.hair = MakeRamp(0x7A4A24);
    look.cloak = kRed;
    look.cloak_len = 34;
    look.hair_front = Hair;
    look.torso_detail = Breastplate;
    look.item_front = Sword;
    return look;
}

std::optional<Pose> SordmanPose(const CellRole& role)
{
    if (role.row == kRowSkill3) {
        // His guard skill: the blade held across him, braced.
        Pose p = *CommonRowPose({ kRowGuard, 0, 1, 0, 2 });
        // The lean grows by 4 with each step of the cell.
        p.lean += 4.0 * role.step;
        return p;
    }
    if (auto common = CommonRowPose(role)) {
        if (role.row == kRowStand || role.row == kRowWalk)
            return Carrying(*common);
        // Dash and air keep the shared arms but point the sword at 70.
        if (role.row == kRowDash || role.row == kRowAir) {
            Pose p = *common;
            p.item = 70;
            return p;
        }
        return common;
    }
    // Rows with neither a shared pose nor a swing get no pose.
    if (auto swing = RowSwing(role.row, role.stage))
        return SwingPose(*swing, role);
    return std::nullopt;
}

} // namespace art
