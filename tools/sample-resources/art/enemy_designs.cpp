/*
 * Draws three enemy designs, the slime, the hare and the bat, which the enemy table points at;
 * each drawer reads a CreatureCell, picks a pose from the cell's act and step, then paints the
 * parts back to front so later shapes cover earlier ones. Up and Dir fix the angle convention on
 * cairo's y-down canvas: 0 degrees is forward (+x), 90 is up. The variant's scale multiplies every
 * size, its detail adds parts (spines, crowns, longer horns, other eye colours) and its accent
 * colours them.
 */
#include "tools/sample-resources/art/enemy_designs.h"

#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/creature_parts.h"

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;

    // p turned by deg about the origin, positive turning the front (+x) upwards.
    Pt Up(Pt p, double deg)
    {
        const double c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
        // Example: Up({1, 0}, 90) gives {0, -1}, straight up on the screen, since screen y grows
        // downwards.
        return { p.x * c + p.y * s, -p.x * s + p.y * c };
    }
    // A point at length len in direction deg (0 = forward, 90 = up).
    Pt Dir(double deg, double len) { return { std::cos(deg * kDeg) * len, -std::sin(deg * kDeg) * len }; }

    // Each design takes its main ramp from the variant's body colour.
    Ramp RampOf(const Variant& v) { return MakeRamp(v.body); }

    // --- The slime: a jelly that squashes before it hops and stretches in the air. ---

    struct SlimePose {
        double squash = 1, lean = 0, lift = 0;
        Mood mood = Mood::Calm;
        bool bite = false;
    };

    SlimePose SlimePoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        switch (c.act) {
        case Act::Move: {
            // Crouched, stretched 26 units up with a lean forward, then squashed on landing; Move
            // cycles these by step modulo 3.
            constexpr std::array<SlimePose, 3> hop = { { { 0.72, -2, 0 }, { 1.28, 7, 26 }, { 0.82, 3, 0 } } };
            return hop[size_t(s % 3)];
        }
        case Act::Attack: {
            constexpr std::array<SlimePose, 3> pounce
                = { { { 0.62, -9, 0, Mood::Angry }, { 1.2, 18, 18, Mood::Angry, true }, { 0.84, 7, 0, Mood::Angry } } };
            return pounce[size_t(s % 3)];
        }
        case Act::Brace:
            return { 0.8, -5, 0, Mood::Angry };
        case Act::Hurt:
            return { 0.76, -13, 0, Mood::Hurt, true };
        case Act::Idle:
            break;
        }
        // Idle only sets squash, so a resting slime keeps lean 0, lift 0, a calm face and a shut
        // mouth, and just breathes in three steps.
        constexpr std::array<double, 3> breath = { 1.0, 0.93, 1.05 };
        return { breath[size_t(s % 3)] };
    }

    // Starts at the left foot, rises to a crown shifted sideways by lean, falls to the right foot
    // and closes with a belly curve whose control points sit belly units below by; lean moves only
    // the top, so the base stays planted.
    void SlimeBodyPath(cairo_t* cr, double cx, double by, double W, double H, double lean, double belly)
    {
        cairo_move_to(cr, cx - W, by);
        cairo_curve_to(cr, cx - W * 1.08, by - H * 0.6, cx - W * 0.5 + lean, by - H, cx + lean, by - H);
        cairo_curve_to(cr, cx + W * 0.6 + lean, by - H, cx + W * 1.08, by - H * 0.6, cx + W, by);
        cairo_curve_to(cr, cx + W * 0.6, by + belly, cx - W * 0.6, by + belly, cx - W, by);
        cairo_close_path(cr);
    }

} // namespace

