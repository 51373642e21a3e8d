// The turret: a rooted bulb of a plant with a toothed flower for a mouth. It cannot walk; it
// gathers itself, rears back and drives its roots into the ground, and a root bursts up under
// its prey (the root sheets draw that root in the plant's own bark).
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/creature_space.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {
namespace {

    // Its round is one long row: it gathers over four cells, strikes on the eighth (the frame
    // the root is sent) and settles back over the last five.
    constexpr int kGatherFrom = 3, kStrikeStep = 7, kRoundSteps = 13;

    struct TurretPose {
        double lean = 0; // the bulb's lean forward (units)
        double rise = 0; // the stem drawn up
        double squash = 1; // the bulb's height over its rest height
        double leaves = 0; // 0 resting on the ground .. 1 raised high
        double maw = 0.3; // 0 shut .. 1 wide
        double plunge = 0; // 1: roots driven into the ground, earth flying
        Mood mood = Mood::Calm;
    };

    TurretPose PoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        if (c.act != Act::Attack) {
            constexpr std::array<double, 3> sway = { -2.5, 0, 2.5 };
            TurretPose p;
            p.lean = sway[size_t(s % 3)];
            p.maw = s % 3 == 1 ? 0.4 : 0.25;
            p.squash = s % 3 == 1 ? 1.03 : 1.0;
            if (c.act == Act::Hurt)
                p = { -6, 0, 0.9, 0.6, 0.6, 0, Mood::Hurt };
            return p;
        }
        if (s < kGatherFrom) {
            constexpr std::array<double, 3> sway = { -2.5, 0, 2.5 };
            return { sway[size_t(s)], 0, 1, 0.1 * s, 0.25, 0, Mood::Angry };
        }
        if (s < kStrikeStep) {
            // Gathering: up and back, leaves raised, mouth clamped shut.
            const double g = double(s - kGatherFrom + 1) / (kStrikeStep - kGatherFrom);
            return { -8 * g, 9 * g, 1 + 0.12 * g, 0.3 + 0.7 * g, 0.25 * (1 - g), 0, Mood::Angry };
        }
        if (s == kStrikeStep)
            return { 9, -4, 0.84, 0.9, 1, 1, Mood::Angry };
        // Settling back to rest.
        const double r = double(s - kStrikeStep) / (kRoundSteps - 1 - kStrikeStep);
        const double k = 1 - r;
        return { 9 * k, -4 * k, 1 - 0.16 * k, 0.9 * k, 0.3 + 0.7 * k * k, k > 0.7 ? 0.5 : 0, Mood::Angry };
    }

    void Leaf(cairo_t* cr, Pt base, double deg, double len, const Ramp& ramp, double line, bool spiked)
    {
        const Pt tip = base + Heading(deg, len);
        const Pt mid = Lerp(base, tip, 0.45);
        const Pt n = Heading(deg + 90, len * 0.22);
        const std::array<Pt, 4> blade = { { base, mid + n, tip, mid - n } };
        if (spiked) {
            for (double t : { 0.35, 0.6, 0.82 }) {
                const Pt e = Lerp(base, tip, t) + n * (1.05 - t);
                const std::array<Pt, 3> spike = { { e + Heading(deg, 2.5), e - Heading(deg, 2.5), e + n * 0.35 } };
                Polygon(cr, spike, ramp, line);
            }
        }
        Polygon(cr, blade, ramp, line, true);
        SetColour(cr, ramp.dark);
        cairo_set_line_width(cr, line * 0.7);
        cairo_move_to(cr, base.x, base.y);
        cairo_line_to(cr, Lerp(base, tip, 0.85).x, Lerp(base, tip, 0.85).y);
        cairo_stroke(cr);
    }

} // namespace

