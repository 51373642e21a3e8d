// The walkers: a hunched goblin with a club that walks up and leaps in to bring the club down.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/enemy_designs.h"
#include "tools/sample-resources/art/enemy_figures.h"

namespace art {
namespace {

    const Ramp kWood = MakeRamp(0x8a5a30);
    const Ramp kIron = MakeRamp(0x8a909a);

    // The face over the figure's plain head, in the head's frame (+x forward, +y down): a big
    // pointed ear, a long nose, a wide mouth with a tusk; a cap (detail 1) or a horned helmet
    // (detail 2) on top.
    void GoblinHead(cairo_t* cr, const Look& look, const Variant& v, Mood mood)
    {
        const double r = look.head_r;
        const std::array<Pt, 3> ear = { { { -r * 0.55, -r * 0.3 }, { -r * 0.2, r * 0.25 }, { -r * 1.8, -r * 0.4 } } };
        Polygon(cr, ear, look.skin, 1.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, Hex(0xc07a70));
        cairo_set_line_width(cr, 1.4);
        cairo_move_to(cr, -r * 0.5, -r * 0.12);
        cairo_line_to(cr, -r * 1.4, -r * 0.32);
        cairo_stroke(cr);
        const std::array<Pt, 3> nose = { { { r * 0.7, -r * 0.15 }, { r * 1.55, r * 0.38 }, { r * 0.72, r * 0.38 } } };
        Polygon(cr, nose, look.skin, 1.6, true);
        CreatureEye(cr, { r * 0.42, -r * 0.08 }, r * 0.24, mood, Hex(v.detail >= 2 ? 0xe03020 : 0xd8b020));
        // The mouth: a grin, open with teeth when it shouts.
        const Pt m0 { r * 0.25, r * 0.6 }, m1 { r * 0.9, r * 0.55 };
        if (mood == Mood::Calm) {
            SetColour(cr, look.skin.outline);
            cairo_set_line_width(cr, 1.6);
            cairo_move_to(cr, m0.x, m0.y);
            cairo_curve_to(cr, m0.x + r * 0.2, m0.y + r * 0.12, m1.x - r * 0.2, m1.y + r * 0.1, m1.x, m1.y);
            cairo_stroke(cr);
        } else {
            EllipsePath(cr, Lerp(m0, m1, 0.5) + Pt { 0, r * 0.06 }, r * 0.34, r * 0.18);
            PaintFlat(cr, Hex(0x4a1828), look.skin.outline, 1.4);
        }
        const std::array<Pt, 3> tusk
            = { { m1 + Pt { -r * 0.22, -r * 0.02 }, m1 + Pt { -r * 0.05, 0 }, m1 + Pt { -r * 0.1, -r * 0.32 } } };
        Polygon(cr, tusk, MakeRamp(0xf0e8d0), 1.0);

        if (v.detail == 1) {
            // A leather cap pulled down to the brow.
            cairo_new_path(cr);
            cairo_arc(cr, -r * 0.05, -r * 0.05, r * 1.04, M_PI * 1.02, M_PI * 1.9);
            cairo_close_path(cr);
            PaintShaded(cr, MakeRamp(0x6a4a2a), 1.8);
            Capsule(cr, { -r * 1.0, -r * 0.2 }, { r * 0.85, -r * 0.5 }, 1.8, 1.8, MakeRamp(0x4a3420), 1.2);
        } else if (v.detail >= 2) {
            // An iron helmet with two horns sweeping up and back.
            cairo_new_path(cr);
            cairo_arc(cr, -r * 0.05, -r * 0.08, r * 1.06, M_PI * 1.0, M_PI * 1.95);
            cairo_close_path(cr);
            PaintShaded(cr, kIron, 1.8);
            Capsule(cr, { -r * 1.05, -r * 0.16 }, { r * 0.95, -r * 0.3 }, 2.2, 2.2, MakeRamp(0x5a6068), 1.2);
            Ellipse(cr, { -r * 0.1, -r * 0.75 }, r * 0.14, r * 0.14, 0, MakeRamp(v.accent), 1.0);
            // Seen from the side, one horn sweeps back and the other forward, both curling up.
            for (double side : { -1.0, 1.0 }) {
                const Pt b { side * r * 0.8 - r * 0.05, -r * 0.5 };
                const std::array<Pt, 5> horn = { { b + Pt { -r * 0.24, r * 0.08 }, b + Pt { side * r * 0.62, -r * 0.2 },
                    b + Pt { side * r * 0.62, -r * 1.05 }, b + Pt { side * r * 0.28, -r * 0.45 },
                    b + Pt { r * 0.24, -r * 0.08 } } };
                Polygon(cr, horn, side < 0 ? Dimmed(MakeRamp(v.accent)) : MakeRamp(v.accent), 1.6, true);
            }
        }
    }