void DrawSlime(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const SlimePose p = SlimePoseOf(c);
    const double R = 25 * c.v.scale;
    // Squash shortens the body and widens it by one over its square root: at scale 1.1 (R 27.5)
    // and squash 0.72, W is about 38.9 and H about 28.7.
    const double W = R * 1.2 / std::sqrt(p.squash), H = R * 1.45 * p.squash;
    const double belly = 2 + p.lift * 0.25;
    // by is raised by the belly so the belly curve's control points reach the ground line less the
    // lift.
    const double by = c.ground() - p.lift - belly;
    const double cx = c.w / 2 - 2;
    const Ramp ramp = RampOf(c.v);
    const double lean = p.lean * c.v.scale;

    // Spines or a crown ride on the top, behind the jelly's rim.
    const Pt top { cx + lean, by - H };
    // Spikes only on detail exactly 1, drawn before the body so the jelly covers their bases;
    // detail 2 and up get the crown instead.
    if (c.v.detail == 1) {
        for (int i = -1; i <= 1; ++i) {
            const Pt base = top + Pt { i * W * 0.42, std::abs(i) * H * 0.1 + 4 };
            const std::array<Pt, 3> spike
                = { { base + Pt { -R * 0.2, 0 }, base + Pt { R * 0.2, 0 }, base + Pt { lean * 0.2, -R * 0.55 } } };
            Polygon(cr, spike, MakeRamp(c.v.accent), 1.6);
        }
    }

    SlimeBodyPath(cr, cx, by, W, H, lean, belly);
    PaintShaded(cr, ramp, 2.2, { cx, by - H * 0.5 }, std::max(W, H));
    // A darker core and bubbles seen through the jelly.
    cairo_save(cr);
    SlimeBodyPath(cr, cx, by, W, H, lean, belly);
    cairo_clip(cr);
    EllipsePath(cr, { cx + lean * 0.4 + W * 0.15, by - H * 0.32 }, W * 0.55, H * 0.3);
    SetColour(cr, ramp.dark, 0.45);
    cairo_fill(cr);
    Speckle(cr, cx - W, by - H, 2 * W, H, 7, 1.2, 2.8 * c.v.scale, ramp.light, 0.7, SeedOf("slime", c.v.body));
    cairo_restore(cr);
    Gloss(cr, { cx - W * 0.4 + lean * 0.5, by - H * 0.68 }, W * 0.28, H * 0.16, 0.75);

    if (c.v.detail >= 2) {
        const Pt b = top + Pt { -2, 5 };
        const std::array<Pt, 7> crown = { { b + Pt { -R * 0.42, 0 }, b + Pt { -R * 0.5, -R * 0.55 },
            b + Pt { -R * 0.2, -R * 0.28 }, b + Pt { 0, -R * 0.7 }, b + Pt { R * 0.2, -R * 0.28 },
            b + Pt { R * 0.5, -R * 0.55 }, b + Pt { R * 0.42, 0 } } };
        Polygon(cr, crown, MakeRamp(c.v.accent), 1.8);
        EllipsePath(cr, b + Pt { 0, -R * 0.18 }, R * 0.09, R * 0.09);
        PaintFlat(cr, Hex(0xd0304a), Hex(0x401018), 1.0);
    }

    // The face sits forward on the body.
    const double er = R * 0.16;
    // Lean moves the face with the top, at 0.7 of the crown's shift.
    const Pt face { cx + lean * 0.7 + W * 0.38, by - H * 0.52 };
    CreatureEye(cr, face + Pt { -R * 0.34, 0 }, er, p.mood, Hex(0x30202a));
    CreatureEye(cr, face + Pt { R * 0.2, 0.5 }, er * 0.9, p.mood, Hex(0x30202a));
    const Pt mouth = face + Pt { -R * 0.05, R * 0.42 };
    if (p.bite) {
        EllipsePath(cr, mouth, R * 0.28, R * 0.2);
        PaintFlat(cr, Hex(0x4a1828), ramp.outline, 1.6);
        Teeth(cr, mouth + Pt { -R * 0.22, -R * 0.14 }, mouth + Pt { R * 0.22, -R * 0.14 }, 3, R * 0.12);
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, ramp.outline);
        cairo_set_line_width(cr, 1.8);
        // The arc's centre sits 0.12R above the mouth point; running 30 to 150 degrees on the
        // y-down canvas it sweeps the lower half, a smile.
        cairo_arc(cr, mouth.x, mouth.y - R * 0.12, R * 0.14, 30 * kDeg, 150 * kDeg);
        cairo_stroke(cr);
    }
}

// --- The hare: a horned, long-eared hopper that bites at the top of its leap. ---

