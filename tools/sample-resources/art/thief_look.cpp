/*
 * Builds the thief's look and chooses its pose for each sheet cell. ThiefLook fills a Look with
 * the thief's build, colours and drawing callbacks: a hood and scarf mask, chest straps, and a
 * dagger in each hand. ThiefPose first tries CarriedRowPose, using Carrying to hold the blades.
 * Only when that gives nothing does it turn the cell's row into a Swing and pose it with
 * SwingPose, returning nullopt when neither applies.
 */
#include <array>

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/melee_swings.h"

namespace art {
namespace {

    const Ramp kBlade = MakeRamp(0xC8D0D8);
    const Ramp kGrip = MakeRamp(0x3A2A22);
    const Ramp kHood = MakeRamp(0x3A4440);
    const Ramp kScarf = MakeRamp(0x8A2E78);

    // A short, leaf-shaped dagger along +y.
    void Dagger(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        // The blade runs from y 5, just past the crossguard at 4.5, to the tip at 26, widest at y
        // 18 so it tapers both ways into a leaf.
        const std::array<Pt, 5> blade = { { { -2.6, 5 }, { 2.6, 5 }, { 2.8, 18 }, { 0, 26 }, { -2.4, 18 } } };
        Polygon(cr, blade, kBlade, 1.4);
        Capsule(cr, { -4.5, 4.5 }, { 4.5, 4.5 }, 1.6, 1.6, kGrip, 1.2);
        // The grip runs from -6 up to 3 and stops short of the crossguard drawn just before it.
        Capsule(cr, { 0, -6 }, { 0, 3 }, 1.8, 1.8, kGrip, 1.2);
    }

    // The hood's back falls behind the head into a point.
    void HoodBack(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // Every point is scaled by head_r, so the hood fits any head size; negative x is the back
        // of the head.
        const std::array<Pt, 5> back = { { { r * 0.2, -r * 1.15 }, { -r * 1.2, -r * 0.7 }, { -r * 1.7, r * 0.5 },
            { -r * 0.6, r * 1.0 }, { r * 0.1, r * 0.6 } } };
        // Dimmed to 0.85 so the back of the hood is darker than the front hood drawn over the
        // head.
        Polygon(cr, back, Dimmed(kHood, 0.85), kOutline, true);
    }

    // The hood over the crown and a scarf over mouth and nose: only the eyes show.
    void Hood(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 7> hood = { { { r * 0.85, -r * 0.2 }, { r * 0.75, -r * 0.9 }, { 0, -r * 1.25 },
            { -r * 1.05, -r * 0.85 }, { -r * 1.15, r * 0.3 }, { -r * 0.55, r * 0.6 }, { -r * 0.2, -r * 0.3 } } };
        Polygon(cr, hood, kHood, kOutline, true);
        // The mask spans y 0.22r to 1.08r, from below the eyes down past the chin, and reaches
        // 1.02r forward, past the hood's front edge at 0.85r.
        const std::array<Pt, 5> mask = { { { -r * 0.6, r * 0.22 }, { r * 1.02, r * 0.22 }, { r * 0.92, r * 0.85 },
            { r * 0.2, r * 1.08 }, { -r * 0.65, r * 0.85 } } };
        Polygon(cr, mask, kScarf, kOutline, true);
    }

    // Crossed straps over the chest holding spare knives.
    void Straps(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        // One diagonal strap from the far shoulder down to the near hip; the short capsule after
        // it, in blade colour, is a spare knife lying across the chest.
        Capsule(cr, { -look.chest_w * 0.8, -t + 4 }, { look.waist_w * 0.7, -8 }, 1.8, 1.8, kGrip, 1.2);
        Capsule(cr, { look.chest_w * 0.1, -t * 0.62 }, { look.chest_w * 0.55, -t * 0.45 }, 1.4, 1.4, kBlade, 1.0);
    }

    // Crouched and ready, both blades out.
    Pose Carrying(Pose p)
    {
        // Lean, arms and knees are added to the incoming pose, but both elbows and both item
        // angles are set outright, replacing whatever the base row had.
        p.lean += 6;
        p.arm_front += 24;
        p.elbow_front = 70;
        p.item = 60;
        p.arm_back += 30;
        p.elbow_back = 80;
        p.item_back = 70;
        p.knee_front += 10;
        p.knee_back += 10;
        return p;
    }

    // Maps a cell's row and stage to a swing, or nullopt when neither the thief's rows nor the
    // shared melee rows define one.
    std::optional<Swing> RowSwing(const CellRole& role)
    {
        switch (role.row) {
        case kRowSkill1: // a flurry: near blade then far blade
            // Stage 0 cuts across with the near blade; every later stage thrusts with the far
            // hand.
            return role.stage == 0 ? CutSwing(Cut::Across) : Offhand(CutSwing(Cut::Thrust));
        case kRowSkill2: // a leaping slash
            return Airborne(CutSwing(Cut::Rising));
        case kRowSkill3:
            return Airborne(CutSwing(Cut::Chop));
        case kRowSkill4:
            return CutSwing(Cut::Thrust);
        default:
            break;
        }
        // Other rows fall back to the shared melee swings; for example stages 0, 1, 2 strike with
        // the near, far, then near hand.
        std::optional<Swing> s = MeleeRowSwing(role.row, role.stage);
        // Two blades: every other stage the far hand strikes.
        if (s && role.stage % 2 == 1)
            return Offhand(*s);
        return s;
    }

} // namespace

Look ThiefLook()
{
    Look look;
    look.chest_w = 10.5;
    look.waist_w = 8.5;
    look.arm_w = 4.2;
    look.leg_w = 5.4;
    look.top = MakeRamp(0x4A5A40);
    look.sleeve = MakeRamp(0x34302E);
    look.bottom = MakeRamp(0x33333C);
    look.boots = MakeRamp(0x4A3628);
    look.belt = MakeRamp(0x6A4A2A);
    look.skirt = 5;
    // The cloak reuses the scarf's colour, so the cloak matches the mask.
    look.cloak = kScarf;
    look.cloak_len = 22;
    look.hair_back = HoodBack;
    look.headgear = Hood;
    look.torso_detail = Straps;
    look.item_front = Dagger;
    look.item_back = Dagger;
    return look;
}

std::optional<Pose> ThiefPose(const CellRole& role)
{
    // Order matters: a carried pose for the row wins over any swing.
    if (auto common = CarriedRowPose(role, Carrying))
        return common;
    if (auto swing = RowSwing(role))
        return SwingPose(*swing, role);
    return std::nullopt;
}

} // namespace art
