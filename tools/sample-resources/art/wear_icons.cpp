// Armour and accessory icons: body armour from cloth to plate, and the charm, rings and
// necklaces, each ring's gem in the colour of the stat it raises.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/icon_drawing.h"

namespace art {
namespace {

    constexpr double L = kIconLine;

    void Gem(cairo_t* cr, Pt c, double r, Virtue v)
    {
        Ellipse(cr, c, r, r, 0, MakeRamp(VirtueColour(v)), 0.9);
        Gloss(cr, c + Pt { -r * 0.35, -r * 0.35 }, r * 0.4, r * 0.3, 0.9);
    }

    // The body of a suit seen from the front: shoulders, a waist and short sleeves.
    constexpr std::array<Pt, 12> kTorso = { { { 12.5, 5 }, { 16, 8 }, { 19.5, 5 }, { 25, 7 }, { 29, 14 }, { 25, 16 },
        { 23.5, 14 }, { 23, 28 }, { 9, 28 }, { 8.5, 14 }, { 7, 16 }, { 3, 14 } } };

    void Torso(cairo_t* cr, const Ramp& ramp)
    {
        std::array<Pt, 13> pts {};
        for (size_t i = 0; i < kTorso.size(); ++i)
            pts[i] = kTorso[i];
        pts[12] = { 7, 7 };
        Polygon(cr, pts, ramp, L);
    }

    // Draws `mark` clipped to the torso.
    template <class F> void InsideTorso(cairo_t* cr, F mark)
    {
        cairo_save(cr);
        std::array<Pt, 13> pts {};
        for (size_t i = 0; i < kTorso.size(); ++i)
            pts[i] = kTorso[i];
        pts[12] = { 7, 7 };
        PolygonPath(cr, pts);
        cairo_clip(cr);
        mark();
        cairo_restore(cr);
    }

    void Stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0)
    {
        SetColour(cr, c, alpha);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }

    void Armour(cairo_t* cr, const GearIcon& icon)
    {
        switch (icon.gear) {
        case Gear::Clothes:
            // A plain tunic with a laced neck and a rope belt.
            Torso(cr, MakeRamp(0xb8a880));
            cairo_move_to(cr, 14, 7);
            cairo_line_to(cr, 16, 12);
            cairo_line_to(cr, 18, 7);
            Stroke(cr, Hex(0x5a4a30), 0.9);
            RoundedBox(cr, 8.8, 21, 14.4, 2.2, 1, MakeRamp(0x8a6a40), 0.7);
            break;
        case Gear::Leather:
            Torso(cr, MakeRamp(0x9a6438));
            InsideTorso(cr, [&] {
                // Stitched panels and a strap across the chest.
                for (double x : { 12.0, 20.0 }) {
                    cairo_move_to(cr, x, 9);
                    cairo_line_to(cr, x, 28);
                }
                cairo_set_dash(cr, std::array<double, 2> { 1.2, 1.0 }.data(), 2, 0);
                Stroke(cr, Hex(0xe0c090), 0.6);
                cairo_set_dash(cr, nullptr, 0, 0);
                cairo_move_to(cr, 8, 10);
                cairo_line_to(cr, 24, 22);
                Stroke(cr, Hex(0x4a2c18), 2.2);
            });
            RoundedBox(cr, 8.8, 22, 14.4, 2.4, 1, MakeRamp(0x4a2c18), 0.7);
            RoundedBox(cr, 14.6, 21.8, 2.8, 2.8, 0.6, MakeRamp(0xc0a050), 0.6);
            break;
        case Gear::ChainMail:
            Torso(cr, MakeRamp(0x9aa4ae));
            InsideTorso(cr, [&] {
                // Rows of interlocking rings.
                for (int row = 0; row < 10; ++row)
                    for (int col = 0; col < 11; ++col) {
                        const double x = 3 + col * 2.7 + (row % 2) * 1.35, y = 5 + row * 2.5;
                        cairo_new_sub_path(cr);
                        cairo_arc(cr, x, y, 1.15, 0, 2 * M_PI);
                    }
                Stroke(cr, Hex(0x3a4048), 0.75);
            });
            break;
        case Gear::ScaleMail:
            Torso(cr, MakeRamp(0x8a9a88));
            InsideTorso(cr, [&] {
                // Overlapping scales, each lit on its upper edge.
                for (int row = 0; row < 9; ++row)
                    for (int col = 0; col < 9; ++col) {
                        const double x = 3 + col * 3.2 + (row % 2) * 1.6, y = 6 + row * 2.6;
                        cairo_new_sub_path(cr);
                        cairo_arc(cr, x, y, 1.7, 0, M_PI);
                    }
                Stroke(cr, Hex(0x3a4838), 0.6);
            });
            break;
        default: {
            // Plate: bright steel, a ridge down the breast, round pauldrons; a named suit is
            // trimmed in its virtue's colour with a gem at the heart.
            const bool named = icon.virtue != Virtue::None;
            Torso(cr, MakeRamp(named ? Mix(Hex(0xc0ccd8), VirtueColour(icon.virtue), 0.22) : Hex(0xc0ccd8)));
            InsideTorso(cr, [&] {
                cairo_move_to(cr, 16, 9);
                cairo_line_to(cr, 16, 27);
                Stroke(cr, Hex(0xf0f6ff), 1.0, 0.8);
                cairo_move_to(cr, 9, 20);
                cairo_curve_to(cr, 13, 22, 19, 22, 23, 20);
                Stroke(cr, Hex(0x5a6470), 0.8);
            });
            const Ramp trim
                = named ? MakeRamp(Mix(Hex(0xa8b4c0), VirtueColour(icon.virtue), 0.55)) : MakeRamp(0xa8b4c0);
            Ellipse(cr, { 6.5, 10 }, 4.2, 3.4, -20, trim, L);
            Ellipse(cr, { 25.5, 10 }, 4.2, 3.4, 20, trim, L);
            if (named)
                Gem(cr, { 16, 14 }, 2.4, icon.virtue);
            break;
        }
        }
        Gloss(cr, { 11, 11 }, 3, 2, 0.35);
    }