void DrawHare(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const double u = c.v.scale;
    // Every act but the brace cycles the same three poses by step, so Idle, Move, Attack and Hurt
    // share them and differ only where the mood is set below.
    const int s = c.role.step % 3;
    // 0 crouched, 1 in the air biting, 2 landing on the fore paws; the brace rears up.
    double tilt = 0, lift = 0, stretch = 0, ear = 30;
    bool bite = false;
    Mood mood = Mood::Calm;
    bool rear = false;
    // The brace rears up by its raw step: 34 degrees on step 0, 22 on any later step.
    if (c.act == Act::Brace) {
        tilt = c.role.step == 0 ? 34 : 22;
        ear = 8;
        mood = Mood::Angry;
        rear = true;
    } else if (s == 0) {
        tilt = -6;
        ear = 52;
    } else if (s == 1) {
        tilt = 16;
        lift = 24;
        stretch = 1;
        ear = 62;
        bite = true;
        mood = Mood::Angry;
    } else {
        tilt = -16;
        lift = 3;
        ear = 40;
    }
    // Hurt overrides the mood of whichever pose the step chose.
    if (c.act == Act::Hurt)
        mood = Mood::Hurt;

    const Ramp fur = RampOf(c.v), belly = MakeRamp(Mix(Hex(c.v.body), Hex(0xfff4e0), 0.6));
    const Ramp horn = MakeRamp(c.v.accent);
    // Example at scale 1.25 in the crouch: rx is 21.25 and ry (13 - 1.5) * 1.25 = 14.375.
    const double rx = (17 + 6 * stretch) * u, ry = (13 - 2 * stretch + (s == 0 ? -1.5 : 0)) * u;
    // The body's centre keeps 5 units clear above the ground for the legs, 6 more when rearing; in
    // the crouch example above it sits about 20.6 pixels above the ground.
    const Pt B { c.w / 2 - 6 * u, c.ground() - lift - ry - 5 * u - (rear ? 6 * u : 0) };
    // at maps a body-local point into the cell, turned by the tilt about the body's centre, so
    // parts follow the body's pitch.
    auto at = [&](Pt local) { return B + Up(local, tilt); };

    // The far ear and far hind leg behind the body.
    const Pt head = at({ rx * 0.85, -ry * 0.75 });
    const double hr = 10 * u;
    // The ear's angle is measured back from straight up: 90 + ear points up and behind, and the
    // larger in-air value sweeps it further back.
    Capsule(cr, head + Pt { -2 * u, -hr * 0.6 }, head + Pt { -2 * u, -hr * 0.6 } + Dir(90 + ear + 8, 20 * u), 3.2 * u,
        2.4 * u, Dimmed(fur), 1.8);
    // Hind leg: bunched under the body on the ground, thrown back in the air.
    const Pt hip = at({ -rx * 0.45, ry * 0.35 });
    // Dir(-160) points back and slightly down; on the ground the foot is placed 9 units ahead of
    // the hip, 3 above the ground line.
    const Pt foot = stretch > 0 ? hip + Dir(-160, 17 * u) : Pt { hip.x + 9 * u, c.ground() - 3 * u };
    Capsule(cr, hip, foot, 7 * u, 3.5 * u, Dimmed(fur), 1.8);
    Capsule(cr, foot, foot + (stretch > 0 ? Dir(-175, 9 * u) : Pt { 9 * u, 0 }), 3.5 * u, 3 * u, fur, 1.8);

    // Tail puff and body.
    Ellipse(cr, at({ -rx * 0.98, -ry * 0.25 }), 5 * u, 5 * u, 0, belly, 1.8);
    Ellipse(cr, B, rx, ry, -tilt, fur, 2.2);
    cairo_save(cr);
    EllipsePath(cr, B, rx, ry, -tilt);
    cairo_clip(cr);
    EllipsePath(cr, at({ rx * 0.25, ry * 0.75 }), rx * 0.7, ry * 0.5, -tilt);
    SetColour(cr, belly.light, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);

    // Fore paws: reaching forward in the air, planted when landing.
    const Pt shoulder = at({ rx * 0.6, ry * 0.45 });
    // By default the paw is planted 3 units above the ground, straight below and a little ahead of
    // the shoulder.
    Pt paw = shoulder + Pt { 3 * u, c.ground() - 3 * u - shoulder.y };
    if (stretch > 0)
        paw = shoulder + Dir(-20, 13 * u);
    else if (rear)
        paw = shoulder + Dir(-30, 9 * u);
    Capsule(cr, shoulder, paw, 4 * u, 3 * u, fur, 1.8);

    // Head, horn, near ear, face.
    Ellipse(cr, head, hr * 1.1, hr, -tilt * 0.5, fur, 2.0);
    const Pt hb = head + Pt { hr * 0.35, -hr * 0.75 };
    const double hl = (c.v.detail >= 1 ? 17 : 11) * u;
    const std::array<Pt, 3> h3 = { { hb + Pt { -3 * u, 1 }, hb + Pt { 3.5 * u, 2 }, hb + Dir(62 + tilt * 0.5, hl) } };
    Polygon(cr, h3, horn, 1.6);
    const Pt ear_base = head + Pt { -3 * u, -hr * 0.7 };
    Capsule(cr, ear_base, ear_base + Dir(90 + ear, 22 * u), 3.6 * u, 2.6 * u, fur, 1.8);
    // The pink inner ear is painted with no outline, a line width of 0.
    Capsule(cr, ear_base + Dir(90 + ear, 5 * u), ear_base + Dir(90 + ear, 18 * u), 1.6 * u, 1.2 * u,
        MakeRamp(Hex(0xe89aa0)), 0);
    CreatureEye(cr, head + Pt { hr * 0.3, -hr * 0.15 }, 3.2 * u, mood, Hex(c.v.detail >= 2 ? 0xd02020 : 0x402818));
    const Pt nose = head + Pt { hr * 1.05, hr * 0.15 };
    EllipsePath(cr, nose, 1.8 * u, 1.5 * u);
    PaintFlat(cr, Hex(0xd06070), fur.outline, 1.0);
    if (bite) {
        const Pt m = head + Pt { hr * 0.75, hr * 0.6 };
        EllipsePath(cr, m, 4 * u, 3 * u);
        PaintFlat(cr, Hex(0x501828), fur.outline, 1.2);
        Teeth(cr, m + Pt { -2.5 * u, -2 * u }, m + Pt { 3 * u, -2 * u }, 2, 2.5 * u);
    }
}

