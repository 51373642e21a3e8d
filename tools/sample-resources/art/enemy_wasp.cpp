// The flyers: a giant hornet that hovers on a blur of wings and swoops in, sting first.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;
    const Ramp kBlack = MakeRamp(0x2c2632);
    const Ramp kWing = MakeRamp(0xd4e8f0);

    // A point at length len in direction deg (0 = forward, 90 = up).
    Pt Dir(double deg, double len) { return { std::cos(deg * kDeg) * len, -std::sin(deg * kDeg) * len }; }

    // A wing from the shoulder, `deg` above straight back (a beat runs from high up to low).
    void Wing(cairo_t* cr, Pt shoulder, double deg, double len, double u, const Ramp& ramp)
    {
        const Pt axis = Dir(180 - deg, 1);
        const Pt mid = shoulder + axis * (len * 0.5);
        EllipsePath(cr, mid, len * 0.52, 6.5 * u, -(180 - deg));
        PaintShaded(cr, ramp, 1.4, mid, len * 0.5);
        SetColour(cr, ramp.dark);
        cairo_set_line_width(cr, 0.9);
        const Pt side = Pt { -axis.y, axis.x } * (2.5 * u);
        cairo_move_to(cr, shoulder.x, shoulder.y);
        cairo_line_to(cr, shoulder.x + axis.x * len * 0.9 + side.x, shoulder.y + axis.y * len * 0.9 + side.y);
        cairo_move_to(cr, shoulder.x + axis.x * len * 0.3, shoulder.y + axis.y * len * 0.3);
        cairo_line_to(cr, shoulder.x + axis.x * len * 0.75 - side.x, shoulder.y + axis.y * len * 0.75 - side.y);
        cairo_stroke(cr);
    }

    struct WaspPose {
        double turn = 0; // the body's pitch, + nose up
        double wing = 20; // the wing beat, degrees above straight back
        double curl = 15; // the abdomen, degrees below straight back (curled under to sting)
        bool blur = false; // the wings a blur of two
        Mood mood = Mood::Angry;
    };

    WaspPose WaspPoseOf(const CreatureCell& c)
    {
        switch (c.act) {
        case Act::Attack:
            // Tipped into the dive with the sting curled forward, then driving it home.
            return c.role.step == 0 ? WaspPose { -30, 62, 70, false } : WaspPose { -18, 10, 105, true };
        case Act::Brace:
            return { 10, 70, 40 };
        case Act::Hurt:
            return { 34, -30, -10, false, Mood::Hurt };
        case Act::Idle:
        case Act::Move:
            break;
        }
        constexpr std::array<double, 3> beat = { 68, 18, -34 };
        return { 4, beat[size_t(c.role.step % 3)], 18 + 4.0 * (c.role.step % 3), false, Mood::Calm };
    }

} // namespace

