// The shooter: a hooded goblin conjurer who keeps his distance and casts bolts from the crystal
// of his staff; and the bolt itself, a shot that flies level across the field.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/enemy_designs.h"
#include "tools/sample-resources/art/enemy_figures.h"

namespace art {
namespace {

    // Shared by the shaft and both prongs of the claw, so the whole staff always takes one colour.
    const Ramp kStaff = MakeRamp(0x6a4a2a);

    // A deep hood over the head, in the head's frame: its opening dark, two eyes glowing in it.
    void Hood(cairo_t* cr, const Look& look, const Variant& v, Mood mood)
    {
        // Every hood point is a multiple of the head radius, so the hood keeps its shape at any
        // head size; the opening, eyes and nose sit at positive x, the face side.
        const double r = look.head_r;
        const Ramp cloth = MakeRamp(v.body);
        const std::array<Pt, 7> hood = { { { r * 1.05, r * 0.9 }, { r * 1.2, -r * 0.5 }, { r * 0.2, -r * 1.35 },
            { -r * 1.1, -r * 1.1 }, { -r * 1.9, -r * 0.2 }, { -r * 1.3, r * 0.6 }, { -r * 0.6, r * 1.15 } } };
        // The hood goes down first so the dark opening, the eyes and the nose are painted over it.
        Polygon(cr, hood, cloth, 2.0, true);
        const std::array<Pt, 5> opening = { { { r * 1.05, r * 0.85 }, { r * 1.08, -r * 0.4 }, { r * 0.45, -r * 0.75 },
            { r * 0.05, r * 0.0 }, { r * 0.3, r * 0.95 } } };
        PolygonPath(cr, opening, true);
        PaintFlat(cr, Hex(0x18121e), cloth.outline, 1.2);
        const Rgb glow = Hex(v.accent);
        // The loop body runs once per eye.
        for (const Pt e : { Pt { r * 0.78, -r * 0.12 }, Pt { r * 0.42, -r * 0.08 } }) {
            // Hurt eyes become short horizontal strokes 0.28 of the radius long (about 3.4 units
            // for a radius of 12), and `continue` skips the glow and pupil.
            if (mood == Mood::Hurt) {
                SetColour(cr, glow);
                cairo_set_line_width(cr, 1.6);
                cairo_move_to(cr, e.x - r * 0.14, e.y);
                cairo_line_to(cr, e.x + r * 0.14, e.y);
                cairo_stroke(cr);
                continue;
            }
            SoftGlow(cr, e, r * 0.32, glow, 0.9);
            // Angry flattens each eye from 0.13r to 0.08r tall while its width stays 0.1r, giving
            // a squint.
            EllipsePath(cr, e, r * 0.1, mood == Mood::Angry ? r * 0.08 : r * 0.13);
            SetColour(cr, Shade(glow, 1.6));
            cairo_fill(cr);
        }
        // A long goblin nose pokes out of the shadow.
        const std::array<Pt, 3> nose = { { { r * 0.85, r * 0.15 }, { r * 1.5, r * 0.5 }, { r * 0.85, r * 0.5 } } };
        // Drawn after the opening, so the nose lies over its edge.
        Polygon(cr, nose, look.skin, 1.4, true);
    }

    // Held along +y: a crooked staff with a crystal in a claw at the front end, lit by `power`.
    void Staff(cairo_t* cr, double u, const Variant& v, double power)
    {
        // The shaft runs from -34u to the front end at 20u; the claw and gem are all placed
        // relative to `front`.
        const double front = 20 * u;
        Capsule(cr, { 0, -34 * u }, { 0, front }, 1.9 * u, 2.3 * u, kStaff, 1.4);
        // The two prongs are mirror images, with `side` flipping x.
        for (double side : { -1.0, 1.0 }) {
            const std::array<Pt, 3> claw = { { { side * 1.5 * u, front - 1 * u }, { side * 5.5 * u, front + 5 * u },
                { side * 2.5 * u, front + 9 * u } } };
            Polygon(cr, claw, kStaff, 1.2);
        }
        // The gem sits 7u past the front end, between the prongs.
        const Pt gem { 0, front + 7 * u };
        // At power 0 the outer glow is skipped; otherwise its radius grows from 8u toward 18u and
        // its alpha from 0.5 toward 0.9 as power reaches 1.
        if (power > 0)
            SoftGlow(cr, gem, (8 + 10 * power) * u, Hex(v.accent), 0.5 + 0.4 * power);
        const std::array<Pt, 4> crystal
            = { { gem + Pt { 0, -6 * u }, gem + Pt { 4 * u, 0 }, gem + Pt { 0, 6 * u }, gem + Pt { -4 * u, 0 } } };
        Polygon(cr, crystal, MakeRamp(v.accent), 1.3);
        // Only powers above 0.5 get the white core: in the poses below, the three cast frames
        // (1.0, 0.8, 0.6) do, while idle (0.15 to 0.35) and hurt (0) do not.
        if (power > 0.5)
            SoftGlow(cr, gem, 5 * u, Hex(0xffffff), 0.9);
    }

