// The slow walkers: a heavy soldier in plate with a spear and a shield, who plods up, draws the
// spear back and stabs low at what stands in front of him.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/enemy_designs.h"
#include "tools/sample-resources/art/enemy_figures.h"

namespace art {
namespace {

    const Ramp kShaft = MakeRamp(0x7a5230);
    const Ramp kBlade = MakeRamp(0xc8d0d8);

    // A closed helm over the whole head, in the head's frame (+x forward, +y down): a dark eye
    // slit (glowing on the strongest), a crest of horsehair from detail 1 on.
    void Helm(cairo_t* cr, const Look& look, const Variant& v)
    {
        const double r = look.head_r;
        const Ramp metal = MakeRamp(v.body);
        if (v.detail >= 1) {
            const std::array<Pt, 6> crest = { { { r * 0.4, -r * 1.05 }, { -r * 0.2, -r * 1.55 },
                { -r * 1.2, -r * 1.35 }, { -r * 1.9, -r * 0.4 }, { -r * 1.2, -r * 0.7 }, { -r * 0.6, -r * 0.95 } } };
            Polygon(cr, crest, MakeRamp(v.accent), 1.6, true);
        }
        const std::array<Pt, 7> shell = { { { -r * 1.08, r * 0.95 }, { -r * 1.12, -r * 0.4 }, { -r * 0.55, -r * 1.15 },
            { r * 0.45, -r * 1.12 }, { r * 1.12, -r * 0.35 }, { r * 1.18, r * 0.55 }, { r * 0.7, r * 1.05 } } };
        Polygon(cr, shell, metal, 2.0, true);
        // The slit, and the rivets of the face plate.
        RoundedBoxPath(cr, r * 0.05, -r * 0.22, r * 1.12, r * 0.26, r * 0.1);
        PaintFlat(cr, Hex(0x141018), metal.outline, 1.0);
        if (v.detail >= 2)
            SoftGlow(cr, { r * 0.75, -r * 0.09 }, r * 0.32, Hex(0xff5020), 0.9);
        for (int i = 0; i < 3; ++i) {
            EllipsePath(cr, { r * 0.55 + i * r * 0.18, r * 0.45 + i * r * 0.04 }, r * 0.06, r * 0.06);
            SetColour(cr, metal.dark);
            cairo_fill(cr);
        }
        SetColour(cr, metal.dark);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, r * 0.2, -r * 0.95);
        cairo_curve_to(cr, r * 0.3, -r * 0.5, r * 0.3, -r * 0.35, r * 0.25, -r * 0.28);
        cairo_stroke(cr);
    }

    // Held along +y: the shaft runs back through the fist, the blade at the front end; a pennant
    // under the blade from detail 1, a broad winged head on the strongest.
    void Spear(cairo_t* cr, double u, const Variant& v)
    {
        const double front = 15 * u, back = -46 * u;
        Capsule(cr, { 0, back }, { 0, front }, 1.9 * u, 1.9 * u, kShaft, 1.4);
        if (v.detail >= 1) {
            const std::array<Pt, 4> pennant = { { { 0, front - 12 * u }, { -11 * u, front - 15 * u },
                { -8 * u, front - 5 * u }, { 0, front - 3 * u } } };
            Polygon(cr, pennant, MakeRamp(v.accent), 1.3);
        }
        if (v.detail >= 2) {
            const std::array<Pt, 5> wings = { { { -7 * u, front - 2 * u }, { 0, front + 4 * u },
                { 7 * u, front - 2 * u }, { 3 * u, front + 2 * u }, { -3 * u, front + 2 * u } } };
            Polygon(cr, wings, MakeRamp(v.accent), 1.3);
        }
        const std::array<Pt, 5> blade = { { { -2.6 * u, front }, { 2.6 * u, front }, { 3.6 * u, front + 8 * u },
            { 0, front + 17 * u }, { -3.6 * u, front + 8 * u } } };
        Polygon(cr, blade, kBlade, 1.4);
        SetColour(cr, kBlade.light);
        cairo_set_line_width(cr, 0.9);
        cairo_move_to(cr, 0, front + 2 * u);
        cairo_line_to(cr, 0, front + 13 * u);
        cairo_stroke(cr);
    }

    // Held along +y in the far hand: a round shield with a painted face and a boss, mostly hidden
    // behind the body.
    void Shield(cairo_t* cr, double u, const Variant& v)
    {
        Ellipse(cr, { 3 * u, 3 * u }, 11 * u, 16 * u, 0, MakeRamp(v.body), 1.8);
        Ellipse(cr, { 3.5 * u, 3 * u }, 8.5 * u, 13 * u, 0, Dimmed(MakeRamp(v.accent), 0.8), 1.2);
        Ellipse(cr, { 4 * u, 3 * u }, 3 * u, 3.5 * u, 0, MakeRamp(v.body), 1.2);
    }

