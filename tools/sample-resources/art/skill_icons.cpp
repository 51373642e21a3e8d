// Skill icons: a round badge rimmed in the job's colour with the skill's sign on it, so that a
// skill reads at once as a skill (not an item) and as whose it is.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/icon_drawing.h"
#include "tools/sample-resources/art/item_shapes.h"

namespace art {
namespace {

    // L is the shared icon outline width, given to the heavier sigil shapes so their outlines
    // match the other icons.
    constexpr double L = kIconLine;
    // kC is the badge's centre, the same 16,16 that Badge's arcs and DrawSkillIcon's clip use.
    constexpr Pt kC { 16, 16 };

    // Swordsman steel blue, acolyte gold, thief violet, archer green, merchant amber, magician
    // indigo, novice brown.
    constexpr std::array<uint32_t, 7> kJobColour
        = { 0x3868b0, 0xc8a040, 0x7048a0, 0x3a8a48, 0xc07830, 0x4838a8, 0x8a6a48 };

    void Badge(cairo_t* cr, int job)
    {
        // The job wraps round the seven colours, so job 9 takes index 2 (violet) instead of
        // reading past the table.
        const Rgb c = Hex(kJobColour[size_t(job) % kJobColour.size()]);
        // The gradient runs from a small circle up and left of centre out to the whole badge, so
        // the badge looks lit from the upper left.
        cairo_pattern_t* p = cairo_pattern_create_radial(12, 11, 2, 16, 16, 15);
        const Rgb in = Shade(c, 0.75), out = Shade(c, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0, in.r, in.g, in.b);
        cairo_pattern_add_color_stop_rgb(p, 1, out.r, out.g, out.b);
        cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        // The fill keeps the circle as the current path so the dark outline can stroke it next.
        // The pattern can be released once it is set as the source, because cairo holds its own
        // reference.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColour(cr, Hex(0x101018));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // A lighter ring just inside the dark outline, centred at radius 13.2 with a width of 1.6.
        ArcBand(cr, kC, 13.2, 0, 360, 1.6, MakeRamp(Shade(c, 1.35)), 0);
    }

    // Strokes and so consumes the current path. The round caps soften the ends of open lines such
    // as the halo, fletching and streaks.
    void Stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0)
    {
        SetColour(cr, c, alpha);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }

    // A crescent of a cut from a to b bowing out by `bow`.
    void Slash(cairo_t* cr, Pt a, Pt b, double bow, Rgb colour)
    {
        const Pt m = Lerp(a, b, 0.5);
        // n is the cut's perpendicular scaled to length bow, and bow's sign picks the side. For
        // a=(6,6), b=(26,26) and bow 4.5 this gives n≈(-3.18,3.18), so the cut bows down and to
        // the left.
        const Pt n = Pt { -(b.y - a.y), b.x - a.x } * (bow / std::hypot(b.x - a.x, b.y - a.y));
        cairo_move_to(cr, a.x, a.y);
        // The outer edge bulges to 1.6 times n and the return edge to 0.6 times n. The gap between
        // them gives the crescent its thickness, and both ends taper to points at a and b.
        cairo_curve_to(cr, m.x + n.x * 1.6, m.y + n.y * 1.6, m.x + n.x * 1.6, m.y + n.y * 1.6, b.x, b.y);
        cairo_curve_to(cr, m.x + n.x * 0.6, m.y + n.y * 0.6, m.x + n.x * 0.6, m.y + n.y * 0.6, a.x, a.y);
        PaintFlat(cr, colour, Shade(colour, 0.45), 0.7);
    }

