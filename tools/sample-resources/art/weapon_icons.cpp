// Weapon icons: every line rises in quality from plain iron and wood to bright steel, brass and
// gold, and a named weapon carries the gem of its virtue and a faint glow.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/icon_drawing.h"

namespace art {
namespace {

    // Outline width, passed to the shape helpers as their line argument throughout this file.
    constexpr double L = kIconLine;

    // The blade or head metal of a tier: iron, steel, bright steel, then silver-white.
    Ramp Metal(int tier)
    {
        constexpr std::array<uint32_t, 8> kMetal
            = { 0x8a9098, 0x98a2ac, 0xa8b4c0, 0xb8c4d0, 0xc8d4e0, 0xd0dce8, 0xd4e0ec, 0xe0e8f4 };
        // Masking with 7 keeps the index in 0..7 for any tier, so higher tiers wrap round:
        // Metal(8) takes the first entry, and so does MorningStar's Metal(t + 1) at tier 7.
        return MakeRamp(kMetal[size_t(tier & 7)]);
    }
    // Fittings: wood and iron for the plain, brass in the middle, gold for the finest.
    Ramp Fitting(int tier) { return MakeRamp(tier < 2 ? 0x6c6460 : tier < 5 ? 0xb88c3c : 0xe8c040); }
    // Tiers 0 to 2 share one wood and tier 3 upward the other. Fitting just above splits at 2 and
    // 5, so tiers 0–1, 2–4 and 5 up get three different fittings.
    Ramp Wood(int tier) { return MakeRamp(tier < 3 ? 0x8a5a30 : 0x6a3c24); }

    Ramp GemRamp(Virtue v) { return MakeRamp(VirtueColour(v)); }

    // The gloss is painted after the stone and shifted up and left by 0.35 of its radius, so it
    // sits as a highlight on the disc's upper left.
    void Gem(cairo_t* cr, Pt c, double r, Virtue v)
    {
        Ellipse(cr, c, r, r, 0, GemRamp(v), 0.9);
        Gloss(cr, c + Pt { -r * 0.35, -r * 0.35 }, r * 0.4, r * 0.3, 0.9);
    }

    // Lays the weapon on the icon's diagonal: local -y runs to the upper right, the handle to
    // the lower left.
    void OnDiagonal(cairo_t* cr)
    {
        // Order matters: each cairo call works in the frame the earlier ones left, so the weapon
        // turns about the icon centre (16, 16) and is then scaled along its own axes. Local (0,
        // -1) maps to about (+0.79, -0.79) on the icon. Callers must bracket this with save and
        // restore, as DrawWeaponIcon does.
        cairo_translate(cr, 16, 16);
        cairo_rotate(cr, M_PI / 4);
        cairo_scale(cr, 1.12, 1.12);
    }

    // A named weapon glows faintly in its virtue's colour behind it.
    void Aura(cairo_t* cr, const GearIcon& icon)
    {
        // Only weapons that have a virtue and are tier 5 or higher glow, and Royal takes a fixed
        // colour rather than VirtueColour. This runs before the diagonal transform, so the centre
        // (16, 16) and radius 15 are in icon units.
        if (icon.virtue != Virtue::None && icon.tier >= 5)
            SoftGlow(
                cr, { 16, 16 }, 15, icon.virtue == Virtue::Royal ? Hex(0xffd860) : VirtueColour(icon.virtue), 0.45);
    }

    // Draws the handle along local y from `from` to `to`. `wrapped` picks the second ramp, and
    // slanted lines are drawn over the handle.
    void Grip(cairo_t* cr, double from, double to, int tier, bool wrapped)
    {
        Capsule(cr, { 0, from }, { 0, to }, 1.4, 1.4, wrapped ? MakeRamp(0x385088) : MakeRamp(0x6a4228), L);
        // One slant every 1.6 units, starting 1.2 past `from` and stopping 0.5 short of `to`. A
        // tier 0 sword's grip runs from 6 to 10.2, which gives slants at 7.2 and 8.8. All slants
        // form one path and are stroked together below.
        for (double y = from + 1.2; y < to - 0.5; y += 1.6) {
            cairo_move_to(cr, -1.3, y);
            cairo_line_to(cr, 1.3, y + 0.8);
        }
        SetColour(cr, Hex(tier >= 3 ? 0xd0b060 : 0x3a2418), 0.8);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }

