// The charger: a heavy tusked beast that trots, paws the ground with its head down and then
// rushes, tusks first. The rush's two cells reach as far forward as its blow does.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/creature_space.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {
namespace {

    // A pose in the beast's own units (see CreatureSpace): feet as offsets from the shoulder
    // or hip above them, and how the body and head carry.
    struct ChargerPose {
        double shift = 0, lift = 0, tilt = 0; // body forward, up, front raised (deg)
        double head = 0; // head lowered (deg; negative throws it up)
        std::array<Pt, 2> fore { { { 0, 0 }, { 0, 0 } } }; // far, near: x from the shoulder, y above ground
        std::array<Pt, 2> hind { { { 0, 0 }, { 0, 0 } } };
        double mouth = 0; // 0 shut .. 1 wide
        Mood mood = Mood::Calm;
    };

    ChargerPose PoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        switch (c.act) {
        case Act::Idle:
        case Act::Move: {
            // A three-beat trot (it walks on these cells too): the diagonal pairs swap over.
            constexpr std::array<ChargerPose, 3> trot = { {
                { 0, 1, 0, 4, { { { 7, 0 }, { -6, 0 } } }, { { { -7, 0 }, { 6, 0 } } } },
                { 1, 2, 1, 2, { { { 0, 0 }, { 4, -7 } } }, { { { 3, -6 }, { 0, 0 } } } },
                { 0, 1, 0, 4, { { { -6, 0 }, { 7, 0 } } }, { { { 6, 0 }, { -7, 0 } } } },
            } };
            return trot[size_t(s % 3)];
        }
        case Act::Brace:
            // Head down, a fore hoof scraping the ground.
            if (s == 0)
                return { -3, -3, -5, 28, { { { 8, 0 }, { 10, 0 } } }, { { { -4, 0 }, { 2, 0 } } }, 0, Mood::Angry };
            return { -3, -3, -5, 32, { { { 8, 0 }, { -10, -8 } } }, { { { -4, 0 }, { 2, 0 } } }, 0.2, Mood::Angry };
        case Act::Attack:
            if (s == 0) // crouched to spring
                return { -2, -6, -3, 36, { { { 10, 0 }, { 12, 0 } } }, { { { -8, 0 }, { -4, 0 } } }, 0, Mood::Angry };
            if (s == 1) // stretched out at full gallop, tusks thrust ahead
                return { 11, 6, -4, 14, { { { 20, -10 }, { 24, -4 } } }, { { { -22, -6 }, { -18, 0 } } }, 0.3,
                    Mood::Angry };
            // gathered, tossing its head up through whatever it hit
            return { 10, 4, 3, -10, { { { -6, -4 }, { -2, 0 } } }, { { { 12, -6 }, { 16, 0 } } }, 0.8, Mood::Angry };
        case Act::Hurt:
            return { -2, 2, 10, -14, { { { 14, -3 }, { 18, 0 } } }, { { { -10, 0 }, { -14, 0 } } }, 0.6, Mood::Hurt };
        }
        return {};
    }

    void Leg(cairo_t* cr, Pt top, Pt foot, double r, double knee, const Ramp& ramp, const Ramp& hoof, double line)
    {
        // The joint bends backwards on the fore leg (knee < 0) and forwards on the hind one.
        const Pt mid = Lerp(top, foot, 0.5) + Pt { knee, 0 };
        Capsule(cr, top, mid, r, r * 0.7, ramp, line);
        Capsule(cr, mid, foot + Pt { 0, -3 }, r * 0.7, r * 0.55, ramp, line);
        EllipsePath(cr, foot + Pt { 1, -2.5 }, r * 0.75, 2.8);
        PaintFlat(cr, hoof.mid, hoof.outline, line);
    }

    // The boss's blast, bursting from its open mouth: rings of flame, hottest at the heart.
    void Blast(cairo_t* cr, Pt mouth, double line)
    {
        const std::array<uint32_t, 3> tones = { 0xd8401c, 0xf89028, 0xfff0a0 };
        for (int i = 0; i < 3; ++i) {
            const double r = 10.0 - i * 3.1;
            std::array<Pt, 10> flame {};
            for (size_t k = 0; k < flame.size(); ++k) {
                const double a = double(k) * 36.0, spike = k % 2 == 0 ? 1.0 : 0.62;
                flame[k] = mouth + Heading(a, r * spike) + Pt { std::max(0.0, r * 0.4 * std::cos(a * kDegree)), 0 };
            }
            PolygonPath(cr, flame, true);
            PaintFlat(cr, Hex(tones[size_t(i)]), Hex(i == 0 ? 0x601808 : tones[size_t(i)]), i == 0 ? line : 0.01);
        }
    }

} // namespace

