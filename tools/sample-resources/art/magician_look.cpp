#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/melee_swings.h"

namespace art {
namespace {

    const Ramp kRobe = MakeRamp(0x5A3E9A);
    const Ramp kTrim = MakeRamp(0xD8B040);
    const Ramp kStaff = MakeRamp(0x6A4A30);
    const Ramp kOrb = MakeRamp(0x58B8F0);

    // A long staff, a blue orb held in a curl of wood at its head (the far end, -y).
    void Staff(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        Capsule(cr, { 0, -44 }, { 0, 30 }, 2.4, 2.2, kStaff, 1.6);
        SoftGlow(cr, { 0, -50 }, 14, kOrb.light, 0.5);
        cairo_new_path(cr);
        cairo_arc(cr, 3, -46, 6.5, M_PI * 0.5, M_PI * 2.1);
        SetColour(cr, kStaff.outline);
        cairo_set_line_width(cr, 4.2);
        cairo_stroke(cr);
        cairo_arc(cr, 3, -46, 6.5, M_PI * 0.5, M_PI * 2.1);
        SetColour(cr, kStaff.mid);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        Ellipse(cr, { 0, -50 }, 5.2, 5.2, 0, kOrb, 1.5);
    }

    // A tall pointed hat with a wide brim, its tip bent back.
    void Hat(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 6> crown = { { { r * 0.8, -r * 0.55 }, { r * 0.2, -r * 1.7 }, { -r * 0.7, -r * 2.5 },
            { -r * 1.6, -r * 2.3 }, { -r * 0.6, -r * 1.8 }, { -r * 0.9, -r * 0.55 } } };
        Polygon(cr, crown, kRobe, kOutline, true);
        Capsule(cr, { -r * 0.9, -r * 0.72 }, { r * 0.78, -r * 0.72 }, 2.2, 2.2, kTrim, 1.4);
        Ellipse(cr, { -r * 0.05, -r * 0.5 }, r * 1.7, r * 0.3, -4, kRobe, kOutline);
    }

    // Long pale hair down the back.
    void HairBack(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 5> hair = { { { r * 0.2, -r * 0.6 }, { -r * 1.05, -r * 0.6 }, { -r * 1.3, r * 1.5 },
            { -r * 0.4, r * 1.2 }, { r * 0.2, r * 0.3 } } };
        Polygon(cr, hair, look.hair, kOutline, true);
    }

    // A gold-hemmed collar and a clasp.
    void Collar(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        Capsule(cr, { -look.chest_w * 0.8, -t + 3 }, { look.chest_w * 0.8, -t + 4 }, 2.4, 2.4, kTrim, 1.4);
        Ellipse(cr, { look.chest_w * 0.55, -t * 0.8 }, 2.6, 2.6, 0, kOrb, 1.2);
        SetColour(cr, kTrim.mid);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, look.chest_w * 0.55, -t * 0.72);
        cairo_line_to(cr, look.waist_w * 0.8, 10);
        cairo_stroke(cr);
    }

    Pose Carrying(Pose p)
    {
        // The staff planted upright beside him.
        p.arm_front += 14;
        p.elbow_front = 60;
        p.item = -(p.arm_front + p.elbow_front - p.lean);
        return p;
    }

    // The spell: the row's own opening, four gathering poses, the cast the charge holds, and the
    // recovery.
    Pose Spell(const CellRole& role)
    {
        const Pose gather { .lean = -4,
            .head = -6,
            .arm_front = 120,
            .elbow_front = 30,
            .arm_back = 100,
            .elbow_back = 40,
            .leg_front = 14,
            .knee_front = 6,
            .leg_back = -12,
            .knee_back = 6,
            .item = 170 };
        const Pose cast { .x = 3,
            .lean = 10,
            .head = 2,
            .arm_front = 100,
            .elbow_front = 0,
            .arm_back = 80,
            .elbow_back = 10,
            .leg_front = 26,
            .knee_front = 12,
            .leg_back = -24,
            .knee_back = 6,
            .item = 150 };
        if (role.step == 0) {
            // Each spell opens its own way: the staff lowered, swung out, raised, levelled.
            Pose open = gather;
            open.arm_front = 30 + 30.0 * (role.row - kRowSkill1);
            open.elbow_front = 40;
            open.item = 150;
            return open;
        }
        if (role.step <= 4) {
            Pose p = gather;
            const double a = (role.step - 1) / 3.0 * 2 * M_PI;
            p.arm_front += 14 * std::sin(a);
            p.arm_back += 14 * std::cos(a);
            p.breath = std::sin(a);
            return p;
        }
        return role.step == 5 ? cast : Mix(cast, gather, 0.6);
    }

} // namespace

Look MagicianLook()
{
    Look look;
    look.top = kRobe;
    look.sleeve = kRobe;
    look.bottom = Dimmed(kRobe, 0.8);
    look.boots = MakeRamp(0x4A3428);
    look.belt = kTrim;
    look.hair = MakeRamp(0xD0D4E0);
    look.robe = true;
    look.hair_back = HairBack;
    look.headgear = Hat;
    look.torso_detail = Collar;
    look.item_front = Staff;
    return look;
}

std::optional<Pose> MagicianPose(const CellRole& role)
{
    if (auto common = CarriedRowPose(role, Carrying)) {
        // Running and jumping, the staff slants back with the orb up, clear of the ground.
        if (role.row == kRowDash || role.row == kRowAir)
            common->item = -30 - (common->arm_front + common->elbow_front - common->lean);
        return common;
    }
    if (role.row >= kRowSkill1 && role.row <= kRowSkill4)
        return Spell(role);
    if (auto swing = MeleeRowSwing(role.row, role.stage)) {
        // He strikes with the orb's end.
        Pose p = SwingPose(*swing, role);
        p.item += 180;
        return p;
    }
    return std::nullopt;
}

} // namespace art