    // A straight double-edged blade from the guard (y = g) up to its point.
    void Blade(cairo_t* cr, double g, double length, double w, const Ramp& metal, bool leaf = false)
    {
        // Local -y points to the tip, so the point lies `length` above the guard line.
        const double tip = g - length;
        if (leaf) {
            // The leaf shape swells to 1.15 w at 55% of the length before narrowing, and its last
            // point dips 0.5 below the guard line.
            const std::array<Pt, 6> pts = { { { -w * 0.8, g }, { -w * 1.15, g - length * 0.55 }, { 0, tip },
                { w * 1.15, g - length * 0.55 }, { w * 0.8, g }, { 0, g + 0.5 } } };
            Polygon(cr, pts, metal, L);
        } else {
            // The straight blade keeps its full width until 2.2 w from the tip, then tapers to the
            // point.
            const std::array<Pt, 5> pts
                = { { { -w, g }, { -w, tip + w * 2.2 }, { 0, tip }, { w, tip + w * 2.2 }, { w, g } } };
            Polygon(cr, pts, metal, L);
        }
        // The lit edge and the fuller.
        cairo_move_to(cr, -w * 0.35, g - 1);
        // The line stops 2.6 w short of the tip, 0.4 w before the straight blade's taper begins.
        cairo_line_to(cr, -w * 0.35, tip + w * 2.6);
        SetColour(cr, metal.light, 0.9);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }

    void Guard(cairo_t* cr, double g, double half, int tier, Virtue v)
    {
        // The bar spans y from g - 0.6 to g + 2.0, so a gem at g + 0.7 sits in its vertical
        // middle.
        RoundedBox(cr, -half, g - 0.6, 2 * half, 2.6, 1.2, Fitting(tier), L);
        if (v != Virtue::None)
            Gem(cr, { 0, g + 0.7 }, 1.5, v);
    }

    void Pommel(cairo_t* cr, double y, int tier, Virtue v)
    {
        // A named weapon shows its gem in place of the plain knob.
        if (v != Virtue::None)
            Gem(cr, { 0, y }, 2.0, v);
        else
            Ellipse(cr, { 0, y }, 1.8, 1.8, 0, Fitting(tier), L);
    }

    // Parts are drawn back to front: grip, pommel, blade, runes, and last the guard over the join
    // of blade and grip.
    void Sword(cairo_t* cr, const GearIcon& icon)
    {
        const int t = icon.tier;
        // The blade lengthens 0.8 per tier: tier 0 gives 15 and tier 5 gives 19.
        const double length = 15 + t * 0.8;
        const double w = t == 4 ? 2.6 : t >= 2 ? 2.1 : 1.7; // the claymore is the broadest
        // This g keeps the sword roughly centred about local 0: at length 15, g is 4.0, the tip
        // lands at -11 and the pommel at 11.6.
        const double g = (length - 8) / 2 + 0.5;
        Grip(cr, g + 2, g + 6.2, t, t >= 3);
        Pommel(cr, g + 7.6, t, icon.virtue);
        Blade(cr, g, length, w, Metal(t));
        if (icon.virtue == Virtue::Might || icon.virtue == Virtue::Life) {
            // Runes of the virtue down the blade.
            for (int k = 0; k < 3; ++k) {
                // Three marks at g - 3, g - 6 and g - 9, each filled on its own.
                EllipsePath(cr, { 0, g - 3 - k * 3.0 }, 0.6, 0.9);
                PaintFlat(cr, VirtueColour(icon.virtue), VirtueColour(icon.virtue), 0.2);
            }
        }
        // The guard widens with tier and gains 0.8 more from tier 5, so tier 5 has a half width of
        // 3.6 + 1.5 + 0.8 = 5.9.
        Guard(cr, g, 3.6 + t * 0.3 + (t >= 5 ? 0.8 : 0), t, icon.virtue);
    }