    // DrawConjurer uses all three fields: the pose for the body, `staff` to aim the held item,
    // `power` to light the crystal.
    struct CasterPose {
        Pose pose;
        double staff; // where the staff points on screen (FromDown degrees)
        double power; // how bright the crystal burns
    };

    CasterPose CasterPoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        switch (c.act) {
        // Attack and Brace share one three-frame cast; longer rows wrap through it with s % 3.
        case Act::Attack:
        case Act::Brace: {
            // Pointing at the target (the bolt leaves from here), the staff raised high as the
            // power gathers, swept forward to loose it.
            const std::array<CasterPose, 3> cast = { {
                { { .x = -8,
                      .lean = 8,
                      .head = -4,
                      .arm_front = 66,
                      .elbow_front = 22,
                      .arm_back = 30,
                      .elbow_back = 50,
                      .leg_front = 22,
                      .knee_front = 10,
                      .leg_back = -18,
                      .knee_back = 8 },
                    100, 1.0 },
                { { .x = -6,
                      .lean = -8,
                      .head = -10,
                      .arm_front = 128,
                      .elbow_front = 10,
                      .arm_back = 60,
                      .elbow_back = 40,
                      .leg_front = 12,
                      .knee_front = 6,
                      .leg_back = -14,
                      .knee_back = 10 },
                    150, 0.8 },
                { { .x = 1,
                      .lean = 14,
                      .head = -2,
                      .arm_front = 110,
                      .elbow_front = 6,
                      .arm_back = 20,
                      .elbow_back = 40,
                      .leg_front = 26,
                      .knee_front = 14,
                      .leg_back = -20,
                      .knee_back = 10 },
                    128, 0.6 },
            } };
            // For example step 4 gives frame 1: staff at 150, power 0.8.
            return cast[size_t(s % 3)];
        }
        // One pose for every hurt step, the staff flung to 220 and the crystal dark at power 0.
        case Act::Hurt:
            return { { .x = -4,
                         .lean = -20,
                         .head = -18,
                         .arm_front = -30,
                         .elbow_front = 30,
                         .arm_back = -50,
                         .elbow_back = 30,
                         .leg_front = 18,
                         .knee_front = 8,
                         .leg_back = -12,
                         .knee_back = 12 },
                220, 0 };
        // Idle and Move leave the switch and share the walking pose below.
        case Act::Idle:
        case Act::Move:
            break;
        }
        // Shuffling under the robe, leaning on the staff.
        constexpr std::array<std::array<double, 4>, 3> legs = { {
            { 16, 6, -14, 16 },
            { 2, 8, -2, 30 },
            { -12, 16, 16, 6 },
        } };
        const auto& l = legs[size_t(s % 3)];
        // Breath is +1 only on the middle frame, and the crystal brightens 0.15, 0.25, 0.35 across
        // the three steps.
        return { { .lean = 10,
                     .head = -6,
                     .arm_front = 34,
                     .elbow_front = 50,
                     .arm_back = -6,
                     .elbow_back = 40,
                     .leg_front = l[0],
                     .knee_front = l[1],
                     .leg_back = l[2],
                     .knee_back = l[3],
                     .breath = s % 3 == 1 ? 1.0 : -1.0 },
            172, 0.15 + 0.1 * (s % 3) };
    }

} // namespace