    void Arrow(cairo_t* cr, Pt tail, Pt head, Rgb shaft, Rgb tip, double scale = 1.0)
    {
        // tail and head must differ, since the direction is divided by their distance.
        const double len = std::hypot(head.x - tail.x, head.y - tail.y);
        const Pt d = (head - tail) * (1.0 / len), n { -d.y, d.x };
        cairo_move_to(cr, tail.x, tail.y);
        // The shaft stops 3*scale short of the head so its round cap hides under the arrowhead,
        // which is 4*scale long.
        cairo_line_to(cr, head.x - d.x * 3 * scale, head.y - d.y * 3 * scale);
        Stroke(cr, shaft, 1.3 * scale);
        const std::array<Pt, 3> h
            = { { head, head - d * (4 * scale) + n * (2.2 * scale), head - d * (4 * scale) - n * (2.2 * scale) } };
        Polygon(cr, h, MakeRamp(tip), 0.6);
        // The two fletching lines run from 3*scale up the shaft back out to either side of the
        // tail, s being -1 and then +1. They are stroked together in near-white.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, tail.x + d.x * 3 * scale, tail.y + d.y * 3 * scale);
            cairo_line_to(cr, tail.x + n.x * s * 2.2 * scale, tail.y + n.y * s * 2.2 * scale);
        }
        Stroke(cr, Hex(0xf0f0f0), 1.0 * scale);
    }

    void Star(cairo_t* cr, Pt c, double r, Rgb colour, int points = 4)
    {
        // The path is cleared first so the loop's first vertex starts a fresh subpath.
        cairo_new_path(cr);
        // The star has 2*points vertices, alternating between r and 0.32r, starting at the top and
        // stepping pi/points. With 4 points that makes eight vertices 45 degrees apart, with tips
        // at top, right, bottom and left.
        for (int k = 0; k < 2 * points; ++k) {
            const double a = -M_PI / 2 + k * M_PI / points;
            const double rr = k % 2 == 0 ? r : r * 0.32;
            if (k == 0)
                cairo_move_to(cr, c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
            else
                cairo_line_to(cr, c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
        }
        cairo_close_path(cr);
        PaintFlat(cr, colour, Shade(colour, 0.5), 0.5);
    }

    void Flame(cairo_t* cr, Pt base, double h, double w, uint32_t outer, uint32_t inner)
    {
        // shape(s) draws the flame scaled by s about its base: the tip sits h*s above the base and
        // the body swells w*s to the left before curling back on the right.
        auto shape = [&](double s) {
            cairo_move_to(cr, base.x, base.y);
            cairo_curve_to(cr, base.x - w * s, base.y, base.x - w * s, base.y - h * 0.5 * s, base.x, base.y - h * s);
            cairo_curve_to(cr, base.x + w * 0.2 * s, base.y - h * 0.55 * s, base.x + w * s, base.y - h * 0.4 * s,
                base.x + w * 0.8 * s, base.y - h * 0.15 * s);
            cairo_curve_to(cr, base.x + w * 0.6 * s, base.y, base.x + w * 0.2 * s, base.y, base.x, base.y);
        };
        shape(1.0);
        PaintShaded(cr, MakeRamp(outer), 0.8);
        // The core reuses the same base at 0.55 scale, so it sits low in the flame. It is painted
        // flat in the inner colour with no outline.
        shape(0.55);
        PaintFlat(cr, Hex(inner), Hex(inner), 0);
    }

    void Person(cairo_t* cr, Pt foot, double s, Rgb colour, double alpha)
    {
        // Drawing into a group and painting it once with alpha keeps the overlap of head and body
        // from showing darker than the rest.
        cairo_push_group(cr);
        Ellipse(cr, foot + Pt { 0, -16 * s }, 3 * s, 3 * s, 0, MakeRamp(colour), 0.8);
        const std::array<Pt, 5> body = { { foot + Pt { -4.5 * s, 0 }, foot + Pt { -3.5 * s, -11 * s },
            foot + Pt { 0, -13 * s }, foot + Pt { 3.5 * s, -11 * s }, foot + Pt { 4.5 * s, 0 } } };
        Polygon(cr, body, MakeRamp(colour), 0.8, true);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }

    void DrawSigil(cairo_t* cr, Sigil sigil)
    {
        switch (sigil) {
        case Sigil::CrossCut:
            SoftGlow(cr, kC, 12, Hex(0x90c8ff), 0.6);
            Slash(cr, { 6, 6 }, { 26, 26 }, 4.5, Hex(0xf0f8ff));
            // The negative bow flips the normal, so this cut also bows downward, to the lower
            // right, mirroring the first.
            Slash(cr, { 26, 6 }, { 6, 26 }, -4.5, Hex(0xf0f8ff));
            Star(cr, kC, 4, Hex(0xffffff));
            break;
        case Sigil::Whirlwind:
            // Three arcs with radii 4, 7.6 and 11.2, each starting 120 degrees further round and
            // spanning 250 degrees, so together they read as a spiral.
            for (int k = 0; k < 3; ++k)
                ArcBand(cr, kC, 4 + k * 3.6, k * 120.0, k * 120.0 + 250, 2.4, MakeRamp(Hex(0xd8f4ff)), 0.6);
            Star(cr, kC, 3.5, Hex(0xffffff));
            break;
        case Sigil::Aura: {
            SoftGlow(cr, { 16, 17 }, 12, Hex(0xff8020), 0.9);
            Flame(cr, { 16, 26 }, 19, 8, 0xf06020, 0xffe080);
            break;
        }
        case Sigil::HealingLight:
            SoftGlow(cr, kC, 13, Hex(0x80ff90), 0.9);
            // Two boxes, 5 by 18 and 18 by 5, both centred on 16,16, form the green cross.
            RoundedBox(cr, 13.5, 7, 5, 18, 1.2, MakeRamp(0x50d060), 0.8);
            RoundedBox(cr, 7, 13.5, 18, 5, 1.2, MakeRamp(0x50d060), 0.8);
            break;
        case Sigil::HolyArrow:
            SoftGlow(cr, { 20, 12 }, 10, Hex(0xfff0a0), 0.8);
            Arrow(cr, { 7, 25 }, { 25, 7 }, Hex(0xfff0b0), Hex(0xffe060), 1.1);
            break;
        case Sigil::Blessing: {
            SoftGlow(cr, { 16, 18 }, 11, Hex(0xfff4c0), 0.7);
            for (const double s : { -1.0, 1.0 }) {
                const std::array<Pt, 5> wing = { { { 16 + s * 1.5, 19 }, { 16 + s * 11, 11 }, { 16 + s * 10, 17 },
                    { 16 + s * 8, 21 }, { 16 + s * 4, 24 } } };
                Polygon(cr, wing, MakeRamp(0xf8f8f0), 0.7, true);
            }
            // The circle is built under a squashing transform and the transform is restored before
            // stroking. The halo comes out as a 10 by 4 ellipse, while its line stays an even 1.6
            // wide.
            cairo_save(cr);
            cairo_translate(cr, 16, 8.5);
            cairo_scale(cr, 1, 0.4);
            cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
            cairo_restore(cr);
            Stroke(cr, Hex(0xffe060), 1.6);
            break;
        }
        case Sigil::Protection: {
            SoftGlow(cr, kC, 13, Hex(0xa0d0ff), 0.7);
            const std::array<Pt, 5> shield = { { { 8, 8 }, { 16, 5.5 }, { 24, 8 }, { 22, 20 }, { 16, 26 } } };
            // The five shield points are copied and (10,20) is added to mirror (22,20), closing
            // the left side of the shield.
            std::array<Pt, 6> closed {};
            for (size_t i = 0; i < shield.size(); ++i)
                closed[i] = shield[i];
            closed[5] = { 10, 20 };
            Polygon(cr, closed, MakeRamp(0x5888d8), L, true);
            RoundedBox(cr, 15, 10, 2, 11, 0.6, MakeRamp(0xf0e0a0), 0.5);
            RoundedBox(cr, 11.5, 13, 9, 2, 0.6, MakeRamp(0xf0e0a0), 0.5);
            break;
        }
        case Sigil::PoisonBlade: {
            const std::array<Pt, 5> blade = { { { 9, 23 }, { 20, 9 }, { 24, 6 }, { 22.5, 11 }, { 11, 25 } } };
            Polygon(cr, blade, MakeRamp(0xb8c4d0), L);
            Capsule(cr, { 6, 26 }, { 9.5, 22.5 }, 1.6, 1.6, MakeRamp(0x5a3a28), 0.8);
            // Three poison drops, each pointed 3 above d and rounded 2.2 below it.
            for (const Pt d : { Pt { 17, 18 }, Pt { 22, 16 }, Pt { 13, 22 } }) {
                cairo_move_to(cr, d.x, d.y - 3);
                cairo_curve_to(cr, d.x + 2.2, d.y, d.x + 1.6, d.y + 2.2, d.x, d.y + 2.2);
                cairo_curve_to(cr, d.x - 1.6, d.y + 2.2, d.x - 2.2, d.y, d.x, d.y - 3);
                PaintShaded(cr, MakeRamp(0x70e040), 0.6);
            }
            break;
        }
        case Sigil::ShadowDouble:
            // The dim, dark double is drawn first, further left, so the solid figure overlaps it.
            Person(cr, { 12, 27 }, 1.1, Hex(0x302040), 0.55);
            Person(cr, { 19, 27 }, 1.1, Hex(0x6a5090), 1.0);
            break;
        case Sigil::RapidShot:
            for (int k = 0; k < 3; ++k)
                Arrow(cr, { 5.0, 10.0 + k * 6 }, { 27.0, 10.0 + k * 6 }, Hex(0xc8a070), Hex(0xd0d8e0), 0.85);
            break;
        case Sigil::PiercingArrow:
            // The rings are drawn largest first (radii 9.6, 6.4, 3.2) so each smaller one lies on
            // top. Odd k is red, making the outer ring and the centre red with white between.
            for (int k = 3; k >= 1; --k) {
                EllipsePath(cr, { 18, 16 }, k * 3.2, k * 3.2);
                PaintFlat(cr, Hex(k % 2 ? 0xe04040 : 0xf0f0f0), Hex(0x401010), 0.6);
            }
            Arrow(cr, { 4, 16 }, { 29, 16 }, Hex(0xc8a070), Hex(0xd0d8e0), 1.0);
            break;
        case Sigil::ArrowRain:
            for (int k = 0; k < 4; ++k) {
                // The arrows sit at x 7, 12.5, 18 and 23.5, with their tails alternating between y
                // 4 and 9. Each slants 4 to the right over 18 downward.
                const double x = 7 + k * 5.5, y = 4 + (k % 2) * 5;
                Arrow(cr, { x - 3, y }, { x + 1, y + 18 }, Hex(0xf0d8a8), Hex(0xe8f0f8), 0.9);
            }
            break;
        case Sigil::HammerBlow:
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, 10 + k * 5, 27);
                cairo_line_to(cr, 7 + k * 7.5, 30);
            }
            Stroke(cr, Hex(0xffe080), 1.2);
            Capsule(cr, { 23, 24 }, { 12, 13 }, 1.4, 1.4, MakeRamp(0x8a5a30), 0.8);
            // The head is drawn about the handle's upper end, turned 45 degrees so it lies across
            // the handle.
            cairo_save(cr);
            cairo_translate(cr, 12, 13);
            cairo_rotate(cr, M_PI / 4);
            RoundedBox(cr, -6.5, -3.8, 13, 7.6, 1.6, MakeRamp(0xa8b0b8), L);
            cairo_restore(cr);
            break;
        case Sigil::CoinToss:
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, 6 + k * 3, 26 - k * 2);
                cairo_line_to(cr, 10 + k * 6, 18 - k * 5);
            }
            Stroke(cr, Hex(0xfff0a0), 0.9, 0.7);
            cairo_save(cr);
            // At half scale, Coin's coordinates are doubled: the coins land at (12,19), (20,13)
            // and (24,23) with radii 4.5, 4.5 and 4.
            cairo_scale(cr, 0.5, 0.5);
            Coin(cr, 24, 38, 9, 0xe8c040);
            Coin(cr, 40, 26, 9, 0xe8c040);
            Coin(cr, 48, 46, 8, 0xe8c040);
            cairo_restore(cr);
            break;
        case Sigil::Fireball: {
            SoftGlow(cr, { 19, 13 }, 13, Hex(0xff6010), 0.9);
            // A comet's tail of flame trailing down to the lower left.
            const std::array<Pt, 4> tail = { { { 13.5, 9 }, { 4, 27 }, { 23, 18.5 }, { 19, 13 } } };
            Polygon(cr, tail, MakeRamp(0xf08020), 0, true);
            const std::array<Pt, 4> core = { { { 15.5, 12 }, { 8, 24 }, { 20, 16.5 }, { 19, 13 } } };
            Polygon(cr, core, MakeRamp(0xffd060), 0, true);
            Ellipse(cr, { 19, 13 }, 6.5, 6.5, 0, MakeRamp(0xf07020), 0.8);
            Ellipse(cr, { 18, 12 }, 3.6, 3.6, 0, MakeRamp(0xfff0a0), 0);
            break;
        }
        case Sigil::Lightning: {
            SoftGlow(cr, kC, 12, Hex(0xfff060), 0.7);
            const std::array<Pt, 7> bolt
                = { { { 19, 4 }, { 9, 17 }, { 15, 17 }, { 11, 28 }, { 23, 13 }, { 17, 13 }, { 22, 4 } } };
            Polygon(cr, bolt, MakeRamp(0xffe040), L);
            break;
        }
        case Sigil::Icicle:
            for (int k = 0; k < 3; ++k) {
                // The middle icicle (k 1, at x 16) hangs 20 long, and the outer two at x 9 and 23
                // hang 14.
                const double x = 9 + k * 7, len = k == 1 ? 20 : 14;
                const std::array<Pt, 3> ice = { { { x - 3, 6 }, { x + 3, 6 }, { x, 6 + len } } };
                Polygon(cr, ice, MakeRamp(0xa8e0ff), 0.8);
            }
            // The ledge is drawn after the icicles so it covers their tops at y 6.
            RoundedBox(cr, 5, 4, 22, 3.5, 1.5, MakeRamp(0xe8f8ff), 0.8);
            break;
        case Sigil::ManaSpring: {
            SoftGlow(cr, { 16, 17 }, 12, Hex(0x60a0ff), 0.8);
            cairo_move_to(cr, 16, 5);
            cairo_curve_to(cr, 23, 14, 23, 25, 16, 25);
            cairo_curve_to(cr, 9, 25, 9, 14, 16, 5);
            PaintShaded(cr, MakeRamp(0x3878f0), L);
            Gloss(cr, { 13.5, 17 }, 2, 3, 0.8);
            Star(cr, { 24, 8 }, 3, Hex(0xd0e8ff));
            Star(cr, { 8, 11 }, 2.4, Hex(0xd0e8ff));
            break;
        }
        case Sigil::FirstAid:
            // A roll of bandage with a red cross on it.
            RoundedBox(cr, 7, 8, 18, 16, 3, MakeRamp(0xf4f0e8), L);
            RoundedBox(cr, 14, 10.5, 4, 11, 0.6, MakeRamp(0xe03838), 0.5);
            RoundedBox(cr, 10.5, 14, 11, 4, 0.6, MakeRamp(0xe03838), 0.5);
            cairo_move_to(cr, 25, 20);
            cairo_curve_to(cr, 28, 22, 27, 26, 22, 27);
            Stroke(cr, Hex(0xf4f0e8), 2.4);
            break;
        }
    }

} // namespace

// The badge is drawn unclipped so its full outline shows. The sigil is then clipped to a radius-14
// disc, keeping shapes that reach the edges inside the rim. Restoring the state drops the clip for
// whatever the caller draws next.
void DrawSkillIcon(cairo_t* cr, const SkillIcon& icon)
{
    Badge(cr, icon.job);
    cairo_save(cr);
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    cairo_clip(cr);
    DrawSigil(cr, icon.sigil);
    cairo_restore(cr);
}

} // namespace art