    void Knife(cairo_t* cr, const GearIcon& icon)
    {
        const int t = icon.tier;
        const Ramp metal = Metal(t);
        // DrawWeaponIcon sends Knife, Dagger, Stiletto and Gladius here. Dagger has no case of its
        // own and takes the default branch.
        switch (icon.gear) {
        case Gear::Knife: {
            // A single edge with a straight back and a plain wooden handle.
            const std::array<Pt, 4> pts = { { { -1.6, 3 }, { -1.6, -9 }, { 2.2, -4 }, { 2.2, 3 } } };
            Polygon(cr, pts, metal, L);
            // The knife's handle uses Wood(0) whatever the tier, and this branch draws no pommel,
            // guard or gem.
            Capsule(cr, { 0.3, 4 }, { 0.3, 11 }, 1.8, 1.8, Wood(0), L);
            break;
        }
        case Gear::Stiletto: {
            // A long needle of a blade behind a small cross-guard.
            const std::array<Pt, 3> pts = { { { -1.2, 2 }, { 0, -14 }, { 1.2, 2 } } };
            Polygon(cr, pts, metal, L);
            Grip(cr, 4, 9, t, false);
            Pommel(cr, 10.5, t, icon.virtue);
            // The guard is drawn last so it covers the join between the blade base at y 2 and the
            // grip at y 4.
            RoundedBox(cr, -4, 1.6, 8, 2, 1, Fitting(t), L);
            break;
        }
        case Gear::Gladius:
            Grip(cr, 5, 9.5, t, false);
            Pommel(cr, 11, t, icon.virtue);
            // Leaf blade with the guard at y 3 and the tip at y -11.
            Blade(cr, 3, 14, 2.6, metal, true);
            RoundedBox(cr, -3.5, 2.4, 7, 2.6, 1.2, Fitting(t), L);
            break;
        default: {
            // The blade grows 0.6 per tier: tier 4 gives 11.4.
            const double length = 9 + t * 0.6;
            Grip(cr, 4.5, 8.5, t, t >= 5);
            Pommel(cr, 10, t, icon.virtue);
            Blade(cr, 2.5, length, 2.0, metal);
            if (t == 4) {
                // Damascus steel: the folded pattern rippling along the blade.
                cairo_save(cr);
                // The clip matches the blade's full width of 4 and leaves out the 3 units at the
                // tip, so the ripples stay off the point. The restore below drops the clip before
                // the guard is drawn.
                cairo_rectangle(cr, -2, 2.5 - length + 3, 4, length - 3);
                cairo_clip(cr);
                // Ripples every 1.8 units from the tip down to the guard line, each an S-curve
                // across the blade, stroked together.
                for (double y = 2.5 - length; y < 3; y += 1.8) {
                    cairo_move_to(cr, -2.2, y);
                    cairo_curve_to(cr, -0.8, y - 1.2, 0.8, y + 1.2, 2.2, y);
                }
                SetColour(cr, Hex(0x505860), 0.7);
                cairo_set_line_width(cr, 0.55);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            Guard(cr, 2.5, 3 + t * 0.25, t, icon.virtue);
            break;
        }
        }
    }

    void Spikes(cairo_t* cr, Pt c, double r, double len, const Ramp& metal)
    {
        // Eight spikes at 45 degree steps. Each triangle's base straddles the rim at r - 0.5 and
        // is 2.4 wide across the ray, and its point reaches r + len. Callers draw the ball
        // afterwards so it hides the bases.
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            const Pt d { std::cos(a), std::sin(a) };
            const Pt n { -d.y, d.x };
            const std::array<Pt, 3> pts
                = { { c + d * (r - 0.5) + n * 1.2, c + d * (r + len), c + d * (r - 0.5) - n * 1.2 } };
            Polygon(cr, pts, metal, 0.8);
        }
    }