void DrawCharger(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const double u = c.v.scale;
    const ChargerPose p = PoseOf(c);
    // The boss stands further back in its cell: its blast needs room ahead of the mouth.
    const CreatureSpace space(cr, c.w / 2 - (c.v.detail >= 3 ? 12 : 7) * u, c.ground(), u);
    const double line = space.Line(2.0);
    const Ramp hide = MakeRamp(c.v.body), far = Dimmed(hide);
    const Ramp belly = MakeRamp(Mix(Hex(c.v.body), Hex(0xe8d0b0), 0.45));
    const Ramp bristle = MakeRamp(Shade(Hex(c.v.body), 0.55));
    const Ramp ivory = MakeRamp(Mix(Hex(0xf0e6cc), Hex(c.v.accent), 0.15));
    const Ramp horn = MakeRamp(Mix(Hex(0xc8b898), Hex(c.v.body), 0.35));
    const Ramp hoof = MakeRamp(0x3a3034);
    const Ramp plate = MakeRamp(Mix(Hex(0x8c94a4), Hex(c.v.body), 0.25));

    // The body's frame: centre, shoulder and hip, all turned by the tilt about the centre.
    const Pt centre { p.shift - 4, -34 - p.lift };
    auto body = [&](Pt local) { return Turned(centre + local, centre, p.tilt); };
    const Pt shoulder = body({ 14, 8 }), hip = body({ -18, 8 });
    const Pt neck = body({ 21, -4 });
    // The head turns down about the neck; everything on it follows.
    auto head = [&](Pt local) { return Turned(neck + local, neck, p.tilt - p.head); };

    // Far legs and far tusk behind the body.
    Leg(cr, hip + Pt { 3, 0 }, Pt { hip.x + 3 + p.hind[0].x, p.hind[0].y }, 6, 4, far, hoof, line);
    Leg(cr, shoulder + Pt { 3, 0 }, Pt { shoulder.x + 3 + p.fore[0].x, p.fore[0].y }, 5.5, -3, far, hoof, line);

    // A stubby tail, then the body: haunch, barrel and the shoulder hump.
    const Pt rump = body({ -27, -8 });
    Capsule(cr, rump, rump + Heading(200 + p.tilt, 6), 2.5, 1.5, hide, line);
    EllipsePath(cr, body({ -14, -2 }), 15, 15, -p.tilt);
    EllipsePath(cr, body({ 2, 0 }), 23, 16, -p.tilt);
    EllipsePath(cr, body({ 11, -6 }), 15, 15, -p.tilt);
    PaintSilhouette(cr, hide, line, body({ 0, -4 }), 30);
    // Belly in lighter hide, clipped to the barrel.
    cairo_save(cr);
    EllipsePath(cr, body({ 2, 0 }), 23, 16, -p.tilt);
    cairo_clip(cr);
    EllipsePath(cr, body({ 2, 14 }), 20, 8, -p.tilt);
    SetColour(cr, belly.mid, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);

    // A ridge of bristles along the back (a crest on the stronger ones).
    const int tufts = c.v.detail >= 1 ? 6 : 4;
    const double tall = c.v.detail >= 1 ? 11 : 7;
    for (int i = 0; i < tufts; ++i) {
        const double x = 18 - i * (34.0 / tufts);
        const Pt base = body({ x, -18 + (i == 0 ? 0 : 1.5 * i * 0.4) });
        const std::array<Pt, 3> tuft
            = { { base + Pt { -5, 4 }, base + Pt { 5, 4 }, base + Heading(118 + p.tilt, tall - i * 0.6) } };
        Polygon(cr, tuft, bristle, line);
    }

    // Armour on the strongest: a riveted plate over the shoulders.
    if (c.v.detail >= 2) {
        const std::array<Pt, 6> saddle = { { body({ -2, -14 }), body({ 6, -21 }), body({ 22, -19 }), body({ 28, -6 }),
            body({ 20, 2 }), body({ 0, -2 }) } };
        Polygon(cr, saddle, plate, line, true);
        for (const Pt r : { body({ 6, -12 }), body({ 16, -13 }), body({ 20, -4 }) }) {
            EllipsePath(cr, r, 1.6, 1.6);
            PaintFlat(cr, Hex(c.v.accent), plate.outline, space.Line(1.0));
        }
    }

    // Near legs in front of the body.
    Leg(cr, hip, Pt { hip.x + p.hind[1].x, p.hind[1].y }, 6.5, 4, hide, hoof, line);
    Leg(cr, shoulder, Pt { shoulder.x + p.fore[1].x, p.fore[1].y }, 6, -3, hide, hoof, line);

    // The head: a wedge with a snout, an ear, tusks and (on the stronger ones) horns.
    const Pt skull = head({ 8, 2 });
    if (c.v.detail >= 1) {
        // Horns rise from the brow and hook forward, the far one darker; bigger on the boss.
        const double len = c.v.detail >= 3 ? 1.05 : c.v.detail >= 2 ? 0.85 : 0.7;
        for (int side = 0; side < 2; ++side) {
            const double dx = side * 4;
            auto at = [&](double x, double y) { return head({ dx + x * len, -6 + y * len }); };
            const std::array<Pt, 7> crescent
                = { { at(-5, 1), at(-10, -10), at(-5, -21), at(6, -27), at(0, -19), at(-1, -10), at(5, -1) } };
            Polygon(cr, crescent, side == 0 ? Dimmed(horn) : horn, line, true);
        }
    }
    const std::array<Pt, 3> ear = { { head({ -2, -8 }), head({ 6, -9 }), head({ -4, -19 }) } };
    Polygon(cr, ear, hide, line);
    // The jaw hangs open by the mouth amount.
    const Pt jaw_hinge = head({ 6, 6 });
    const Pt jaw_tip = Turned(head({ 22, 10 }), jaw_hinge, -22 * p.mouth);
    if (p.mouth > 0) {
        Capsule(cr, jaw_hinge, jaw_tip, 6, 4, belly, line);
        EllipsePath(cr, Lerp(jaw_hinge, head({ 22, 6 }), 0.6) + Pt { 0, 3 * p.mouth }, 8, 2.5 + 4 * p.mouth);
        PaintFlat(cr, Hex(0x50202a), hide.outline, line);
    }
    Ellipse(cr, skull, 14, 11, -(p.tilt - p.head), hide, line);
    const Pt snout_tip = head({ 25, 4 });
    Capsule(cr, head({ 14, 1 }), snout_tip, 8, 6.5, hide, line);
    EllipsePath(cr, snout_tip + Pt { 2, 0 }, 3.5, 5.5, -(p.tilt - p.head));
    PaintFlat(cr, belly.mid, hide.outline, line);
    for (const double dy : { -2.0, 2.0 }) {
        EllipsePath(cr, snout_tip + Pt { 3, dy }, 0.9, 1.2);
        SetColour(cr, hide.outline);
        cairo_fill(cr);
    }
    // Tusks curl up from the corner of the mouth; the stronger the beast, the longer.
    const double tusk = c.v.detail >= 2 ? 16 : c.v.detail >= 1 ? 13 : 10;
    const Pt tb = Lerp(jaw_hinge, jaw_tip, 0.7) + Pt { 0, -2 };
    const Pt bend = tb + Heading(p.tilt - p.head + 55, tusk * 0.55);
    const Pt tip = bend + Heading(p.tilt - p.head + 110, tusk * 0.55);
    Capsule(cr, tb, bend, 2.8, 2.1, ivory, space.Line(1.6));
    Capsule(cr, bend, tip, 2.1, 0.7, ivory, space.Line(1.6));
    // The eye: small and mean, glowing on the strongest.
    const Rgb iris = c.v.detail >= 2 ? Hex(c.v.accent) : Hex(0x401810);
    CreatureEye(cr, head({ 10, -3 }), 3.2, p.mood, iris);
    if (c.v.detail >= 3) {
        // The boss's brand: embers smouldering along its back, and in the rush the blast.
        for (const Pt e : { body({ -12, -10 }), body({ -4, -6 }), body({ -18, 2 }) }) {
            EllipsePath(cr, e, 2.4, 1.6, -p.tilt);
            PaintFlat(cr, Hex(c.v.accent), Hex(0x601808), space.Line(1.0));
        }
        if (c.act == Act::Attack && c.role.step == 2)
            Blast(cr, snout_tip + Pt { 2, 3 }, line);
    }
}

} // namespace art
