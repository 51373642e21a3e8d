#include "tools/sample-resources/art/sordman_look.h"

#include <array>

#include "tools/sample-resources/art/art_shapes.h"

namespace art {
namespace {

    const Ramp kSteel = MakeRamp(0xB8C4D0);
    const Ramp kGold = MakeRamp(0xD8A838);
    const Ramp kLeather = MakeRamp(0x5A3A22);
    const Ramp kRed = MakeRamp(0xC0302C);

    // Held in the hand's frame: the grip through the fist, the blade along +y.
    void Sword(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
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

    // The shapes of his cuts; the rows pick them per stage.
    enum class Cut { Across, Rising, Chop, Thrust, Plunge, Heavy };

    Swing Shape(Cut cut)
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
        return {};
    }

    // In the air the legs tuck and the body rides above the ground line.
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

    std::optional<Swing> RowSwing(int row, int stage)
    {
        auto pick = [stage](std::initializer_list<Cut> cuts) {
            const auto i = static_cast<size_t>(stage) % cuts.size();
            return Shape(*(cuts.begin() + i));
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
            return Airborne(Shape(Cut::Plunge));
        case kRowDashWeak:
            return Shape(Cut::Thrust);
        case kRowDashStrong:
            return stage == 0 ? Airborne(Shape(Cut::Rising)) : Airborne(Shape(Cut::Chop));
        case 24:
            return Shape(Cut::Across);
        case 25:
            return Shape(Cut::Chop);
        case 26:
            return Shape(Cut::Rising);
        case 27:
            return Shape(Cut::Thrust);
        case kRowAirJump:
            return Airborne(Shape(Cut::Chop));
        case kRowSkill1:
            return Shape(Cut::Heavy);
        case kRowSkill2:
            return Shape(Cut::Thrust);
        case kRowSkill4:
            return Shape(Cut::Rising);
        default:
            return std::nullopt;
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
        p.lean += 4.0 * role.step;
        return p;
    }
    if (auto common = CommonRowPose(role)) {
        if (role.row == kRowStand || role.row == kRowWalk)
            return Carrying(*common);
        if (role.row == kRowDash || role.row == kRowAir) {
            Pose p = *common;
            p.item = 70;
            return p;
        }
        return common;
    }
    if (auto swing = RowSwing(role.row, role.stage))
        return SwingPose(*swing, role);
    return std::nullopt;
}

} // namespace art
