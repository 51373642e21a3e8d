#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/melee_swings.h"

namespace art {
namespace {

    const Ramp kBowWood = MakeRamp(0x8A5A2E);
    const Ramp kLeather = MakeRamp(0x6A4428);
    const Ramp kFeather = MakeRamp(0xD84838);
    const Ramp kCap = MakeRamp(0x2E6A34);
    const Ramp kArrowHead = MakeRamp(0xB8C0C8);
    constexpr double kDeg = M_PI / 180.0;
    constexpr double kBowHalf = 30;

    // The far hand's place in the bow's own frame (the near hand's frame, turned along the bow),
    // so the string can run to it while he draws.
    Pt DrawHandInBowFrame(const Look& look, const Pose& pose)
    {
        const Joints j = Solve(look, pose, 0, 0);
        const Pt v = j.hand_back - j.hand_front;
        const double a = (pose.arm_front + pose.elbow_front + pose.item - pose.lean) * kDeg;
        return { v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a) };
    }

    // The longbow held at its grip; its belly bows forward (+x when it stands upright), the string
    // at the back pulled to the far hand when that hand is at the string.
    void Bow(cairo_t* cr, const Look& look, const Pose& pose)
    {
        const Pt hand = DrawHandInBowFrame(look, pose);
        const bool drawing = hand.x < -2 && hand.x > -44 && std::fabs(hand.y) < 16;
        const Pt top { -1, -kBowHalf }, bottom { -1, kBowHalf };
        SetColour(cr, Hex(0xE8E0D0));
        cairo_set_line_width(cr, 1.1);
        cairo_move_to(cr, top.x, top.y);
        if (drawing)
            cairo_line_to(cr, hand.x, hand.y);
        cairo_line_to(cr, bottom.x, bottom.y);
        cairo_stroke(cr);
        if (drawing) {
            // The arrow on the string, its head past the bow.
            const double tip = 14;
            Capsule(cr, hand, { tip, hand.y * 0.1 }, 1.0, 1.0, MakeRamp(0xC8A070), 1.0);
            const std::array<Pt, 3> head
                = { { { tip + 6, hand.y * 0.1 }, { tip - 1, hand.y * 0.1 - 3 }, { tip - 1, hand.y * 0.1 + 3 } } };
            Polygon(cr, head, kArrowHead, 1.0);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, top.x, top.y);
        cairo_curve_to(cr, 9, -kBowHalf * 0.55, 9, kBowHalf * 0.55, bottom.x, bottom.y);
        cairo_curve_to(cr, 5, kBowHalf * 0.5, 5, -kBowHalf * 0.5, top.x, top.y);
        cairo_close_path(cr);
        PaintShaded(cr, kBowWood, 1.5);
        Capsule(cr, { 5.5, -4 }, { 5.5, 4 }, 2.6, 2.6, kLeather, 1.2);
    }

    // The quiver across the back, its fletchings over the shoulder.
    void Quiver(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        const Pt low { -look.waist_w - 2, -t * 0.1 }, high { -look.chest_w + 1, -t * 1.05 };
        for (int i = 0; i < 3; ++i) {
            const Pt f = high + Pt { -3.0 + 3.0 * i, -7.0 + std::fabs(i - 1.0) * 2 };
            const std::array<Pt, 4> vane = { { f, f + Pt { -2.4, 4 }, f + Pt { 0, 9 }, f + Pt { 2.4, 4 } } };
            Polygon(cr, vane, kFeather, 1.1);
        }
        Capsule(cr, low, high, 5.0, 5.8, kLeather, kOutline);
        Capsule(cr, high + Pt { 0, 2 }, high + Pt { 0, 5 }, 6.2, 6.2, MakeRamp(0xB08850), 1.4);
    }

    // A pointed cap with a long feather.
    void Cap(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 4> feather
            = { { { -r * 0.3, -r * 0.8 }, { -r * 1.4, -r * 1.6 }, { -r * 1.9, -r * 1.4 }, { -r * 0.6, -r * 0.6 } } };
        Polygon(cr, feather, kFeather, 1.4, true);
        const std::array<Pt, 5> cap = { { { r * 1.05, -r * 0.35 }, { r * 0.4, -r * 1.2 }, { -r * 0.8, -r * 1.15 },
            { -r * 1.6, -r * 0.75 }, { -r * 0.9, -r * 0.35 } } };
        Polygon(cr, cap, kCap, kOutline, true);
    }

