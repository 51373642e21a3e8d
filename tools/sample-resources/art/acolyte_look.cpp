#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/melee_swings.h"

namespace art {
namespace {

    const Ramp kGold = MakeRamp(0xD8B040);
    const Ramp kShaft = MakeRamp(0x8A6A48);
    const Ramp kWhite = MakeRamp(0xECE6D6);
    const Ramp kStole = MakeRamp(0x3A5AB0);

    // A four-pointed star on a ring.
    void HolyStar(cairo_t* cr, Pt c, double r)
    {
        std::array<Pt, 8> star {};
        for (size_t i = 0; i < star.size(); ++i) {
            const double a = M_PI / 4 * static_cast<double>(i);
            const double d = i % 2 == 0 ? r : r * 0.38;
            star[i] = { c.x + d * std::sin(a), c.y + d * std::cos(a) };
        }
        Polygon(cr, star, kGold, 1.4);
    }

    // A short mace, its head a gold ring holding the star.
    void Mace(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        Capsule(cr, { 0, -7 }, { 0, 30 }, 2.2, 2.4, kShaft, 1.4);
        Ellipse(cr, { 0, 37 }, 7.5, 7.5, 0, kGold, 1.6);
        Ellipse(cr, { 0, 37 }, 4.2, 4.2, 0, kWhite, 1.2);
        HolyStar(cr, { 0, 37 }, 5.5);
        Ellipse(cr, { 0, -8 }, 2.6, 2.6, 0, kGold, 1.2);
    }

    // The hood's folds behind the head.
    void HoodBack(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        Ellipse(cr, { -r * 0.25, r * 0.05 }, r * 1.22, r * 1.18, 0, Dimmed(kWhite, 0.85));
    }

    // The hood framing the face, a gold hem at its edge.
    void Hood(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 7> hood = { { { r * 0.75, -r * 0.55 }, { r * 0.45, -r * 1.12 }, { -r * 0.5, -r * 1.25 },
            { -r * 1.25, -r * 0.6 }, { -r * 1.3, r * 0.7 }, { -r * 0.55, r * 1.05 }, { -r * 0.1, -r * 0.5 } } };
        Polygon(cr, hood, kWhite, kOutline, true);
        SetColour(cr, kGold.mid);
        cairo_set_line_width(cr, 2.0);
        cairo_move_to(cr, r * 0.7, -r * 0.62);
        cairo_curve_to(cr, r * 0.2, -r * 0.75, -r * 0.2, -r * 0.3, -r * 0.25, r * 0.9);
        cairo_stroke(cr);
    }

    // A blue stole down the front, a gold star at the chest.
    void Stole(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        const std::array<Pt, 4> stole = { { { look.chest_w * 0.1, -t + 2 }, { look.chest_w * 0.7, -t + 3 },
            { look.waist_w * 0.7, 16 }, { -look.waist_w * 0.1, 16 } } };
        Polygon(cr, stole, kStole, 1.6);
        HolyStar(cr, { look.chest_w * 0.4, -t * 0.66 }, 4.2);
    }

    Pose Carrying(Pose p)
    {
        // The mace held up before him, its star above the fist.
        p.arm_front += 12;
        p.elbow_front = 70;
        p.item = 180 - (p.arm_front + p.elbow_front - p.lean);
        return p;
    }

    // Praying with the mace held high: the star lifted, the far hand open towards it.
    constexpr Pose kPrayer { .lean = -6,
        .head = -10,
        .arm_front = 160,
        .elbow_front = 10,
        .arm_back = 110,
        .elbow_back = 30,
        .leg_front = 8,
        .knee_front = 4,
        .leg_back = -8,
        .knee_back = 4,
        .item = 180 };
    constexpr Pose kGather { .lean = 8,
        .head = 10,
        .arm_front = 40,
        .elbow_front = 100,
        .arm_back = 50,
        .elbow_back = 90,
        .leg_front = 10,
        .knee_front = 10,
        .leg_back = -8,
        .knee_back = 10,
        .item = 130 };
    // Charging a heavy blow: the mace raised behind the head.
    constexpr Pose kCharge { .x = -4,
        .lean = -10,
        .arm_front = 170,
        .elbow_front = 50,
        .arm_back = 130,
        .elbow_back = 60,
        .leg_front = 28,
        .knee_front = 20,
        .leg_back = -24,
        .knee_back = 10,
        .item = 20 };

} // namespace

Look AcolyteLook()
{
    Look look;
    look.top = kWhite;
    look.sleeve = kWhite;
    look.bottom = MakeRamp(0xC8C0B0);
    look.boots = MakeRamp(0x8A6A48);
    look.belt = kGold;
    look.hair = MakeRamp(0xE0C070);
    look.robe = true;
    look.hair_back = HoodBack;
    look.headgear = Hood;
    look.torso_detail = Stole;
    look.item_front = Mace;
    return look;
}

std::optional<Pose> AcolytePose(const CellRole& role)
{
    if (auto common = CarriedRowPose(role, Carrying))
        return common;
    if (role.row == kRowCombo && role.stage == 0 && role.step == 0)
        return kCharge; // the combo winds up held in the charge
    if (role.row >= kRowSkill1 && role.row <= kRowSkill3) {
        // Heal and blessings: gather, lift, and hold the star up while the prayer charges.
        if (role.steps >= 6) {
            const double t = std::min(1.0, role.step / 4.0);
            Pose p = Mix(kGather, kPrayer, t);
            p.breath = role.step == 5 ? 1 : 0;
            return p;
        }
        return Mix(kGather, kPrayer, role.phase());
    }
    if (role.row == kRowSkill4)
        return SwingPose(CutSwing(Cut::Heavy), role);
    if (role.row == kRowAirWeak && role.stage == 0 && role.step == 0) {
        Pose p = kCharge;
        p.lift = 16;
        p.leg_front = 44;
        p.knee_front = 76;
        p.leg_back = 8;
        p.knee_back = 84;
        return p;
    }
    if (auto swing = MeleeRowSwing(role.row == kRowAirWeak ? kRowAirWeak : role.row, role.stage)) {
        // The mace comes down from above: chops rather than cuts across.
        Swing s = *swing;
        if (role.row == kRowCombo && role.stage % 2 == 0)
            s = CutSwing(Cut::Chop);
        return SwingPose(s, role);
    }
    return std::nullopt;
}

} // namespace art