// --- The bat: leathery wings on finger bones, a flap in three beats and a folded dive. ---

namespace {

    void BatWing(cairo_t* cr, Pt shoulder, double side, double flap, double u, const Ramp& ramp)
    {
        auto d = [&](double deg, double len) {
            const Pt p = Dir(deg, len);
            return Pt { p.x * side, p.y };
        };
        // side mirrors only x, so -1 draws the far wing reaching back and +1 the near one forward;
        // flap is the elbow's angle from the shoulder.
        const Pt elbow = shoulder + d(flap, 17 * u);
        // Three finger tips fan out from the elbow, from 18 degrees above the flap to 62 below it.
        const Pt t1 = elbow + d(flap + 18, 22 * u), t2 = elbow + d(flap - 22, 25 * u),
                 t3 = elbow + d(flap - 62, 19 * u);
        // The membrane's trailing edge joins the body 12 units below the shoulder.
        const Pt attach = shoulder + Pt { side * 3 * u, 12 * u };
        // Each scallop point pulls the midpoint of two tips 32% of the way toward the elbow,
        // notching the membrane's edge.
        auto scallop = [&](Pt a, Pt b) { return Lerp(Lerp(a, b, 0.5), elbow, 0.32); };
        const std::array<Pt, 9> wing
            = { { shoulder, elbow, t1, scallop(t1, t2), t2, scallop(t2, t3), t3, scallop(t3, attach), attach } };
        Polygon(cr, wing, ramp, 1.8);
        SetColour(cr, ramp.outline);
        cairo_set_line_width(cr, 1.4);
        // All three finger bones go into one path and are stroked together over the membrane.
        for (const Pt t : { t1, t2, t3 }) {
            cairo_move_to(cr, elbow.x, elbow.y);
            cairo_line_to(cr, t.x, t.y);
        }
        cairo_stroke(cr);
    }

} // namespace

