// The jumper: a squat, wide-mouthed frog that sits puffing its throat, springs in long leaps
// and lashes its tongue out as far as its blow reaches.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/creature_space.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {
namespace {

    // How far ahead of its middle the tongue's blow lands, in pixels of the field.
    constexpr double kTongueReach = 50;

    struct FrogPose {
        double lift = 0, tilt = 12, squash = 1, shift = 0;
        Pt hind_foot { 2, 0 }; // the near hind foot, from the hip's ground point
        Pt fore_foot { 15, 0 }; // the near fore foot, in body units from the origin
        double sac = 0.3; // the throat sac puffed, 0..1
        double mouth = 0; // 0 shut .. 1 agape
        double tongue = 0; // 0 in .. 1 at full reach
        Mood mood = Mood::Calm;
    };

    FrogPose PoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        FrogPose p;
        switch (c.act) {
        case Act::Idle: {
            constexpr std::array<double, 3> sac = { 0.25, 1.0, 0.55 };
            p.sac = sac[size_t(s % 3)];
            p.squash = 1.0 - 0.03 * p.sac;
            return p;
        }
        case Act::Move:
        case Act::Brace:
            if (s % 3 == 0) { // crouched to spring
                p = { -2, 4, 0.86, -2, { 0, 0 }, { 17, 0 }, 0.1, 0, 0, Mood::Angry };
            } else if (s % 3 == 1) { // stretched out in the air
                p = { 30, 26, 1.1, 4, { -26, -12 }, { 22, -22 }, 0, 0.1, 0, Mood::Calm };
            } else { // landing on the fore feet
                p = { 5, -8, 0.95, 2, { -10, -6 }, { 20, 0 }, 0.1, 0, 0, Mood::Calm };
            }
            return p;
        case Act::Attack:
            if (s == 0) // drawn back, cheeks full
                return { 0, 18, 0.92, -4, { 0, 0 }, { 13, 0 }, 0.9, 0, 0, Mood::Angry };
            if (s == 1)
                return { 2, 2, 1.02, 4, { -4, 0 }, { 19, 0 }, 0, 0.8, 0.55, Mood::Angry };
            return { 3, -2, 1.04, 6, { -6, 0 }, { 21, 0 }, 0, 1, 1, Mood::Angry };
        case Act::Hurt:
            return { 3, 22, 0.9, -5, { 6, 0 }, { 10, -4 }, 0, 0.5, 0, Mood::Hurt };
        }
        return p;
    }

    void WebbedFoot(cairo_t* cr, Pt heel, double dir, const Ramp& ramp, double line)
    {
        for (const double spread : { -22.0, 0.0, 22.0 }) {
            const Pt toe = heel + Heading(dir + spread, 7);
            Capsule(cr, heel, toe, 1.8, 1.5, ramp, line);
        }
    }

} // namespace