    void Blunt(cairo_t* cr, const GearIcon& icon)
    {
        const int t = icon.tier;
        // Royal counts as holy here, so both get the gold head in place of tier metal, plus the
        // white cross on the mace and the hammer.
        const bool holy = icon.virtue == Virtue::Holy || icon.virtue == Virtue::Royal;
        const Ramp head = holy ? MakeRamp(0xe8c850) : Metal(t);
        switch (icon.gear) {
        case Gear::Mace:
            // The shaft comes first so the flanges and head cover its top end.
            Capsule(cr, { 0, 12 }, { 0, -4 }, 1.5, 1.5, Wood(t), L);
            // k takes only -1 and 1, centring one flange at x = -5.2 and one at +5.2.
            for (int k = -1; k <= 1; k += 2)
                RoundedBox(cr, k * 5.2 - 1.2, -11, 2.4, 8, 1, head, 0.9);
            Ellipse(cr, { 0, -7 }, 4.5, 5, 0, head, L);
            if (holy) {
                RoundedBox(cr, -0.8, -10, 1.6, 6, 0.5, MakeRamp(0xffffff), 0.6);
                RoundedBox(cr, -2.5, -8.2, 5, 1.6, 0.5, MakeRamp(0xffffff), 0.6);
            }
            break;
        case Gear::Flail: {
            // The handle sits 3 units to the left and the ball at x = 2.5, so the three links step
            // up and to the right from the handle top toward the ball.
            Capsule(cr, { -3, 13 }, { -3, 1 }, 1.5, 1.5, Wood(t), L);
            for (int k = 0; k < 3; ++k)
                Ellipse(cr, { -2.2 + k * 1.4, -0.8 - k * 2.0 }, 1.0, 1.2, 0, Metal(t), 0.8);
            const Pt ball { 2.5, -9 };
            Spikes(cr, ball, 3.8, 2.2, Metal(t));
            Ellipse(cr, ball, 4, 4, 0, Metal(t), L);
            break;
        }
        case Gear::MorningStar: {
            Capsule(cr, { 0, 13 }, { 0, -3 }, 1.6, 1.6, Wood(t), L);
            const Pt ball { 0, -8 };
            // The spikes are one tier brighter than the ball, and by the mask in Metal tier 7
            // wraps to the first entry.
            Spikes(cr, ball, 4.5, 2.6, Metal(t + 1));
            Ellipse(cr, ball, 4.8, 4.8, 0, Metal(t), L);
            break;
        }
        case Gear::Hammer: {
            Capsule(cr, { 0, 14 }, { 0, -6 }, 1.5, 1.5, Wood(t), L);
            RoundedBox(cr, -7, -12, 14, 6.5, 1.5, head, L);
            if (holy) {
                RoundedBox(cr, -0.7, -11.2, 1.4, 5, 0.4, MakeRamp(0xffffff), 0.6);
                RoundedBox(cr, -2.2, -10, 4.4, 1.4, 0.4, MakeRamp(0xffffff), 0.6);
            } else {
                // The war hammer's spike on its back.
                const std::array<Pt, 3> spike = { { { -7, -11 }, { -12, -9 }, { -7, -7 } } };
                // The spike juts from the head's back face at x = -7 to a point at x = -12.
                Polygon(cr, spike, head, 0.9);
            }
            break;
        }
        case Gear::Sceptre: {
            // A staff crowned with a loop that carries jingling rings.
            const Ramp gold = MakeRamp(icon.virtue == Virtue::Life ? 0xc8d070 : 0xe0c050);
            Capsule(cr, { 0, 15 }, { 0, -6 }, 1.3, 1.3, MakeRamp(0x8a6038), L);
            // ArcBand angles are in degrees, so 0 to 360 gives a full ring. Crossbow's cos and sin
            // of 215 * M_PI / 180 for the same call bear this out.
            ArcBand(cr, { 0, -10.5 }, 4.6, 0, 360, 1.6, gold, 0.8);
            for (int k = -1; k <= 1; k += 2)
                ArcBand(cr, { k * 5.0, -8 }, 1.8, 0, 360, 0.9, gold, 0.6);
            // With Virtue::None the stone takes VirtueColour's default colour.
            Gem(cr, { 0, -10.5 }, 1.8, icon.virtue);
            break;
        }
        default: { // the crosier: a long staff with a hooked head and a jewel
            const Ramp gold = MakeRamp(0xe8c040);
            Capsule(cr, { 0, 15 }, { 0, -6 }, 1.4, 1.4, MakeRamp(0xf0ece0), L);
            // Going from 90 to 400 degrees sweeps 310 degrees, and the 50 degree gap left open
            // forms the hook.
            ArcBand(cr, { 2.8, -10.5 }, 3.6, 90, 400, 2.2, gold, 0.9);
            RoundedBox(cr, -2.6, -7, 5.2, 2.4, 1, gold, 0.8);
            Gem(cr, { 2.8, -10.5 }, 1.6, icon.virtue);
            break;
        }
        }
    }

