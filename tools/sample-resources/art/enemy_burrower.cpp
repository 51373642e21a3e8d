// The burrower: a great ringed worm reared up out of a heap of broken earth. It sways, rears
// back and strikes forward with a round, toothed maw; it never leaves its hole.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/creature_space.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {
namespace {

    struct WormPose {
        Pt head; // where the head is, units over the hole
        Pt bend; // the curve's control point
        double gape = 0.2; // 0 shut .. 1 wide
        Mood mood = Mood::Calm;
    };

    WormPose PoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        switch (c.act) {
        case Act::Idle:
        case Act::Move: {
            constexpr std::array<double, 3> sway = { -6, 0, 6 };
            const double x = sway[size_t(s % 3)];
            return { { 6 + x, -112 + std::abs(x) * 0.5 }, { -26 - x, -58 }, 0.2 + 0.1 * (s % 3), Mood::Calm };
        }
        case Act::Brace:
            return { { -4 - 6.0 * s, -86 + 14.0 * s }, { -30, -40 }, 0.1, Mood::Angry };
        case Act::Attack:
            if (s == 0) // reared back to strike
                return { { -26, -128 }, { -4, -70 }, 0.15, Mood::Angry };
            if (s == 1) // the strike: maw wide, thrown forward over the ground
                return { { 52, -62 }, { 2, -118 }, 1, Mood::Angry };
            return { { 26, -98 }, { -14, -96 }, 0.5, Mood::Angry };
        case Act::Hurt:
            return { { -24, -104 }, { 6, -52 }, 0.6, Mood::Hurt };
        }
        return {};
    }

    Pt Bezier(Pt a, Pt b, Pt c, double t)
    {
        const double k = 1 - t;
        return a * (k * k) + b * (2 * k * t) + c * (t * t);
    }

    void Mound(cairo_t* cr, double line, uint64_t seed, bool front)
    {
        const Ramp earth = MakeRamp(0x70502e), rock = MakeRamp(0x8a8478);
        if (!front) {
            EllipsePath(cr, { -10, -6 }, 46, 14);
            PaintShaded(cr, Dimmed(earth), line, { -10, -6 }, 46);
            return;
        }
        // The lip of the hole in front of the worm's base, with stones and clods.
        cairo_move_to(cr, -56, 0);
        cairo_curve_to(cr, -50, -16, -36, -14, -28, -6);
        cairo_curve_to(cr, -18, 0, -2, 0, 8, -6);
        cairo_curve_to(cr, 16, -14, 32, -14, 38, 0);
        cairo_close_path(cr);
        PaintShaded(cr, earth, line, { -10, -8 }, 40);
        Rng rng(seed);
        for (int i = 0; i < 6; ++i) {
            const Pt at { rng.Uniform(-52, 34), -rng.Uniform(1, 7) };
            const double r = rng.Uniform(2.5, 5);
            EllipsePath(cr, at, r * 1.3, r);
            PaintShaded(cr, i % 2 == 0 ? rock : earth, line * 0.8, at, r);
        }
    }

} // namespace

void DrawBurrower(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const WormPose p = PoseOf(c);
    const CreatureSpace space(cr, c.w / 2 - 6 * c.v.scale, c.ground(), c.v.scale);
    const double line = space.Line(2.0);
    const Ramp hide = MakeRamp(c.v.body), band = MakeRamp(Shade(Hex(c.v.body), 0.72));
    const Ramp plate = MakeRamp(Mix(Hex(c.v.body), Hex(0x5a4a40), 0.55));
    const uint64_t seed = SeedOf("burrower", c.v.body);

    Mound(cr, line, seed, false);

    // The body: rings from the hole up to the head, each over the one below.
    const Pt base { -10, -4 };
    constexpr int kRings = 11;
    Pt last = base;
    for (int i = 0; i <= kRings; ++i) {
        const double t = double(i) / kRings;
        const Pt at = Bezier(base, p.bend, p.head, t * 0.9);
        const double r = 24 - 6 * t;
        if (c.v.detail >= 1 && i > 0 && i < kRings) {
            // A ridge of horn plates down its back.
            const Pt d = at - last;
            const double len = std::max(1e-3, std::hypot(d.x, d.y));
            const Pt back { d.y / len, -d.x / len };
            const Pt b = at + back * (r * 0.8);
            const std::array<Pt, 3> spike = { { b + d * (0.5 / len * r * 0.5), b - d * (0.5 / len * r * 0.5),
                b + back * (7 + 3 * (1 - t)) - d * (0.3 / len * 6) } };
            Polygon(cr, spike, plate, line);
        }
        EllipsePath(cr, at, r, r * 0.92);
        PaintShaded(cr, i % 2 == 0 ? hide : band, line, at, r);
        last = at;
    }

    // The head faces along the body's last stretch.
    const Pt neck = Bezier(base, p.bend, p.head, 0.9);
    const Pt d = p.head - neck;
    // The maw looks ahead of it rather than straight along the body: it watches its prey.
    const double ang = 0.55 * std::atan2(-d.y, d.x) / kDegree; // 0 forward, 90 up
    const double hr = 21;
    Ellipse(cr, p.head, hr, hr * 0.92, -ang, hide, line);
    // Eyes, three on the lit side of the brow.
    for (int i = 0; i < 3; ++i) {
        const Pt e = p.head + Heading(ang + 70 + i * 22, hr * 0.62);
        CreatureEye(cr, e, 2.6 - i * 0.4, p.mood, Hex(0xe0c030));
    }
    // The maw: a round mouth at the front ringed with teeth, wider as it gapes.
    const Pt maw = p.head + Heading(ang, hr * 0.55);
    const double mr = 6 + 10 * p.gape;
    EllipsePath(cr, maw, mr * 0.55, mr, -ang);
    PaintFlat(cr, Hex(0x4a1420), hide.outline, line);
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 360.0 / teeth;
        // Points of the ellipse round the maw, turned with the head.
        const Pt rim = maw + Turned(Pt { std::cos(a * kDegree) * mr * 0.55, std::sin(a * kDegree) * mr }, {}, ang);
        const Pt in = Lerp(rim, maw, 0.45 + 0.2 * (1 - p.gape));
        const Pt side = Turned(Pt { -std::sin(a * kDegree) * mr * 0.12, std::cos(a * kDegree) * mr * 0.25 }, {}, ang);
        const std::array<Pt, 3> tooth = { { rim + side, rim - side, in } };
        PolygonPath(cr, tooth);
        PaintFlat(cr, Hex(c.v.accent), Hex(0x3a2a30), space.Line(1.0));
    }

    Mound(cr, line, seed, true);
}

} // namespace art
