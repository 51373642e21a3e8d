#include <array>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/melee_swings.h"

namespace art {
namespace {

    const Ramp kWood = MakeRamp(0x9A6A3A);
    const Ramp kCloth = MakeRamp(0xD8D0B8);

    // A plain stick with a cloth wrap for a grip.
    void Stick(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        Capsule(cr, { 0, -8 }, { 0, 44 }, 2.4, 3.2, kWood, 1.6);
        Capsule(cr, { 0, -5 }, { 0, 5 }, 2.9, 2.9, kCloth, 1.2);
    }

    // A mop of short hair falling over the brow.
    void Hair(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 9> points = { { { r * 0.85, -r * 0.15 }, { r * 0.9, -r * 0.7 }, { r * 0.2, -r * 1.18 },
            { -r * 0.7, -r * 1.05 }, { -r * 1.08, -r * 0.3 }, { -r * 0.9, r * 0.5 }, { -r * 0.45, r * 0.05 },
            { r * 0.1, -r * 0.45 }, { r * 0.5, -r * 0.3 } } };
        Polygon(cr, points, look.hair, kOutline, true);
    }

    // A rope belt's knot and a patch on the shirt: clothes from home, not a uniform.
    void Shirt(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        RoundedBox(cr, -look.chest_w * 0.6, -t * 0.7, 6, 6, 1.5, MakeRamp(0x9A8A60), 1.0);
        SetColour(cr, look.top.dark);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, look.chest_w * 0.55, -t + 3);
        cairo_line_to(cr, look.chest_w * 0.2, -t * 0.72);
        cairo_stroke(cr);
    }

    Pose Carrying(Pose p)
    {
        // The stick rests on the shoulder.
        p.arm_front += 10;
        p.elbow_front = 110;
        p.item = 20;
        return p;
    }

    std::optional<Swing> RowSwing(const CellRole& role)
    {
        switch (role.row) {
        case kRowSkill1: // a lunge, then the swing
            return CutSwing(Cut::Chop);
        case kRowSkill2: { // the flurry: swings one after another through the stage
            static constexpr std::array<Cut, 4> kFlurry = { Cut::Across, Cut::Rising, Cut::Chop, Cut::Thrust };
            const Swing s = CutSwing(kFlurry[static_cast<size_t>(role.step / 3) % kFlurry.size()]);
            const int at = role.step % 3;
            const Pose moment = at == 0 ? s.wind : at == 1 ? s.strike : s.follow;
            return Swing { moment, moment, moment };
        }
        case kRowSkill3:
            return CutSwing(Cut::Heavy);
        case kRowSkill4:
            return CutSwing(Cut::Thrust);
        default:
            return MeleeRowSwing(role.row, role.stage);
        }
    }

} // namespace

Look NoviceLook()
{
    Look look;
    look.top = MakeRamp(0xC8B88E);
    look.sleeve = MakeRamp(0xC8B88E);
    look.bottom = MakeRamp(0x6A5A44);
    look.boots = MakeRamp(0x8A6440);
    look.belt = MakeRamp(0x8A7650);
    look.hair = MakeRamp(0x4A3020);
    look.skirt = 6;
    look.hair_front = Hair;
    look.torso_detail = Shirt;
    look.item_front = Stick;
    return look;
}

std::optional<Pose> NovicePose(const CellRole& role)
{
    if (auto common = CarriedRowPose(role, Carrying))
        return common;
    if (role.row == kRowSkill2) {
        // Each flurry cell is one moment of a swing: wind-up, strike or follow-through.
        const Swing s = *RowSwing(role);
        return s.strike;
    }
    if (auto swing = RowSwing(role))
        return SwingPose(*swing, role);
    return std::nullopt;
}

} // namespace art
