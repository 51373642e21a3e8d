#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/melee_swings.h"

namespace art {
namespace {

    const Ramp kIron = MakeRamp(0x8A9098);
    const Ramp kHandle = MakeRamp(0x7A5230);
    const Ramp kApron = MakeRamp(0x8C6E4C);
    const Ramp kPack = MakeRamp(0xA07848);
    const Ramp kCap = MakeRamp(0x3A6A6A);

    // A long-handled hammer with a heavy iron head.
    void Hammer(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        Capsule(cr, { 0, -8 }, { 0, 40 }, 2.4, 2.6, kHandle, 1.6);
        RoundedBox(cr, -12, 36, 24, 15, 3, kIron, 2.0);
        RoundedBox(cr, -13.5, 38, 3.5, 11, 1.2, Dimmed(kIron, 0.8), 1.2);
        RoundedBox(cr, 10, 38, 3.5, 11, 1.2, Dimmed(kIron, 0.8), 1.2);
    }

    // A bulging pack on his back, a rolled blanket on top.
    void Pack(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        RoundedBox(cr, -look.chest_w - 15, -t - 2, 20, t * 0.95, 5, kPack, kOutline);
        Capsule(cr, { -look.chest_w - 16, -t - 4 }, { -look.chest_w + 6, -t - 4 }, 4.5, 4.5, MakeRamp(0x8A3A30));
        SetColour(cr, kPack.dark);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, -look.chest_w - 13, -t * 0.5);
        cairo_line_to(cr, -look.chest_w + 3, -t * 0.5);
        cairo_stroke(cr);
    }

    // A flat cap over short hair, and a thick moustache.
    void Cap(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 6> cap = { { { r * 1.25, -r * 0.45 }, { r * 0.6, -r * 1.1 }, { -r * 0.5, -r * 1.15 },
            { -r * 1.1, -r * 0.55 }, { -r * 0.6, -r * 0.4 }, { r * 0.5, -r * 0.45 } } };
        Polygon(cr, cap, kCap, kOutline, true);
        Ellipse(cr, { r * 0.55, r * 0.42 }, r * 0.38, r * 0.16, -8, look.hair, 1.2);
    }

    void Apron(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        const std::array<Pt, 4> apron = { { { -look.waist_w * 0.3, -t * 0.7 }, { look.chest_w + 0.5, -t * 0.7 },
            { look.waist_w + 3, 14 }, { -look.waist_w * 0.2, 14 } } };
        Polygon(cr, apron, kApron, 1.6);
        RoundedBox(cr, look.waist_w * 0.2, -t * 0.35, 8, 6, 1.5, Dimmed(kApron, 0.85), 1.0);
    }

    Pose Carrying(Pose p)
    {
        // The hammer over the shoulder.
        p.arm_front += 20;
        p.elbow_front = 120;
        p.item = -10;
        return p;
    }

    // Heavier: everything winds further and the body follows the hammer down.
    Swing Weighty(Swing s)
    {
        s.wind.lean -= 6;
        s.strike.lean += 6;
        s.follow.lean += 8;
        return s;
    }

    constexpr Pose kThrowBack { .x = -3,
        .lean = -8,
        .arm_front = -60,
        .elbow_front = 60,
        .arm_back = 40,
        .elbow_back = 30,
        .leg_front = 24,
        .knee_front = 10,
        .leg_back = -20,
        .knee_back = 8 };
    constexpr Pose kThrowOut { .x = 3,
        .lean = 14,
        .arm_front = 110,
        .elbow_front = 0,
        .arm_back = -30,
        .elbow_back = 30,
        .leg_front = 30,
        .knee_front = 16,
        .leg_back = -26,
        .knee_back = 6,
        .item = 40 };

} // namespace

Look MerchantLook()
{
    // Shorter and broader than the others: his body box is lower.
    Look look;
    look.head_r = 12.5;
    look.torso = 27;
    look.chest_w = 14;
    look.waist_w = 13.5;
    look.upper_arm = 16;
    look.forearm = 14.5;
    look.arm_w = 5.4;
    look.thigh = 16.5;
    look.shin = 16.5;
    look.leg_w = 7;
    look.foot = 13;
    look.top = MakeRamp(0xC88A3A);
    look.sleeve = MakeRamp(0xE8D8B8);
    look.bottom = MakeRamp(0x5A4A3A);
    look.boots = MakeRamp(0x4A3424);
    look.hair = MakeRamp(0x5A3A24);
    look.skirt = 4;
    look.headgear = Cap;
    look.torso_detail = Apron;
    look.back_gear = Pack;
    look.item_front = Hammer;
    return look;
}