void DrawBat(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const double u = c.v.scale;
    double flap = 5, turn = 0;
    bool bite = false;
    Mood mood = Mood::Angry;
    // Attack's step 0 folds the wings and pitches the body nose down for the dive; later attack
    // steps spread them with the nose raised.
    if (c.act == Act::Attack && c.role.step == 0) {
        flap = 78; // folded back for the dive
        turn = -38;
        bite = true;
    } else if (c.act == Act::Attack) {
        flap = -25;
        turn = 14;
        bite = true;
    } else if (c.act == Act::Brace) {
        flap = -75;
    } else if (c.act == Act::Hurt) {
        flap = 35;
        turn = 28;
        mood = Mood::Hurt;
    } else {
        // Idle and Move share the three-beat flap, wings high, level and low, and only these get
        // the calm face.
        constexpr std::array<double, 3> beat = { 58, 6, -42 };
        flap = beat[size_t(c.role.step % 3)];
        mood = Mood::Calm;
    }
    const Ramp skin = RampOf(c.v), wing = MakeRamp(Shade(Hex(c.v.body), 0.8));
    // The hover point: the body floats above the ground line by a body's height.
    const Pt B { c.w / 2, c.ground() - 40 * u };
    cairo_save(cr);
    cairo_translate(cr, B.x, B.y);
    // Rotating by -turn turns the front upwards for positive turn, matching Up's convention; every
    // later point is relative to the hover point O.
    cairo_rotate(cr, -turn * kDeg);
    const Pt O { 0, 0 };
    // Only the folded dive (flap 78) has flap over 70, and it shrinks the wings to 0.62 of their
    // size.
    const double wing_u = flap > 70 ? 0.62 * u : u;
    // Both wings spread behind the body: the far one back, the near one forward.
    BatWing(cr, O + Pt { -3 * u, -5 * u }, -1, flap, wing_u, Dimmed(wing));
    BatWing(cr, O + Pt { 3 * u, -5 * u }, 1, flap, wing_u, wing);
    // Feet tucked under.
    Capsule(cr, O + Pt { -4 * u, 10 * u }, O + Pt { -6 * u, 17 * u }, 2 * u, 1.6 * u, skin, 1.4);
    Capsule(cr, O + Pt { 3 * u, 10 * u }, O + Pt { 2 * u, 17 * u }, 2 * u, 1.6 * u, skin, 1.4);
    Ellipse(cr, O, 11 * u, 13 * u, 0, skin, 2.0);
    if (c.v.detail >= 1) {
        for (int i = 0; i < 3; ++i) {
            const Pt b = O + Pt { -9 * u + i * 2 * u, -8 * u + i * 6 * u };
            const std::array<Pt, 3> sp = { { b, b + Pt { 0, 5 * u }, b + Pt { -6 * u, 2 * u } } };
            Polygon(cr, sp, MakeRamp(c.v.accent), 1.2);
        }
    }
    // Head with pointed ears.
    const Pt head = O + Pt { 6 * u, -13 * u };
    for (double side : { -1.0, 1.0 }) {
        const Pt e = head + Pt { side * 4 * u, -6 * u };
        const std::array<Pt, 3> ear
            = { { e + Pt { -3.5 * u, 2 * u }, e + Pt { 3.5 * u, 2 * u }, e + Pt { side * 1.5 * u, -10 * u } } };
        Polygon(cr, ear, side < 0 ? Dimmed(skin) : skin, 1.6);
    }
    Ellipse(cr, head, 9 * u, 8 * u, 0, skin, 2.0);
    CreatureEye(cr, head + Pt { 3 * u, -1 * u }, 2.8 * u, mood, Hex(c.v.detail >= 2 ? 0xffd040 : 0xc02020));
    const Pt m = head + Pt { 6 * u, 4 * u };
    if (bite) {
        EllipsePath(cr, m, 3.5 * u, 2.5 * u);
        PaintFlat(cr, Hex(0x501828), skin.outline, 1.2);
    }
    // The fangs are drawn whether or not the mouth is open.
    Teeth(cr, m + Pt { -2.5 * u, -1.5 * u }, m + Pt { 2.5 * u, -1.5 * u }, 2, 3.5 * u);
    if (c.v.detail >= 2) {
        EllipsePath(cr, O + Pt { 2 * u, 2 * u }, 3 * u, 3 * u);
        PaintFlat(cr, Hex(c.v.accent), skin.outline, 1.2);
    }
    // Undoes the translate and rotate so the cell's context is left as it came in.
    cairo_restore(cr);
}

} // namespace art