void DrawWasp(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const double u = c.v.scale;
    const WaspPose p = WaspPoseOf(c);
    const Ramp body = MakeRamp(c.v.body);
    // The hover point: the body floats above the ground line by about its own length.
    const Pt B { c.w / 2, c.ground() - 40 * u };
    cairo_save(cr);
    cairo_translate(cr, B.x, B.y);
    cairo_rotate(cr, -p.turn * kDeg);
    const Pt O { 0, 0 };
    const Pt shoulder = O + Pt { -1 * u, -7 * u };

    // The far wings behind everything.
    Wing(cr, shoulder + Pt { -2 * u, 0 }, p.wing + 12, 30 * u, u, Dimmed(kWing, 0.82));
    if (p.blur)
        Wing(cr, shoulder + Pt { -2 * u, 0 }, p.wing + 48, 28 * u, u, Dimmed(kWing, 0.75));

    // Legs dangling under the thorax, the hind pair trailing.
    for (int i = 0; i < 3; ++i) {
        const Pt hip = O + Pt { (4 - 4 * i) * u, 5 * u };
        const Pt knee = hip + Dir(-60 - 25 * i, 8 * u);
        const Pt foot = knee + Dir(-100 - 20 * i, 8 * u);
        Capsule(cr, hip, knee, 1.5 * u, 1.3 * u, kBlack, 1.0);
        Capsule(cr, knee, foot, 1.3 * u, 1.0 * u, kBlack, 1.0);
    }

    // The abdomen hangs from the waist, striped, with the sting at its tip.
    const Pt waist = O + Pt { -7 * u, 1 * u };
    const double len = (c.v.detail >= 1 ? 17 : 15) * u;
    const Pt axis = Dir(180 + p.curl, 1);
    const Pt mid = waist + axis * len;
    const double ang = -(180 + p.curl);
    const Pt tip = waist + axis * (len * 2 - 1);
    const double sting = (c.v.detail >= 1 ? 10 : 7) * u;
    const Pt side = Pt { -axis.y, axis.x } * (2.4 * u);
    const std::array<Pt, 3> stinger = { { tip + side, tip - side, tip + axis * sting } };
    Polygon(cr, stinger, kBlack, 1.2);
    EllipsePath(cr, mid, len, 10 * u, ang);
    PaintShaded(cr, body, 1.8, mid, len);
    cairo_save(cr);
    EllipsePath(cr, mid, len, 10 * u, ang);
    cairo_clip(cr);
    SetColour(cr, kBlack.mid);
    cairo_set_line_width(cr, 4.2 * u);
    for (int i = 0; i < 3; ++i) {
        const Pt s = waist + axis * (len * (0.55 + 0.45 * i));
        const Pt n = Pt { -axis.y, axis.x } * (12 * u);
        cairo_move_to(cr, s.x - n.x, s.y - n.y);
        cairo_line_to(cr, s.x + n.x, s.y + n.y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    EllipsePath(cr, mid, len, 10 * u, ang);
    SetColour(cr, body.outline);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);

    // Thorax, with a pair of spines on the stronger one.
    if (c.v.detail >= 1) {
        for (int i = 0; i < 2; ++i) {
            const Pt b = O + Pt { (-3 + 5 * i) * u, -7 * u };
            const std::array<Pt, 3> spine
                = { { b + Pt { -2.5 * u, 1 }, b + Pt { 2.5 * u, 1 }, b + Pt { -2 * u, -7 * u } } };
            Polygon(cr, spine, kBlack, 1.2);
        }
    }
    Ellipse(cr, O, 10 * u, 8.5 * u, 0, kBlack, 2.0);
    Ellipse(cr, O + Pt { 1 * u, -2 * u }, 5 * u, 3 * u, -10, body, 0);

    // Head: a big eye, antennae, and mandibles open when it strikes.
    const Pt head = O + Pt { 12 * u, -1 * u };
    SetColour(cr, kBlack.outline);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double k : { 0.0, 1.0 }) {
        const Pt a = head + Pt { (1 - k) * u, -6 * u };
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, a.x + 3 * u, a.y - 8 * u, a.x + 9 * u - 3 * k * u, a.y - 9 * u, a.x + 12 * u - 4 * k * u,
            a.y - 5 * u - 3 * k * u);
    }
    cairo_stroke(cr);
    const bool open = c.act == Act::Attack || c.act == Act::Brace;
    for (double side_y : { -1.0, 1.0 }) {
        const Pt m = head + Pt { 5 * u, 4 * u };
        const Pt end = m + Dir(open ? -30 * side_y - 20 : -50, 6 * u);
        Capsule(cr, m, end, 1.8 * u, 1.0 * u, kBlack, 1.0);
    }
    Ellipse(cr, head, 7.5 * u, 7.5 * u, 0, body, 2.0);
    // The compound eye: dark, glossy, angry or screwed shut.
    if (p.mood == Mood::Hurt) {
        CreatureEye(cr, head + Pt { 2.5 * u, -1.5 * u }, 3.2 * u, Mood::Hurt, Hex(0));
    } else {
        const Rgb eye = Hex(c.v.detail >= 1 ? 0x901818 : 0x2a1a30);
        EllipsePath(cr, head + Pt { 2.5 * u, -2 * u }, 4.2 * u, 5 * u, -20 * kDeg);
        PaintFlat(cr, eye, kBlack.outline, 1.2);
        Gloss(cr, head + Pt { 1.6 * u, -4 * u }, 1.6 * u, 1.2 * u, 0.9);
        if (p.mood == Mood::Angry) {
            SetColour(cr, kBlack.outline);
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, head.x - 1.5 * u, head.y - 7.5 * u);
            cairo_line_to(cr, head.x + 6.5 * u, head.y - 4 * u);
            cairo_stroke(cr);
        }
    }

    // The near wings over the body.
    Wing(cr, shoulder, p.wing, 32 * u, u, kWing);
    if (p.blur)
        Wing(cr, shoulder, p.wing + 40, 30 * u, u, Dimmed(kWing, 0.92));
    cairo_restore(cr);
}

} // namespace art