namespace {

    // The hammer's head in the hand's frame (see Hammer) and the pack with its roll in the
    // torso's (see Pack), as boxes with their outlines.
    constexpr double kHeadHalfW = 14.5, kHeadNear = 35, kHeadFar = 52;
    struct Reach {
        double head_low, head_right, pack_low;
    };

    Reach ReachOf(const Look& look, const Pose& p)
    {
        const Joints j = Solve(look, p, kPlayerCentreX, kPlayerGroundY);
        const double a = (p.arm_front + p.elbow_front + p.item - p.lean) * M_PI / 180.0;
        Reach r { -1e9, -1e9, -1e9 };
        for (double x : { -kHeadHalfW, kHeadHalfW })
            for (double y : { kHeadNear, kHeadFar }) {
                r.head_low = std::max(r.head_low, j.hand_front.y - x * std::sin(a) + y * std::cos(a));
                r.head_right = std::max(r.head_right, j.hand_front.x + x * std::cos(a) + y * std::sin(a));
            }
        const double l = p.lean * M_PI / 180.0;
        for (double x : { -look.chest_w - 21.5, -look.chest_w + 11.5 })
            for (double y : { -look.torso - 9.5, -look.torso * 0.05 - 1 })
                r.pack_low = std::max(r.pack_low, j.hip.y + x * std::sin(l) + y * std::cos(l));
        return r;
    }

    // He is short and his gear big, so some poses would carry it out of the cell, where the
    // sheet cuts it off. A blow that ends low stops with the hammer's head on the ground, as a
    // real one would (the hammer turns up towards level); lying down he lies on his pack; a
    // long reach forward draws him back far enough for the head to fit.
    Pose InsideTheCell(Pose p)
    {
        const Look look = MerchantLook();
        for (int turn = 0; turn < 45 && ReachOf(look, p).head_low > kPlayerGroundY; ++turn) {
            const double a = std::remainder(p.arm_front + p.elbow_front + p.item - p.lean, 360.0);
            p.item += a >= 0 ? 4 : -4;
        }
        const Reach r = ReachOf(look, p);
        if (r.pack_low > kPlayerGroundY)
            p.lift += r.pack_low - kPlayerGroundY;
        constexpr double kRightEdge = 2 * kPlayerCentreX - 3;
        if (r.head_right > kRightEdge)
            p.x -= std::min(24.0, r.head_right - kRightEdge);
        return p;
    }

    std::optional<Pose> PoseOfRow(const CellRole& role)
    {
        if (auto common = CarriedRowPose(role, Carrying))
            return common;
        switch (role.row) {
        case kRowSkill1: // throws from the far side, on the second pose
            return role.step == 0 ? kThrowBack : Mix(kThrowOut, kThrowBack, role.step == 1 ? 0.0 : 0.35);
        case kRowSkill2: { // the ground wave: raise, smash, lunge after it, slide to a stop
            const Swing heavy = Weighty(CutSwing(Cut::Heavy));
            static constexpr std::array<double, 5> kAt = { 0, 1, 1.6, 2, 2 };
            const double at = kAt[static_cast<size_t>(std::min(role.step, 4))];
            Pose p = at <= 1 ? Mix(heavy.wind, heavy.strike, at) : Mix(heavy.strike, heavy.follow, at - 1);
            if (role.step >= 3)
                p.x += 6.0 * (role.step - 2);
            return p;
        }
        case kRowSkill3:
            return SwingPose(Weighty(CutSwing(Cut::Chop)), role);
        case kRowSkill4:
            return SwingPose(Weighty(CutSwing(Cut::Rising)), role);
        default:
            break;
        }
        if (auto swing = MeleeRowSwing(role.row, role.stage))
            return SwingPose(Weighty(*swing), role);
        return std::nullopt;
    }

} // namespace

std::optional<Pose> MerchantPose(const CellRole& role)
{
    std::optional<Pose> pose = PoseOfRow(role);
    if (pose)
        pose = InsideTheCell(*pose);
    return pose;
}

} // namespace art