    // The far ear, behind the head.
    void GoblinFarEar(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        const std::array<Pt, 3> ear = { { { -r * 0.3, -r * 0.55 }, { r * 0.1, -r * 0.2 }, { -r * 1.4, -r * 1.1 } } };
        Polygon(cr, ear, Dimmed(look.skin), 1.6);
    }

    // Held along +y: a knobbed club; banded with iron (detail 1) or studded with spikes (detail 2).
    void Club(cairo_t* cr, double u, int detail)
    {
        const double len = 23 * u;
        const Ramp wood = detail >= 2 ? MakeRamp(0x5a3a22) : kWood;
        if (detail >= 2) {
            for (int i = 0; i < 3; ++i) {
                const double y = len * (0.5 + 0.18 * i);
                for (double side : { -1.0, 1.0 }) {
                    const double w = 3.2 * u + 2.2 * u * i / 2.0;
                    const std::array<Pt, 3> spike = { { { side * w * 0.6, y - 2.5 * u },
                        { side * w * 0.6, y + 2.5 * u }, { side * (w + 4.5 * u), y } } };
                    Polygon(cr, spike, kIron, 1.2);
                }
            }
        }
        Capsule(cr, { 0, -4 * u }, { 0, len }, 2.3 * u, 5.4 * u, wood, 1.8);
        if (detail >= 1) {
            Capsule(cr, { -4.4 * u, len * 0.72 }, { 4.4 * u, len * 0.72 + 1 }, 1.6 * u, 1.6 * u, kIron, 1.1);
            Capsule(cr, { -3.4 * u, len * 0.42 }, { 3.4 * u, len * 0.42 + 1 }, 1.4 * u, 1.4 * u, kIron, 1.1);
        }
    }