    void Hair(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 6> hair = { { { r * 0.8, -r * 0.4 }, { -r * 0.2, -r * 0.7 }, { -r * 1.05, -r * 0.4 },
            { -r * 1.1, r * 0.55 }, { -r * 0.6, r * 0.3 }, { -r * 0.3, -r * 0.2 } } };
        Polygon(cr, hair, look.hair, kOutline, true);
    }

    // The bow upright in the near hand, whatever the arm does.
    Pose Upright(Pose p)
    {
        p.item = -(p.arm_front + p.elbow_front - p.lean);
        return p;
    }

    Pose Carrying(Pose p)
    {
        p.elbow_front = 30;
        return Upright(p);
    }

    // Aiming along `aim` (degrees above level): the bow arm out along it, the far hand nocking at
    // the bow (0), at full draw by the cheek (1), or flung back as the arrow leaves (2).
    Pose Shot(double aim, int moment, double lean = 0)
    {
        Pose p { .lean = lean,
            .arm_front = 90 + aim + lean,
            .elbow_front = 0,
            .leg_front = 22,
            .knee_front = 8,
            .leg_back = -20,
            .knee_back = 6,
            .item = -90 };
        switch (moment) {
        case 0:
            p.arm_back = 90 + aim + lean - 16;
            p.elbow_back = 30;
            break;
        case 1:
            p.arm_back = aim - 90 + lean;
            p.elbow_back = 160;
            break;
        default:
            p.arm_back = aim - 70 + lean;
            p.elbow_back = 60;
            break;
        }
        return p;
    }

    Pose InAir(Pose p)
    {
        p.lift = 16;
        p.leg_front = 44;
        p.knee_front = 76;
        p.leg_back = 8;
        p.knee_back = 84;
        return p;
    }

    // The aim of each shooting row: level on the ground, up for the rain, down from the air.
    double RowAim(const CellRole& role)
    {
        switch (role.row) {
        case kRowSkill2:
            return 55;
        case kRowDownThrust:
            return -40;
        case kRowAirWeak:
        case kRowAirStrong:
        case kRowAirJump:
            return -15;
        case kRowSkill1: // the fan sweeps its aim across the row
            return -10 + 8.0 * role.step;
        case kRowStrong:
            return 10.0 * role.stage;
        default:
            return 0;
        }
    }

    bool Airborne(int row)
    {
        return row == kRowAirWeak || row == kRowAirStrong || row == kRowDownThrust || row == kRowAirJump
            || row == kRowDashStrong;
    }

} // namespace

Look ArcherLook()
{
    Look look;
    look.chest_w = 11;
    look.top = MakeRamp(0x4A8A3C);
    look.sleeve = MakeRamp(0xD8C8A0);
    look.bottom = MakeRamp(0x6A5438);
    look.boots = MakeRamp(0x5A3A22);
    look.belt = kLeather;
    look.hair = MakeRamp(0xB06A2A);
    look.skirt = 10;
    look.hair_front = Hair;
    look.headgear = Cap;
    look.back_gear = Quiver;
    look.item_front = Bow;
    return look;
}

std::optional<Pose> ArcherPose(const CellRole& role)
{
    if (auto common = CarriedRowPose(role, Carrying)) {
        if (role.row == kRowDash || role.row == kRowAir || role.row == kRowGuard)
            return Upright(*common);
        return common;
    }
    if (role.row < kRowCombo)
        return std::nullopt;
    // Every attack looses arrows: nock, draw, loose through the stage.
    const int moment = role.steps <= 1 ? 1 : role.steps == 2 ? role.step + 1 : std::min(2, role.step * 3 / role.steps);
    Pose p = Shot(RowAim(role), moment, role.row == kRowDashWeak ? 10 : 0);
    return Airborne(role.row) ? InAir(p) : p;
}

} // namespace art