    void Bow(cairo_t* cr, const GearIcon& icon)
    {
        const int t = icon.tier;
        // Virtue wins over tier. Without Royal, Gale or Life, tier 2 gets its own wood and the
        // other tiers use Wood(t).
        const Ramp limb = icon.virtue == Virtue::Royal ? MakeRamp(0xe0b040)
            : icon.virtue == Virtue::Gale              ? MakeRamp(0x40a8a0)
            : icon.virtue == Virtue::Life              ? MakeRamp(0x5a9048)
            : t == 2                                   ? MakeRamp(0x5a3a28)
                                                       : Wood(t);
        // Tier 1 bends the widest arc: radius 14, against 11.5 at tier 0 and 12.9 at tier 4.
        const double r = 11.5 + (t == 1 ? 2.5 : t * 0.35);
        // The limbs' half sweep in degrees on each side of the grip.
        const double span = t == 0 ? 52 : 58;
        // Places the centre so the arc's rightmost point, at angle 0, lands at x = 4.5, where the
        // grip and gem are drawn.
        const Pt c { -r + 4.5, 0 };
        // The upper limb tip. At tier 0 (r 11.5, 52 degrees) it is about (0.1, -9.1), and the
        // lower tip mirrors it across y = 0.
        const Pt top = c + Pt { r * std::cos(-span * M_PI / 180), r * std::sin(-span * M_PI / 180) };
        const Pt bottom { top.x, -top.y };
        // The string first, so the limbs lie over its ends.
        cairo_move_to(cr, top.x, top.y);
        cairo_line_to(cr, bottom.x, bottom.y);
        SetColour(cr, Hex(0xf0ead8));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // The limbs thicken by 0.4 from tier 4.
        ArcBand(cr, c, r, -span, span, 2.4 + (t >= 4 ? 0.4 : 0), limb, L);
        // In the loop, s = -1 draws the curl at the upper tip and s = 1 at the lower, with
        // mirrored angle ranges.
        if (t == 2 || t >= 4) {
            // Recurved tips: the composite and the finer bows.
            for (int s = -1; s <= 1; s += 2)
                ArcBand(cr, Pt { top.x + 2.2, top.y * s * 0.98 } + Pt { 0, s * 1.5 }, 2.2, s < 0 ? 160 : 200,
                    s < 0 ? 250 : 110, 1.6, limb, 0.8);
        }
        // The grip.
        RoundedBox(cr, c.x + r - 1.8, -2.5, 3.6, 5, 1, t == 3 ? MakeRamp(0x3a6a38) : MakeRamp(0x6a4228), 0.9);
        // The gem is centred on the grip, at the arc's apex.
        if (icon.virtue != Virtue::None)
            Gem(cr, { c.x + r, 0 }, 1.7, icon.virtue);
        // A nocked arrow on the finer bows.
        if (t >= 3) {
            // The shaft starts 1 unit behind the string and runs 5 past the grip, and the
            // triangular head beyond it points toward +x, ending at 7.5 past the grip.
            cairo_move_to(cr, top.x - 1, 0);
            cairo_line_to(cr, c.x + r + 5, 0);
            SetColour(cr, Hex(0x7a5030));
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
            const std::array<Pt, 3> head
                = { { { c.x + r + 7.5, 0 }, { c.x + r + 4.5, -1.6 }, { c.x + r + 4.5, 1.6 } } };
            Polygon(cr, head, Metal(t), 0.7);
        }
    }