    Pose SpearmanPose(const CreatureCell& c)
    {
        const int s = c.role.step;
        Pose p { .lean = 4, .arm_front = 26, .elbow_front = 56, .arm_back = 20, .elbow_back = 60 };
        switch (c.act) {
        case Act::Attack:
            if (c.role.row == kEnemyRowAttack && s == 0) { // drawn back, the point low and forward
                p = { .x = -10,
                    .lean = -4,
                    .arm_front = -40,
                    .elbow_front = 90,
                    .arm_back = 30,
                    .elbow_back = 50,
                    .leg_front = 22,
                    .knee_front = 18,
                    .leg_back = -16,
                    .knee_back = 14 };
                AimItem(p, 96);
            } else if (s == 1) { // driving forward
                p = { .x = -8,
                    .lean = 8,
                    .arm_front = 30,
                    .elbow_front = 40,
                    .arm_back = 40,
                    .elbow_back = 40,
                    .leg_front = 30,
                    .knee_front = 16,
                    .leg_back = -24,
                    .knee_back = 8 };
                AimItem(p, 94);
            } else { // the full lunge: the point at arm's length, where the thrust hits
                p = { .x = -8,
                    .lean = 16,
                    .arm_front = 52,
                    .elbow_front = 14,
                    .arm_back = 60,
                    .elbow_back = 30,
                    .leg_front = 40,
                    .knee_front = 22,
                    .leg_back = -32,
                    .knee_back = 4 };
                AimItem(p, 92);
            }
            AimItemBack(p, 175);
            return p;
        case Act::Brace: // crouched behind the spear, set against a charge
            p = { .x = -2,
                .lean = 10,
                .arm_front = 40,
                .elbow_front = 40,
                .arm_back = 70,
                .elbow_back = 40,
                .leg_front = 34,
                .knee_front = 40 + 10.0 * s,
                .leg_back = -20,
                .knee_back = 24 + 6.0 * s };
            AimItem(p, 124);
            AimItemBack(p, 180);
            return p;
        case Act::Hurt:
            p = { .x = -4,
                .lean = -18,
                .head = -14,
                .arm_front = -30,
                .elbow_front = 20,
                .arm_back = -40,
                .elbow_back = 30,
                .leg_front = 18,
                .knee_front = 6,
                .leg_back = -12,
                .knee_back = 14 };
            AimItem(p, 235);
            AimItemBack(p, 150);
            return p;
        case Act::Idle:
        case Act::Move:
            break;
        }
        // A heavy tread, the spear held upright beside him.
        constexpr std::array<std::array<double, 4>, 3> legs = { {
            { 18, 4, -14, 18 },
            { 2, 6, -2, 30 },
            { -12, 18, 18, 4 },
        } };
        const auto& l = legs[size_t(s % 3)];
        p.leg_front = l[0];
        p.knee_front = l[1];
        p.leg_back = l[2];
        p.knee_back = l[3];
        p.breath = s % 3 == 1 ? 1 : -1;
        AimItem(p, 172);
        AimItemBack(p, 175);
        return p;
    }

} // namespace

void DrawSpearman(const CreatureCell& c)
{
    const double u = c.v.scale;
    const Ramp metal = MakeRamp(c.v.body);
    Look look;
    look.head_r = 11;
    look.neck = 2;
    look.torso = 27;
    look.chest_w = 13.5;
    look.waist_w = 11;
    look.upper_arm = 15;
    look.forearm = 14;
    look.arm_w = 5.2;
    look.hand_r = 4.6;
    look.thigh = 16;
    look.shin = 16;
    look.leg_w = 6.2;
    look.foot = 11;
    look.skirt = 9;
    look.skin = MakeRamp(Shade(Hex(c.v.body), 0.8)); // gauntlets and the neck's mail
    look.top = metal;
    look.sleeve = Dimmed(metal, 0.9);
    look.bottom = MakeRamp(0x4a4650);
    look.boots = metal;
    look.belt = MakeRamp(0x4a3020);
    look = Resized(look, u);
    const Variant v = c.v;
    look.headgear = [v](cairo_t* cr, const Look& l, const Pose&) { Helm(cr, l, v); };
    look.item_front = [u, v](cairo_t* cr, const Look&, const Pose&) { Spear(cr, u, v); };
    look.item_back = [u, v](cairo_t* cr, const Look&, const Pose&) { Shield(cr, u, v); };
    // A breastplate with a ridge down the middle and a trim of the accent colour on the strongest.
    look.torso_detail = [v](cairo_t* cr, const Look& l, const Pose&) {
        const double t = l.torso;
        const Ramp plate = MakeRamp(Shade(Hex(v.body), 1.12));
        const std::array<Pt, 6> chest = { { { -l.waist_w + 1, -6 }, { l.waist_w, -6 }, { l.chest_w + 1, -t * 0.62 },
            { l.chest_w * 0.5, -t + 2 }, { -l.chest_w * 0.8, -t + 2 }, { -l.chest_w, -t * 0.6 } } };
        Polygon(cr, chest, plate, 2.0, true);
        SetColour(cr, plate.dark);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, l.chest_w * 0.55, -t * 0.9);
        cairo_curve_to(cr, l.chest_w * 0.8, -t * 0.6, l.waist_w * 0.6, -t * 0.3, l.waist_w * 0.5, -8);
        cairo_stroke(cr);
        if (v.detail >= 2) {
            SetColour(cr, Hex(v.accent));
            cairo_set_line_width(cr, 1.6);
            cairo_move_to(cr, -l.waist_w + 2, -7.5);
            cairo_line_to(cr, l.waist_w - 1, -7.5);
            cairo_stroke(cr);
        }
    };
    DrawFigure(c.cr, look, SpearmanPose(c), c.w / 2 - 4, c.ground());
}

} // namespace art