void DrawJumper(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const double u = c.v.scale;
    const FrogPose p = PoseOf(c);
    const CreatureSpace space(cr, c.w / 2 - 2 * u, c.ground(), u);
    const double line = space.Line(2.0);
    const Ramp skin = MakeRamp(c.v.body), far = Dimmed(skin);
    const Ramp belly = MakeRamp(Mix(Hex(c.v.body), Hex(0xf0ecc0), 0.6));
    const bool strong = c.v.detail >= 2;

    const Pt centre { p.shift, -15 * p.squash - p.lift };
    auto body = [&](Pt local) { return Turned(centre + Pt { local.x, local.y * p.squash }, centre, p.tilt); };
    const Pt hip = body({ -10, 4 });

    // The far legs peek out behind.
    const Pt far_knee = hip + Pt { 8, -4 };
    Capsule(cr, hip + Pt { 2, -2 }, far_knee, 6, 4, far, line);
    const Pt far_heel = Pt { hip.x + p.hind_foot.x + 6, p.hind_foot.y - p.lift * 0.1 };
    Capsule(cr, far_knee, far_heel, 4, 2.5, far, line);
    WebbedFoot(cr, far_heel, p.hind_foot.x < -10 ? 190 : 0, far, line);
    const Pt far_fore = Pt { p.shift + p.fore_foot.x - 5, p.fore_foot.y - p.lift * 0.3 };
    Capsule(cr, body({ 8, 6 }), far_fore, 3.5, 2.5, far, line);

    // The tongue comes out from under the jaw, over everything behind the head.
    const Pt mouth = body({ 20, -2 });
    if (p.tongue > 0) {
        const double tip_x = std::max(kTongueReach / u * p.tongue, mouth.x + 8);
        const Pt tip { tip_x, mouth.y + 2 - 4 * p.tongue };
        const Ramp tongue = MakeRamp(0xe06a80);
        Capsule(cr, mouth + Pt { -3, 2 }, tip, 3, 2.4, tongue, line);
        EllipsePath(cr, tip, 5, 4.2);
        PaintShaded(cr, tongue, line, tip, 5);
    }

    // Body and head as one mass, belly lighter, with the throat sac under the jaw.
    EllipsePath(cr, body({ -4, 0 }), 17, 13);
    EllipsePath(cr, body({ 10, -6 }), 13, 9.5);
    PaintSilhouette(cr, skin, line, body({ 0, -4 }), 18);
    cairo_save(cr);
    EllipsePath(cr, body({ -4, 0 }), 17, 13);
    EllipsePath(cr, body({ 10, -6 }), 13, 9.5);
    cairo_clip(cr);
    EllipsePath(cr, body({ 4, 11 }), 17, 8);
    SetColour(cr, belly.mid);
    cairo_fill(cr);
    if (c.v.detail >= 1) {
        // Warts and dark blotches on the back.
        Rng rng(SeedOf("frog", c.v.body));
        for (int i = 0; i < 7; ++i) {
            const Pt at = body({ rng.Uniform(-18, 10), rng.Uniform(-12, 0) });
            const double r = rng.Uniform(1.6, 3.2);
            EllipsePath(cr, at, r * 1.2, r);
            SetColour(cr, strong && i % 3 == 0 ? Hex(c.v.accent) : skin.dark);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    if (p.sac > 0.05) {
        const Pt sac = body({ 13, 5 });
        Ellipse(cr, sac, 5 + 4 * p.sac, 3 + 4.5 * p.sac, 0, belly, line);
    }

    // The open mouth: the jaw drops and shows the dark inside.
    if (p.mouth > 0) {
        const std::array<Pt, 3> inside
            = { { body({ 6, -3 }), mouth + Pt { 4, -2 }, mouth + Pt { 3, 3 + 6 * p.mouth } } };
        Polygon(cr, inside, MakeRamp(0x5a1a2a), line);
    } else {
        SetColour(cr, skin.outline);
        cairo_set_line_width(cr, line);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const Pt a = body({ 4, -2 }), b = body({ 22, -5 });
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, a.x + 6, a.y + 2, b.x - 6, b.y + 2, b.x, b.y);
        cairo_stroke(cr);
    }

    // The near hind leg: a big folded thigh, the shin and a webbed foot.
    const Pt heel { hip.x + p.hind_foot.x, p.hind_foot.y - p.lift * 0.1 };
    const bool flung = p.hind_foot.x < -10;
    const Pt knee = flung ? Lerp(hip, heel, 0.5) + Pt { 0, -4 } : hip + Pt { 11, -2 };
    Ellipse(cr, Lerp(hip, knee, 0.5), 11, 7.5, flung ? 25 : -15, skin, line);
    Capsule(cr, knee, heel, 4.5, 3, skin, line);
    WebbedFoot(cr, heel, flung ? 190 : 0, skin, line);
    // The near fore leg.
    const Pt fore = Pt { p.shift + p.fore_foot.x, p.fore_foot.y - p.lift * 0.3 };
    Capsule(cr, body({ 10, 6 }), fore, 3.8, 2.8, skin, line);
    WebbedFoot(cr, fore, 5, skin, line);

    // Eyes high on the head, and on the giant a horned brow.
    const Pt eye = body({ 10, -15 });
    EllipsePath(cr, body({ 4, -14 }), 5, 5);
    PaintShaded(cr, far, line, body({ 4, -14 }), 5);
    EllipsePath(cr, eye, 6, 6);
    PaintShaded(cr, skin, line, eye, 6);
    if (strong) {
        // A bony brow over the eye, studded with short spikes.
        for (int i = 0; i < 3; ++i) {
            const Pt b = eye + Pt { -7.0 + i * 4.5, -4.5 + std::abs(i - 1) * 1.5 };
            const std::array<Pt, 3> spike = { { b + Pt { -2.6, 1 }, b + Pt { 2.6, 1 }, b + Pt { -1.5, -6.0 + i } } };
            Polygon(cr, spike, MakeRamp(c.v.accent), line);
        }
    }
    CreatureEye(cr, eye + Pt { 1, -1 }, 3.6, p.mood, Hex(strong ? 0xe03020 : 0xd0a020));
}

} // namespace art