    void Crossbow(cairo_t* cr, const GearIcon& icon)
    {
        const int t = icon.tier;
        // The stock along the diagonal, the bow across its head, and the magazine that makes it
        // shoot again and again.
        RoundedBox(cr, -1.8, -7, 3.6, 20, 1.2, Wood(t), L);
        // Centred at (0, 2), the band from 215 to 325 degrees has a negative sine throughout, so
        // it arches toward the front end of the stock where the bolt lies.
        ArcBand(cr, { 0, 2 }, 11, 215, 325, 2.2, Metal(t), L);
        // a is the band's 215 degree end. cos 325 equals -cos 215 with the same sine, so (-a.x,
        // a.y) is the other end, and the string runs from one end to the nock at (0, -1) and on to
        // the other.
        const Pt a = Pt { 0, 2 } + Pt { 11 * std::cos(215 * M_PI / 180), 11 * std::sin(215 * M_PI / 180) };
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, 0, -1);
        cairo_line_to(cr, -a.x, a.y);
        SetColour(cr, Hex(0xf0ead8));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        RoundedBox(cr, -3.2, -3, 6.4, 6.5, 1, MakeRamp(0x8a6a40), L);
        // Three cross lines across the magazine at y -1.6, 0.2 and 2.0, stroked together.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, -2.2, -1.6 + k * 1.8);
            cairo_line_to(cr, 2.2, -1.6 + k * 1.8);
        }
        SetColour(cr, Hex(0x3a2418));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
        // The bolt's head and then its shaft come last, so they lie over the bow and the string.
        const std::array<Pt, 3> bolt = { { { 0, -14 }, { -1.6, -10.5 }, { 1.6, -10.5 } } };
        Polygon(cr, bolt, Metal(t), 0.7);
        RoundedBox(cr, -0.6, -11, 1.2, 5, 0.4, MakeRamp(0x7a5030), 0.4);
    }

    void AxeHead(cairo_t* cr, double side, double size, const Ramp& metal)
    {
        // side is 1 or -1 and mirrors the head across the haft. size pushes the edge outward and
        // stretches the head up and down.
        const std::array<Pt, 5> pts = { { { side * 1.2, -12 + size * 0.1 }, { side * (5 + size), -14.5 - size * 0.5 },
            { side * (7.5 + size), -8 }, { side * (5 + size), -1.5 + size * 0.5 }, { side * 1.2, -4 - size * 0.1 } } };
        Polygon(cr, pts, metal, L, true);
        // The bright cutting edge.
        cairo_move_to(cr, side * (5.4 + size), -13.5 - size * 0.3);
        cairo_curve_to(
            cr, side * (7.5 + size), -10.5, side * (7.5 + size), -5.5, side * (5.4 + size), -2.5 + size * 0.3);
        SetColour(cr, metal.light);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }

    void Axe(cairo_t* cr, const GearIcon& icon)
    {
        const int t = icon.tier;
        // Royal gets a gold head in place of tier metal.
        const Ramp metal = icon.virtue == Virtue::Royal ? MakeRamp(0xe8c040) : Metal(t);
        switch (icon.gear) {
        case Gear::Halberd: {
            Capsule(cr, { 0, 15 }, { 0, -12 }, 1.2, 1.2, Wood(t), L);
            const std::array<Pt, 3> spear = { { { -1.8, -11 }, { 0, -16 }, { 1.8, -11 } } };
            Polygon(cr, spear, metal, 0.9);
            // The axe blade sits on +x and the hook on -x, both under the spear point.
            AxeHead(cr, 1, 1, metal);
            const std::array<Pt, 3> hook = { { { -1, -10 }, { -5.5, -11.5 }, { -1, -7 } } };
            Polygon(cr, hook, metal, 0.9);
            break;
        }
        case Gear::DoubleAxe:
            Capsule(cr, { 0, 14 }, { 0, -13 }, 1.5, 1.5, Wood(t), L);
            // From tier 3 both heads widen their size from 1.2 to 2.5.
            AxeHead(cr, 1, t >= 3 ? 2.5 : 1.2, metal);
            AxeHead(cr, -1, t >= 3 ? 2.5 : 1.2, metal);
            RoundedBox(cr, -1.8, -10, 3.6, 4, 1, Fitting(t), 0.8);
            break;
        default:
            Capsule(cr, { 0, 12 }, { 0, -12 }, 1.4, 1.4, Wood(t), L);
            // Tier 0 gets the narrow 0.3 head.
            AxeHead(cr, 1, t == 0 ? 0.3 : 1.5, metal);
            break;
        }
        // Named non-Royal weapons get a gem of radius 1.7 and Royal one of 1.5. Without a virtue
        // no gem is drawn.
        if (icon.virtue != Virtue::None && icon.virtue != Virtue::Royal)
            Gem(cr, { 0, -8 }, 1.7, icon.virtue);
        else if (icon.virtue == Virtue::Royal)
            Gem(cr, { 0, -8 }, 1.5, Virtue::Royal);
    }

    // DrawWeaponIcon sends every gear it does not list here, so any gear other than Wand and Rod
    // draws as a staff.
    void Magic(cairo_t* cr, const GearIcon& icon)
    {
        const int t = icon.tier;
        switch (icon.gear) {
        case Gear::Wand: {
            Capsule(cr, { 0, 11 }, { 0, -8 }, 1.0, 0.8, MakeRamp(0x4a3a30), L);
            std::array<Pt, 10> star {};
            // Ten vertices 36 degrees apart, starting straight up and alternating radius 4.5 and
            // 2, give a five-pointed star about (0, -11).
            for (int k = 0; k < 10; ++k) {
                const double a = -M_PI / 2 + k * M_PI / 5;
                const double r = k % 2 == 0 ? 4.5 : 2;
                star[size_t(k)] = Pt { std::cos(a) * r, -11 + std::sin(a) * r };
            }
            Polygon(cr, star, MakeRamp(0xf0d850), 0.9);
            break;
        }
        case Gear::Rod:
            Capsule(cr, { 0, 11 }, { 0, -6 }, 1.5, 1.5, MakeRamp(t == 0 ? 0x8a6038 : 0x404858), L);
            // The fitting is taken two tiers up: a tier 0 rod gets the middle fitting, and tier 3
            // or higher the finest.
            RoundedBox(cr, -2.4, -7, 4.8, 2.2, 1, Fitting(t + 2), 0.8);
            // Only the Magic virtue gets the glowing orb. Every other rod, named or not, ends in a
            // wooden knob.
            if (icon.virtue == Virtue::Magic) {
                SoftGlow(cr, { 0, -10.5 }, 6, VirtueColour(icon.virtue), 0.6);
                Gem(cr, { 0, -10.5 }, 3.6, icon.virtue);
            } else {
                Ellipse(cr, { 0, -9.5 }, 3, 3, 0, Wood(t), L);
            }
            break;
        default: { // staves: a long shaft and a head that names the staff
            Capsule(cr, { 0, 15 }, { 0, -7 }, 1.3, 1.3, Wood(t), L);
            // The staff head depends only on virtue: Magic, Luck and Royal each have their own,
            // and all other virtues, None included, share one.
            switch (icon.virtue) {
            case Virtue::Magic: {
                // The rune staff: a violet crystal and rune marks on the shaft.
                const std::array<Pt, 5> crystal
                    = { { { 0, -16 }, { 3.2, -11 }, { 1.8, -6.5 }, { -1.8, -6.5 }, { -3.2, -11 } } };
                Polygon(cr, crystal, GemRamp(icon.virtue), 0.9);
                for (int k = 0; k < 3; ++k) {
                    cairo_move_to(cr, -0.9, -2 + k * 3.5);
                    cairo_line_to(cr, 0.9, -1 + k * 3.5);
                }
                SetColour(cr, Hex(0xc8a8ff));
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
                break;
            }
            case Virtue::Luck: {
                // Four leaves of luck on a golden head.
                for (int k = 0; k < 4; ++k) {
                    // The leaves sit at 45, 135, 225 and 315 degrees, 2.6 from (0, -11), and the
                    // small centre disc is drawn over them.
                    const double a = k * M_PI / 2 + M_PI / 4;
                    Ellipse(cr, { std::cos(a) * 2.6, -11 + std::sin(a) * 2.6 }, 2.4, 2.4, 0, MakeRamp(0x58c048), 0.8);
                }
                Ellipse(cr, { 0, -11 }, 1.3, 1.3, 0, MakeRamp(0xe8c040), 0.6);
                break;
            }
            case Virtue::Royal: {
                // The archmage's staff: golden wings about a great crystal.
                for (const double s : { -1.0, 1.0 }) {
                    const std::array<Pt, 4> wing
                        = { { { s * 1.5, -7 }, { s * 7, -14 }, { s * 5.5, -8 }, { s * 3, -5 } } };
                    Polygon(cr, wing, MakeRamp(0xe8c040), 0.8);
                }
                // The glow is drawn before the crystal so it shows behind it.
                SoftGlow(cr, { 0, -11 }, 7, Hex(0xa070ff), 0.6);
                const std::array<Pt, 4> crystal = { { { 0, -17 }, { 2.8, -11 }, { 0, -6 }, { -2.8, -11 } } };
                Polygon(cr, crystal, MakeRamp(0xb080f0), 0.9);
                break;
            }
            default: {
                // The sage's curl, or the staff of life's green orb in a wooden claw.
                ArcBand(cr, { -1.6, -10.5 }, 3.8, 200, 520, 1.8, Wood(t), 0.8);
                Gem(cr, { -1.6, -10.5 }, 2.3, icon.virtue);
                break;
            }
            }
            break;
        }
        }
    }

} // namespace