    void Charm(cairo_t* cr)
    {
        // A brocade pouch charm on a knotted cord, a golden mark on its face.
        cairo_move_to(cr, 16, 3);
        cairo_curve_to(cr, 13, 1, 11, 4, 14, 6);
        cairo_move_to(cr, 16, 3);
        cairo_curve_to(cr, 19, 1, 21, 4, 18, 6);
        Stroke(cr, Hex(0xf0e0a0), 1.2);
        const std::array<Pt, 6> pouch = { { { 11, 8 }, { 16, 5.5 }, { 21, 8 }, { 22, 27 }, { 10, 27 }, { 11, 8 } } };
        Polygon(cr, pouch, MakeRamp(0xc83838), L, true);
        RoundedBox(cr, 12.5, 11, 7, 11, 1, MakeRamp(0xf0e8d0), 0.7);
        Ellipse(cr, { 16, 16.5 }, 2.2, 2.2, 0, MakeRamp(0xe0b030), 0.6);
        RoundedBox(cr, 11.5, 7.4, 9, 1.8, 0.8, MakeRamp(0xe8c850), 0.6);
    }

    void Ring(cairo_t* cr, Virtue v)
    {
        const Ramp gold = MakeRamp(0xe0b840);
        // The band: an ellipse with its middle cut out, seen a little from above.
        cairo_save(cr);
        EllipsePath(cr, { 16, 19 }, 10, 7.5);
        EllipsePath(cr, { 16, 19.5 }, 7, 4.8);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        PaintShaded(cr, gold, L);
        cairo_restore(cr);
        // The setting and the stone.
        RoundedBox(cr, 12, 9, 8, 4, 1.2, gold, 0.9);
        const std::array<Pt, 6> stone = { { { 12, 8 }, { 14, 4.5 }, { 18, 4.5 }, { 20, 8 }, { 18, 11 }, { 14, 11 } } };
        Polygon(cr, stone, MakeRamp(VirtueColour(v)), 0.9);
        Gloss(cr, { 14.8, 6.5 }, 1.6, 1.0, 0.95);
    }

    void Necklace(cairo_t* cr, Virtue v)
    {
        // Beads hanging in a loop from the top, and a pendant jewel.
        for (int k = 0; k <= 14; ++k) {
            const double a = M_PI * (0.05 + 0.9 * k / 14.0);
            const Pt p { 16 + std::cos(a) * 12, 4 + std::sin(a) * 13 };
            Ellipse(cr, p, 1.2, 1.2, 0, MakeRamp(0xe0c050), 0.5);
        }
        SoftGlow(cr, { 16, 23 }, 8, VirtueColour(v), 0.5);
        const std::array<Pt, 5> drop = { { { 16, 16 }, { 20.5, 22 }, { 18.5, 27.5 }, { 13.5, 27.5 }, { 11.5, 22 } } };
        Polygon(cr, drop, MakeRamp(0xe0b840), L, true);
        if (v == Virtue::Life) {
            // A heart of red for life.
            cairo_move_to(cr, 16, 26);
            cairo_curve_to(cr, 11, 22, 13, 18.5, 16, 21);
            cairo_curve_to(cr, 19, 18.5, 21, 22, 16, 26);
            PaintShaded(cr, MakeRamp(0xe04050), 0.7);
        } else {
            Gem(cr, { 16, 22.5 }, 3, v);
        }
    }

} // namespace

void DrawWearIcon(cairo_t* cr, const GearIcon& icon)
{
    switch (icon.gear) {
    case Gear::Charm:
        Charm(cr);
        break;
    case Gear::Ring:
        Ring(cr, icon.virtue);
        break;
    case Gear::Necklace:
        Necklace(cr, icon.virtue);
        break;
    default:
        Armour(cr, icon);
        break;
    }
}

} // namespace art