    // Hunched forward, the club over the shoulder; a stride in three beats that also serves as
    // the idle shuffle.
    Pose GoblinPose(const CreatureCell& c)
    {
        Pose p { .lean = 14, .head = -8, .arm_front = 26, .elbow_front = 40, .arm_back = -10, .elbow_back = 30 };
        const int s = c.role.step;
        switch (c.act) {
        case Act::Attack:
            if (s == 0) { // crouched, the club raised behind the head
                p = { .x = -3,
                    .lean = 26,
                    .head = -22,
                    .arm_front = 172,
                    .elbow_front = 30,
                    .arm_back = 40,
                    .elbow_back = 40,
                    .leg_front = 48,
                    .knee_front = 82,
                    .leg_back = 6,
                    .knee_back = 70 };
                AimItem(p, 240);
            } else if (s == 1) { // in the air, the club at the top of its swing
                p = { .x = -4,
                    .lift = 10,
                    .lean = 6,
                    .head = -14,
                    .arm_front = 150,
                    .elbow_front = 20,
                    .arm_back = 90,
                    .elbow_back = 30,
                    .leg_front = 56,
                    .knee_front = 90,
                    .leg_back = 16,
                    .knee_back = 96 };
                AimItem(p, 110);
            } else { // landed, the club smashed down in front
                p = { .x = -5,
                    .lean = 32,
                    .head = -18,
                    .arm_front = 72,
                    .elbow_front = 0,
                    .arm_back = -30,
                    .elbow_back = 40,
                    .leg_front = 40,
                    .knee_front = 40,
                    .leg_back = -30,
                    .knee_back = 20 };
                AimItem(p, 62);
            }
            return p;
        case Act::Brace:
            p = { .x = -2,
                .lean = 4,
                .head = -10,
                .arm_front = 90,
                .elbow_front = 70,
                .arm_back = 60,
                .elbow_back = 60,
                .leg_front = 20,
                .knee_front = 20,
                .leg_back = -18,
                .knee_back = 12 };
            AimItem(p, 170);
            return p;
        case Act::Hurt:
            p = { .x = 4,
                .lean = -22,
                .head = -24,
                .arm_front = -80,
                .elbow_front = 20,
                .arm_back = -60,
                .elbow_back = 30,
                .leg_front = 22,
                .knee_front = 8,
                .leg_back = -10,
                .knee_back = 16 };
            AimItem(p, 236);
            return p;
        case Act::Idle:
        case Act::Move:
            break;
        }
        constexpr std::array<std::array<double, 4>, 3> legs = { {
            { 26, 6, -20, 24 },
            { 4, 8, -4, 44 },
            { -18, 26, 24, 6 },
        } };
        const auto& l = legs[size_t(s % 3)];
        p.leg_front = l[0];
        p.knee_front = l[1];
        p.leg_back = l[2];
        p.knee_back = l[3];
        p.arm_back = -l[0] * 0.8;
        p.lift = s % 3 == 1 ? 1.5 : 0;
        // The club held out in front, ready, clear of the face.
        AimItem(p, 118 + 4 * (s % 3));
        return p;
    }

} // namespace

void DrawGoblin(const CreatureCell& c)
{
    const double u = c.v.scale;
    const Ramp skin = MakeRamp(c.v.body);
    Look look;
    look.head_r = 12.5;
    look.neck = 1;
    look.torso = 20;
    look.chest_w = 10.5;
    look.waist_w = 9.5;
    look.upper_arm = 12.5;
    look.forearm = 11.5;
    look.arm_w = 3.8;
    look.hand_r = 4.0;
    look.thigh = 12;
    look.shin = 12;
    look.leg_w = 4.8;
    look.foot = 10;
    look.skirt = 6;
    look.skin = skin;
    look.sleeve = skin;
    look.boots = Dimmed(skin, 0.85);
    look.top = MakeRamp(c.v.detail >= 2 ? 0x4a3a34 : c.v.detail == 1 ? 0x5a5a78 : 0x7a5a3a);
    look.bottom = MakeRamp(0x5a4630);
    look.belt = MakeRamp(0x3a2a1e);
    look = Resized(look, u);
    const Mood mood = c.act == Act::Hurt             ? Mood::Hurt
        : (c.act == Act::Idle || c.act == Act::Move) ? Mood::Calm
                                                     : Mood::Angry;
    const Variant v = c.v;
    look.hair_back = [](cairo_t* cr, const Look& l, const Pose&) { GoblinFarEar(cr, l); };
    look.headgear = [v, mood](cairo_t* cr, const Look& l, const Pose&) { GoblinHead(cr, l, v, mood); };
    look.item_front = [u, v](cairo_t* cr, const Look&, const Pose&) { Club(cr, u, v.detail); };
    if (v.detail >= 1) {
        // A shoulder pad of hide (and iron on the strongest), over the tunic.
        look.torso_detail = [v](cairo_t* cr, const Look& l, const Pose&) {
            const double t = l.torso;
            Capsule(
                cr, { -l.chest_w * 0.9, -t * 0.25 }, { l.chest_w * 0.7, -t * 0.95 }, 1.8, 1.8, MakeRamp(0x3a2a1e), 1.2);
            if (v.detail >= 2) {
                const std::array<Pt, 4> plate
                    = { { { -l.waist_w, -6 }, { l.waist_w, -6 }, { l.chest_w, -t * 0.7 }, { -l.chest_w, -t * 0.7 } } };
                Polygon(cr, plate, kIron, 1.6, true);
            }
        };
    }
    DrawFigure(c.cr, look, GoblinPose(c), c.w / 2, c.ground());
}

} // namespace art