// The aura is drawn before save and the transform, in plain icon coordinates. The final restore
// undoes OnDiagonal, so the caller's matrix is left as it was.
void DrawWeaponIcon(cairo_t* cr, const GearIcon& icon)
{
    Aura(cr, icon);
    cairo_save(cr);
    OnDiagonal(cr);
    switch (icon.gear) {
    case Gear::Sword:
        Sword(cr, icon);
        break;
    case Gear::Knife:
    case Gear::Dagger:
    case Gear::Stiletto:
    case Gear::Gladius:
        Knife(cr, icon);
        break;
    case Gear::Mace:
    case Gear::Flail:
    case Gear::MorningStar:
    case Gear::Hammer:
    case Gear::Sceptre:
    case Gear::Crosier:
        Blunt(cr, icon);
        break;
    case Gear::Bow:
        Bow(cr, icon);
        break;
    case Gear::Crossbow:
        Crossbow(cr, icon);
        break;
    case Gear::Axe:
    case Gear::DoubleAxe:
    case Gear::Halberd:
        Axe(cr, icon);
        break;
    // Every gear not listed above, Wand and Rod included, goes to Magic.
    default:
        Magic(cr, icon);
        break;
    }
    cairo_restore(cr);
}

// Maps each virtue to the colour used for its gems, glows, runes and trims. None and any unlisted
// value get the last colour.
Rgb VirtueColour(Virtue virtue)
{
    switch (virtue) {
    case Virtue::Might:
        return Hex(0xe03828);
    case Virtue::Life:
        return Hex(0x40c860);
    case Virtue::Gale:
        return Hex(0x40d8d0);
    case Virtue::Wisdom:
        return Hex(0x4070f0);
    case Virtue::Luck:
        return Hex(0xf0d030);
    case Virtue::Vigour:
        return Hex(0xf08828);
    case Virtue::Skill:
        return Hex(0xd060d0);
    case Virtue::Holy:
        return Hex(0xf8f0c0);
    case Virtue::Royal:
        return Hex(0xd02048);
    case Virtue::Magic:
        return Hex(0x9058f0);
    default:
        return Hex(0xa0a0a0);
    }
}

// kind 0 selects the weapon drawing, and any other value goes to the wear icons.
void DrawGearIcon(cairo_t* cr, const GearIcon& icon)
{
    if (icon.kind == 0)
        DrawWeaponIcon(cr, icon);
    else
        DrawWearIcon(cr, icon);
}

} // namespace art