void DrawTurret(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const TurretPose p = PoseOf(c);
    const CreatureSpace space(cr, c.w / 2, c.ground(), c.v.scale);
    const double line = space.Line(2.0);
    const Ramp skin = MakeRamp(c.v.body), leaf = MakeRamp(Shade(Mix(Hex(c.v.body), Hex(0x3a8a30), 0.5), 0.9));
    const Ramp bark = MakeRamp(Mix(Hex(0x6a4a30), Hex(c.v.body), 0.25));
    const Ramp petal = MakeRamp(c.v.accent);
    const bool strong = c.v.detail >= 2;

    // Roots splayed over the ground; in the strike they stab down into it.
    for (int i = 0; i < 4; ++i) {
        const double side = i < 2 ? -1 : 1;
        const double reach = 14 + (i % 2) * 8;
        const Pt a { side * 4, -4 };
        const Pt b = p.plunge > 0 ? Pt { side * (reach - 4), 3 } : Pt { side * reach, -1.5 };
        Capsule(cr, a, b, 3.2, 1.2, i % 2 == 0 ? Dimmed(bark) : bark, line);
    }
    if (p.plunge > 0) {
        // Earth thrown up where the roots went in.
        const Ramp earth = MakeRamp(0x6a4a30);
        for (int i = 0; i < 6; ++i) {
            const double side = i % 2 == 0 ? -1 : 1;
            const Pt at { side * (10 + i * 3.0), -4 - (i % 3) * 5 * p.plunge };
            EllipsePath(cr, at, 2.6, 2.0);
            PaintShaded(cr, earth, line * 0.7, at, 2.6);
        }
    }

    // Leaves: the far pair behind the stem, the near pair in front of it.
    const double lift = p.leaves;
    Leaf(cr, { -3, -6 }, 160 - 55 * lift, 26, Dimmed(leaf), line, strong);
    Leaf(cr, { 3, -6 }, 22 + 50 * lift, 24, Dimmed(leaf), line, strong);

    // The stem, and the bulb on it.
    const double stem_top = -22 - p.rise;
    const Pt bulb { p.lean, stem_top - 14 * p.squash };
    Capsule(cr, { 0, -3 }, { p.lean * 0.6, stem_top }, 7, 5.5, leaf, line);
    const double rx = 18, ry = 17 * p.squash;
    if (strong) {
        // Thorns along the crown of the bulb.
        for (int i = -2; i <= 2; ++i) {
            const Pt b = bulb + Heading(90 + i * 28, ry * 0.9);
            const std::array<Pt, 3> t
                = { { b + Heading(i * 28, 3), b - Heading(i * 28, 3), b + Heading(90 + i * 28, 8) } };
            Polygon(cr, t, MakeRamp(0xe8d8b8), line);
        }
    }
    Ellipse(cr, bulb, rx, ry, 0, skin, line);
    // Veins down the bulb.
    cairo_save(cr);
    EllipsePath(cr, bulb, rx, ry);
    cairo_clip(cr);
    SetColour(cr, skin.dark, 0.8);
    cairo_set_line_width(cr, space.Line(1.2));
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, bulb.x + i * 7 - 4, bulb.y - ry);
        cairo_curve_to(cr, bulb.x + i * 9 - 6, bulb.y - ry * 0.3, bulb.x + i * 9 - 6, bulb.y + ry * 0.3,
            bulb.x + i * 6 - 4, bulb.y + ry);
    }
    cairo_stroke(cr);
    cairo_restore(cr);

    // The mouth: a flower of petals round a toothed maw, facing forward.
    const Pt maw = bulb + Pt { rx * 0.72, ry * 0.08 };
    const double open = 0.25 + 0.75 * p.maw;
    for (int i = 0; i < 6; ++i) {
        // Petals fan round the maw, spreading wider as it opens.
        const double a = -95 + i * (38 + 4 * open);
        const double len = (10 + 4 * open) * (i % 2 == 0 ? 1 : 0.85);
        Ellipse(cr, maw + Pt { 2, 0 } + Heading(a, len * 0.55), len * 0.55, 3.6 + open, -a,
            i % 2 == 0 ? petal : Dimmed(petal, 0.85), line);
    }
    EllipsePath(cr, maw + Pt { 2, 0 }, 3 + 3.5 * open, 2 + 6.5 * open);
    PaintFlat(cr, Hex(strong ? 0x5a1010 : 0x4a1828), skin.outline, line);
    if (strong) {
        EllipsePath(cr, maw + Pt { 2.5, 0 }, 1.5 + 2 * open, 1 + 4 * open);
        SetColour(cr, Hex(c.v.accent));
        cairo_fill(cr);
    }
    Teeth(cr, maw + Pt { -1, -2 - 6 * open }, maw + Pt { 6 + 2 * open, -2 - 5 * open }, 3, 2 + 2 * open);
    // One eye over the mouth, on the lit side.
    CreatureEye(cr, bulb + Pt { rx * 0.2, -ry * 0.42 }, 4.2, p.mood, Hex(strong ? c.v.accent : 0x60302a));
    Gloss(cr, bulb + Pt { -rx * 0.45, -ry * 0.5 }, rx * 0.25, ry * 0.16, 0.5);

    // The near leaves last.
    Leaf(cr, { -2, -4 }, 175 - 60 * lift, 30, leaf, line, strong);
    Leaf(cr, { 2, -4 }, 8 + 55 * lift, 28, leaf, line, strong);
}

} // namespace art