// The body sizes are set in unscaled units and scaled once by Resized; the staff callback captures
// `u` itself because Staff scales its own geometry.
void DrawConjurer(const CreatureCell& c)
{
    const double u = c.v.scale;
    const Ramp skin = MakeRamp(0x8aa060);
    Look look;
    look.head_r = 12;
    look.neck = 1;
    look.torso = 21;
    look.chest_w = 10.5;
    look.waist_w = 10;
    look.upper_arm = 13;
    look.forearm = 12;
    look.arm_w = 4.2;
    look.hand_r = 3.8;
    look.thigh = 13;
    look.shin = 13;
    look.leg_w = 4.6;
    look.foot = 9;
    look.robe = true;
    look.skin = skin;
    look.top = MakeRamp(c.v.body);
    look.sleeve = MakeRamp(c.v.body);
    look.bottom = MakeRamp(0x3a3040);
    look.boots = Dimmed(skin, 0.8);
    look.belt = MakeRamp(0xc8a040);
    look = Resized(look, u);
    CasterPose cp = CasterPoseOf(c);
    // The pose is turned toward the staff direction before any drawing uses it.
    AimItem(cp.pose, cp.staff);
    // Hurt takes precedence over Attack; Brace, Idle and Move all get the calm look.
    const Mood mood = c.act == Act::Hurt ? Mood::Hurt : c.act == Act::Attack ? Mood::Angry : Mood::Calm;
    // The variant and power are captured by value, so the callbacks below hold their own copies
    // rather than referring back to the cell.
    const Variant v = c.v;
    const double power = cp.power;
    look.headgear = [v, mood](cairo_t* cr, const Look& l, const Pose&) { Hood(cr, l, v, mood); };
    look.item_front = [u, v, power](cairo_t* cr, const Look&, const Pose&) { Staff(cr, u, v, power); };
    // A sash of charms across the robe.
    look.torso_detail = [v](cairo_t* cr, const Look& l, const Pose&) {
        const double t = l.torso;
        Capsule(cr, { -l.chest_w * 0.8, -t * 0.9 }, { l.waist_w * 0.8, -8 }, 1.8, 1.8, MakeRamp(0x7a3028), 1.2);
        for (int i = 0; i < 3; ++i) {
            // The three charms sit at 25%, 50% and 75% along the sash; only the middle one takes
            // the accent colour.
            const Pt at = Lerp({ -l.chest_w * 0.8, -t * 0.9 }, { l.waist_w * 0.8, -8 }, 0.25 + 0.25 * i);
            EllipsePath(cr, at + Pt { 0, 2.5 }, 1.8, 2.2);
            PaintFlat(cr, i == 1 ? Hex(v.accent) : Hex(0xe8dcc0), Hex(0x2a2020), 1.0);
        }
    };
    // The figure stands 6 units left of the cell's centre, feet on the ground line.
    DrawFigure(c.cr, look, cp.pose, c.w / 2 - 6, c.ground());
}

// The bolt flies level, facing right: a bright core with a tail of sparks streaming behind; the
// two cells flicker between each other.
void DrawBolt(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const double u = c.v.scale;
    const int s = c.role.step;
    const Rgb glow = Hex(c.v.body);
    // The core sits 14u right of the cell centre and 14u above the ground, so the tail has room to
    // stream left.
    const Pt core { c.w / 2 + 14 * u, c.ground() - 14 * u };
    // The tail: a tapering streak made of overlapping glows.
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        const Pt at = core + Pt { -t * 44 * u, std::sin(t * 5 + s * 1.7) * 2.5 * u };
        SoftGlow(cr, at, (13 - 8 * t) * u, glow, 0.95 - 0.35 * t);
    }
    // A streak tapering from 12u tall at the core to 2u tall 40u behind it.
    const std::array<Pt, 4> streak = { { core + Pt { 0, -6 * u }, core + Pt { -40 * u, -1 * u },
        core + Pt { -40 * u, 1 * u }, core + Pt { 0, 6 * u } } };
    PolygonPath(cr, streak, true);
    SetColour(cr, Shade(glow, 1.4));
    cairo_fill(cr);
    // Seeded by the step alone, so each cell scatters its sparks the same way on every render
    // while the two cells differ.
    Rng rng(SeedOf("bolt", uint64_t(s)));
    for (int i = 0; i < 6; ++i) {
        // Sparks fall 6u to 42u behind the core and within 9u above or below; each star is twice
        // as tall as it is wide.
        const Pt spark = core + Pt { -rng.Uniform(6, 42) * u, rng.Uniform(-9, 9) * u };
        const double r = rng.Uniform(1.2, 2.4) * u;
        const std::array<Pt, 4> star
            = { { spark + Pt { 0, -r * 2 }, spark + Pt { r, 0 }, spark + Pt { 0, r * 2 }, spark + Pt { -r, 0 } } };
        PolygonPath(cr, star);
        SetColour(cr, Shade(glow, 1.7));
        cairo_fill(cr);
    }
    // The head: an outlined orb with a white-hot middle.
    EllipsePath(cr, core, (9 + s) * u, (8 + s) * u);
    PaintFlat(cr, Shade(glow, 1.3), Shade(glow, 0.45), 1.6);
    // The white-hot middle is nudged 1u forward of the orb's centre.
    SoftGlow(cr, core + Pt { 1 * u, 0 }, 7 * u, Hex(0xffffff), 1.0);
}

} // namespace art
