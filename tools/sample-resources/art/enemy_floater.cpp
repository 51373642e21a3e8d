// The floater: a one-eyed jelly that hangs in the air on its pulsing bell and darts at its prey
// with its stinging tentacles thrust out in front like a lance.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;

    Pt Dir(double deg, double len) { return { std::cos(deg * kDeg) * len, -std::sin(deg * kDeg) * len }; }

    // A tentacle from root along `deg` (0 forward, -90 straight down), waving by `wave` pixels,
    // tapering from width w to a point: one smooth outlined shape.
    void Tentacle(cairo_t* cr, Pt root, double deg, double len, double wave, double phase, double w, const Ramp& ramp,
        double outline)
    {
        constexpr int kSteps = 8;
        const Pt along = Dir(deg, 1), across { -along.y, along.x };
        auto centre
            = [&](double t) { return root + along * (len * t) + across * (wave * t * std::sin(phase + t * 3.6)); };
        auto half = [&](double t) { return w * (1.0 - 0.9 * t); };
        // Down one side, the tip, back up the other.
        std::array<Pt, 2 * kSteps + 3> ring {};
        for (int i = 0; i <= kSteps; ++i) {
            const double t = double(i) / kSteps;
            ring[size_t(i)] = centre(t) + across * half(t);
            ring[size_t(2 * kSteps + 2 - i)] = centre(t) - across * half(t);
        }
        ring[size_t(kSteps + 1)] = centre(1.0) + along * (len * 0.04);
        PolygonPath(cr, ring, true);
        PaintShaded(cr, ramp, outline, root + along * (len * 0.5), len * 0.5);
    }

    struct FloaterPose {
        double squash = 1; // the bell: below 1 contracted (the pulse that drives it), above 1 open
        double lean = 0; // the bell's tilt, + leaning forward
        double reach = -90; // the tentacles' direction: -90 hanging, 0 thrust forward
        double wave = 5, phase = 0;
        double lift = 0;
        Mood mood = Mood::Calm;
    };

    FloaterPose FloaterPoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        switch (c.act) {
        case Act::Attack: {
            // Gathered in, then darting with the lance out, then the tentacles flaring.
            constexpr std::array<FloaterPose, 3> dart = { {
                { 0.82, -14, -130, 3, 0.5, 4, Mood::Angry },
                { 1.12, 28, -12, 1.5, 1.0, 0, Mood::Angry },
                { 1.0, 20, -30, 7, 2.2, 2, Mood::Angry },
            } };
            return dart[size_t(s % 3)];
        }
        case Act::Brace:
            return { 0.86, -8, -115, 4, 1.2, 3, Mood::Angry };
        case Act::Hurt:
            return { 0.78, -26, -150, 8, 3.0, 2, Mood::Hurt };
        case Act::Idle:
        case Act::Move:
            break;
        }
        constexpr std::array<FloaterPose, 3> pulse = { {
            { 1.0, 0, -96, 5, 0.0, 0 },
            { 0.86, 2, -92, 6, 1.6, 3 },
            { 1.08, -2, -86, 5, 3.2, 1 },
        } };
        return pulse[size_t(s % 3)];
    }

} // namespace

void DrawFloater(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const double u = c.v.scale;
    const FloaterPose p = FloaterPoseOf(c);
    const Ramp bell = MakeRamp(c.v.body), frill = MakeRamp(c.v.accent);
    const double R = 22 * u;
    const double rx = R / std::sqrt(p.squash), ry = R * 0.8 * p.squash;
    // The hover point: the tentacles' tips reach down to the ground line at rest.
    const Pt B { c.w / 2 - 4, c.ground() - 60 * u - p.lift };

    cairo_save(cr);
    cairo_translate(cr, B.x, B.y);
    cairo_rotate(cr, p.lean * kDeg);
    // Long stinging tentacles behind, the short frilled arms in front.
    // Thrust out in front, the lance reaches just past where the dart's sting lands.
    const double len = (p.reach > -60 ? 40 : 52) * u;
    for (int i = 0; i < 4; ++i) {
        const Pt root { (-12 + 8 * i) * u, ry * 0.15 };
        const double spread = p.reach > -60 ? (i - 1.5) * 4 : (i - 1.5) * 9;
        Tentacle(cr, root, p.reach + p.lean + spread, len * (0.85 + 0.05 * i), p.wave * u, p.phase + i * 1.3, 3.0 * u,
            Dimmed(frill, 0.72), 1.3);
    }
    // The bell: a dome with a scalloped rim.
    cairo_new_path(cr);
    cairo_move_to(cr, -rx, ry * 0.2);
    cairo_curve_to(cr, -rx * 1.05, -ry * 0.9, -rx * 0.45, -ry * 1.15, 0, -ry * 1.15);
    cairo_curve_to(cr, rx * 0.55, -ry * 1.15, rx * 1.05, -ry * 0.9, rx, ry * 0.2);
    constexpr int kScallops = 5;
    for (int i = 0; i < kScallops; ++i) {
        const double x0 = rx - 2 * rx * i / kScallops, x1 = rx - 2 * rx * (i + 1) / kScallops;
        cairo_curve_to(cr, x0, ry * 0.45, x1, ry * 0.45, x1, ry * 0.2);
    }
    cairo_close_path(cr);
    PaintShaded(cr, bell, 2.0, { 0, -ry * 0.4 }, R);
    // Light glows through the top of the bell, and a soft band of spots runs round it.
    SoftGlow(cr, { -rx * 0.1, -ry * 0.5 }, R * 0.6, frill.light, 0.5);
    for (int i = 0; i < 4; ++i) {
        EllipsePath(cr, { -rx * 0.7 + i * rx * 0.45, -ry * 0.05 + std::abs(i - 1.5) * -ry * 0.12 }, 2.2 * u, 1.6 * u);
        SetColour(cr, frill.light, 0.9);
        cairo_fill(cr);
    }
    Gloss(cr, { -rx * 0.45, -ry * 0.72 }, rx * 0.3, ry * 0.18, 0.8);
    // The one eye looks out of the bell's front.
    CreatureEye(cr, { rx * 0.42, -ry * 0.38 }, 6 * u, p.mood, Hex(0xd03050));
    // The frilled mouth-arms, short, in front of the tentacles.
    for (int i = 0; i < 3; ++i) {
        const Pt root { (-6 + 6 * i) * u, ry * 0.3 };
        Tentacle(cr, root, p.reach + p.lean + (i - 1) * 6, 20 * u, 3 * u, p.phase + i, 3.4 * u, frill, 1.4);
    }
    cairo_restore(cr);
}

} // namespace art
