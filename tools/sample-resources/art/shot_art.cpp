// The shots and thrown things of the jobs: field objects, drawn by the field like any object with
// the cell their own motion picks. Their point is the middle of the cell's bottom edge (a shot's
// feet lie on it), cell 0 is the shadow the field draws on the ground under them, and they face
// right (the field mirrors them when they fly left).
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/effect_art.h"
#include "tools/sample-resources/art/effect_light.h"

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;
    constexpr double kLine = 1.3; // outline of these small things

    // The shadow on the ground under a shot (cell 0): its dense core, as the creatures' shadows are.
    void DrawShadowCell(ArtSheet& sheet, double rx)
    {
        sheet.DrawCell(0, [&](cairo_t* cr) {
            const double w = sheet.cell_w(), h = sheet.cell_h();
            SoftShadow(cr, { w / 2, h - 6 }, rx, std::max(3.0, rx * 0.3), 0.85);
        });
    }

    // Draws `draw` turned by `deg` (clockwise, y down) about `c`, in coordinates centred there.
    template <typename Draw> void Turned(cairo_t* cr, Pt c, double deg, Draw draw)
    {
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, deg * kDeg);
        draw();
        cairo_restore(cr);
    }

    // Arrows (6 x 3): a row per kind of shot (a plain arrow, a charged one, a skill's arrow of
    // light), across it the arrow pointing up, level, and ever steeper down as it drops.
    void DrawArrows(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        constexpr std::array<double, 5> kAngles = { -22, 0, 20, 38, 52 };
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Ramp wood = MakeRamp(0x9a6a3a), steel = MakeRamp(0xc8d0d8), brass = MakeRamp(0xe0b040);
        DrawShadowCell(sheet, 14);
        // The wakes of light first, dithered against the key, then the arrows sharp over them.
        const auto each = [&](const auto& draw) {
            for (uint32_t row = 0; row < sheet.rows() && row < 3; ++row)
                for (uint32_t col = 1; col <= kAngles.size() && col < sheet.cols(); ++col)
                    draw(row, col, row * sheet.cols() + col);
        };
        constexpr double half = 25;
        each([&](uint32_t row, uint32_t col, uint32_t cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                Turned(cr, { w / 2, h - 30 }, kAngles[col - 1], [&] {
                    if (row == 2) {
                        Streak(cr, { -half - 10, 0 }, { half - 4, 0 }, 12, Hex(0xffd040));
                        Glow(cr, { half - 8, 0 }, 14, Hex(0xfff0a0), 0.9, 0.3);
                    } else if (row == 1) {
                        Streak(cr, { -half - 10, 0 }, { -half + 18, 0 }, 9, Hex(0xa0d8ff), 0.9);
                    }
                });
            });
            DitherCell(sheet, cell);
        });
        each([&](uint32_t row, uint32_t col, uint32_t cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                Turned(cr, { w / 2, h - 30 }, kAngles[col - 1], [&] {
                    const Ramp& shaft = row == 2 ? brass : wood;
                    Capsule(cr, { -half, 0 }, { half - 8, 0 }, 1.6, 1.6, shaft, kLine);
                    // Fletching.
                    const Ramp vane = MakeRamp(row == 0 ? 0xf0ece0 : (row == 1 ? 0xd83a30 : 0xfff2b0));
                    for (const double side : { -1.0, 1.0 }) {
                        const Pt v[]
                            = { { -half + 1, 0 }, { -half - 4, side * 6 }, { -half + 9, side * 5 }, { -half + 12, 0 } };
                        Polygon(cr, v, vane, kLine);
                    }
                    const Pt tip[] = { { half + 2, 0 }, { half - 9, -5 }, { half - 7, 0 }, { half - 9, 5 } };
                    Polygon(cr, tip, row == 2 ? brass : steel, kLine);
                });
            });
        });
    }

    // The merchant's cart (5 x 1): a handcart of goods rolling forward, its wheel a quarter turn
    // further in each cell.
    void DrawCart(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Ramp wood = MakeRamp(0xb07a42), dark = MakeRamp(0x6e4a2a), sack = MakeRamp(0xd8c08a),
                   iron = MakeRamp(0x6a7078);
        DrawShadowCell(sheet, 24);
        for (uint32_t cell = 1; cell < 5 && cell < sheet.cols() * sheet.rows(); ++cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double ground = h - 4, r = 11;
                const Pt hub { w * 0.5, ground - r };
                // The handles trail behind.
                Capsule(cr, { w * 0.08, ground - 30 }, { w * 0.3, ground - 24 }, 2, 2, dark, kLine);
                // Goods: two sacks and a crate.
                Ellipse(cr, { w * 0.42, ground - 35 }, 9, 8, -10, sack, kLine);
                RoundedBox(cr, w * 0.52, ground - 44, 16, 14, 2, wood, kLine);
                Ellipse(cr, { w * 0.62, ground - 33 }, 10, 7, 15, sack, kLine);
                // The bed.
                RoundedBox(cr, w * 0.22, ground - 28, w * 0.62, 10, 2, wood, kLine);
                Stripes(cr, w * 0.22, ground - 28, w * 0.62, 10, 8, 1, 90, dark.dark, 0.5);
                // The wheel, turning.
                Ellipse(cr, hub, r, r, 0, iron, kLine);
                Ellipse(cr, hub, r - 2.5, r - 2.5, 0, wood, kLine);
                for (int k = 0; k < 4; ++k) {
                    const double a = (k * 45.0 + (cell - 1) * 22.5) * kDeg;
                    const Pt d { std::cos(a) * (r - 2.5), std::sin(a) * (r - 2.5) };
                    Capsule(cr, hub - d, hub + d, 1.1, 1.1, dark, 0.8);
                }
                Ellipse(cr, hub, 2.5, 2.5, 0, iron, 0.8);
            });
        }
    }

    // A spinning thrown tool (hammer, knife): cells 1-4 a quarter turn apart, turning forward
    // (clockwise as it flies right), with a swish of motion behind its far end.
    template <typename Draw> void DrawSpinning(ArtSheet& sheet, Pt pivot, double swish, Draw draw)
    {
        for (uint32_t cell = 1; cell < 5 && cell < sheet.cols() * sheet.rows(); ++cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                const double deg = (cell - 1) * 90.0;
                cairo_new_path(cr);
                cairo_arc(cr, pivot.x, pivot.y, swish, (deg - 150) * kDeg, (deg - 95) * kDeg);
                LightStroke(cr, 2.2, Hex(0xe8f0ff), 0.55);
                Turned(cr, pivot, deg, draw(cr));
            });
        }
    }

    void DrawHammer(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Ramp wood = MakeRamp(0xa87440), iron = MakeRamp(0x8a929c), band = MakeRamp(0x5a4636);
        DrawShadowCell(sheet, 30);
        DrawSpinning(sheet, { w / 2, h - 62 }, 46, [&](cairo_t* cr) {
            // Pointing up at a quarter turn of 0: the handle below the pivot, the head above.
            return [cr, &wood, &iron, &band] {
                Capsule(cr, { 0, 40 }, { 0, -30 }, 3.5, 3.5, wood, kLine);
                RoundedBox(cr, -26, -46, 52, 24, 4, iron, kLine);
                RoundedBox(cr, -6, -48, 12, 28, 2, band, kLine);
                Capsule(cr, { 0, 36 }, { 0, 42 }, 4.2, 4.2, band, kLine);
            };
        });
    }

    void DrawKnife(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Ramp steel = MakeRamp(0xd8dee8), grip = MakeRamp(0x5a3a26), guard = MakeRamp(0xc89a40);
        DrawShadowCell(sheet, 10);
        DrawSpinning(sheet, { w / 2, h - 24 }, 13, [&](cairo_t* cr) {
            return [cr, &steel, &grip, &guard] {
                const Pt blade[] = { { 0, -14 }, { 3, -4 }, { 2.5, 2 }, { -2.5, 2 }, { -2.5, -6 } };
                Polygon(cr, blade, steel, kLine);
                Capsule(cr, { -4, 2.5 }, { 4, 2.5 }, 1.4, 1.4, guard, kLine);
                Capsule(cr, { 0, 4 }, { 0, 12 }, 2, 2.2, grip, kLine);
            };
        });
    }

    // The merchant's bomb (2 x 1): a round black bomb, its fuse fizzing.
    void DrawBomb(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        DrawShadowCell(sheet, 11);
        if (sheet.cols() * sheet.rows() > 1)
            sheet.DrawCell(1, [&](cairo_t* cr) {
                const Pt c { w / 2, h - 14 };
                cairo_new_path(cr);
                cairo_move_to(cr, c.x + 2, c.y - 13);
                cairo_curve_to(cr, c.x + 4, c.y - 22, c.x - 4, c.y - 24, c.x + 1, c.y - 31);
                cairo_set_line_width(cr, 2.2);
                SetColour(cr, Hex(0xa08050));
                cairo_stroke(cr);
                Ellipse(cr, c, 12.5, 12.5, 0, MakeRamp(0x303440), kLine);
                RoundedBox(cr, c.x - 4, c.y - 16, 8, 5, 1, MakeRamp(0x8a8f98), kLine);
                Ellipse(cr, c + Pt { -4.5, -4.5 }, 3, 2, -40, MakeRamp(0x8090a8), 0);
                const Pt spark = c + Pt { 1, -32 };
                StarPath(cr, spark, 5, 7, 2.2, -90);
                FillHot(cr, spark, 7, Hex(0xffe070), Hex(0xff6010));
            });
    }

    // The barrel (2 x 1): an oak keg with iron hoops.
    void DrawBarrel(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        DrawShadowCell(sheet, 16);
        if (sheet.cols() * sheet.rows() > 1)
            sheet.DrawCell(1, [&](cairo_t* cr) {
                const double top = h - 50, bottom = h - 3;
                const Pt body[] = { { w / 2 - 14, top }, { w / 2 + 14, top }, { w / 2 + 19, (top + bottom) / 2 },
                    { w / 2 + 14, bottom }, { w / 2 - 14, bottom }, { w / 2 - 19, (top + bottom) / 2 } };
                Polygon(cr, body, MakeRamp(0xb0783e), kLine, true);
                cairo_save(cr);
                PolygonPath(cr, body, true);
                cairo_clip(cr);
                Stripes(cr, 0, top, w, bottom - top, 7, 1.1, 90, Hex(0x6a4424), 0.6);
                for (const double y : { top + 7, bottom - 7 })
                    RoundedBox(cr, 0, y - 2.5, w, 5, 1, MakeRamp(0x5a6068), kLine);
                cairo_restore(cr);
                Ellipse(cr, { w / 2, top + 1 }, 13.5, 3.5, 0, MakeRamp(0x8a5a2e), kLine);
            });
    }

    // A bag of coins (2 x 1), tied at the neck, a coin glinting.
    void DrawMoneyBag(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        DrawShadowCell(sheet, 10);
        if (sheet.cols() * sheet.rows() > 1)
            sheet.DrawCell(1, [&](cairo_t* cr) {
                const Ramp cloth = MakeRamp(0xc8a468), gold = MakeRamp(0xf0c030);
                const Pt body[] = { { w / 2 - 4, h - 28 }, { w / 2 + 4, h - 28 }, { w / 2 + 11, h - 12 },
                    { w / 2 + 8, h - 2 }, { w / 2 - 8, h - 2 }, { w / 2 - 11, h - 12 } };
                Polygon(cr, body, cloth, kLine, true);
                const Pt neck[]
                    = { { w / 2 - 7, h - 36 }, { w / 2 + 7, h - 36 }, { w / 2 + 3, h - 27 }, { w / 2 - 3, h - 27 } };
                Polygon(cr, neck, cloth, kLine);
                Capsule(cr, { w / 2 - 5, h - 28 }, { w / 2 + 5, h - 28 }, 1.5, 1.5, MakeRamp(0x8a3020), 1.0);
                Ellipse(cr, { w / 2, h - 12 }, 4.5, 4.5, 0, gold, 1.0);
                Ellipse(cr, { w / 2 + 6, h - 40 }, 3.5, 3.5, 0, gold, 1.0);
                StarPath(cr, { w / 2 + 7, h - 41 }, 4, 5, 1, 0);
                FillHot(cr, { w / 2 + 7, h - 41 }, 5, Hex(0xfff4b0), Hex(0xf0c030));
            });
    }

    // The magician's falling bomb (2 x 1): a bomb of fire plunging down, its flames streaming up.
    void DrawFallingBomb(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        DrawShadowCell(sheet, 11);
        if (sheet.cols() * sheet.rows() > 1)
            sheet.DrawCell(1, [&](cairo_t* cr) {
                const Pt c { w / 2, h - 14 };
                Rng rng(SeedOf("falling-bomb"));
                for (int k = 0; k < 5; ++k) {
                    const double dx = rng.Uniform(-6, 6), len = rng.Uniform(26, 44);
                    Streak(cr, { c.x + dx * 0.6, c.y - len }, { c.x + dx * 0.3, c.y - 4 }, 10,
                        k % 2 == 0 ? Hex(0xff8020) : Hex(0xffd040));
                }
                Ellipse(cr, c, 11.5, 11.5, 0, MakeRamp(0x4a2a3a), kLine);
                Glow(cr, c + Pt { 0, 4 }, 10, Hex(0xff6010), 0.6);
                Ellipse(cr, c + Pt { -4, -4 }, 2.8, 1.8, -40, MakeRamp(0xc87a90), 0);
            });
        DitherCell(sheet, 1);
    }

    // The magic missile (4 x 7, a soft picture): cell 0 its shadow, cells 1-26 one loop of a
    // cyan bolt whose flame flickers and whose sparks circle it.
    void DrawMagicMissile(ArtSheet& sheet, const SheetJob& job)
    {
        sheet.finish = Finish::Alpha;
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Rgb cyan = Hex(0x70e0ff), deep = Hex(0x2a60ff);
        sheet.DrawCell(0, [&](cairo_t* cr) { SoftShadow(cr, { w / 2, h - 6 }, 12, 4, 0.55); });
        for (uint32_t i = 1; i < cells; ++i) {
            const double phase = double(i - 1) / (cells - 1) * 2 * M_PI;
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const Pt c { w * 0.6, h - 16 };
                Glow(cr, c, 20, deep, 0.6);
                // The wake behind and a flame licking up, flickering with the loop.
                Streak(cr, { c.x - 24, c.y - 3 + 2 * std::sin(phase * 3) }, c, 14, cyan, 0.9);
                const double lick = 22 + 8 * std::sin(phase * 4) + 5 * std::sin(phase * 7 + 1);
                Streak(cr, { c.x - 4 + 3 * std::sin(phase * 5), c.y - lick }, c, 12, cyan, 0.8);
                Glow(cr, c, 10, cyan, 1.0, 0.45);
                // Sparks circling.
                for (int k = 0; k < 3; ++k) {
                    const double a = phase * 2 + k * 2 * M_PI / 3;
                    const Pt s = c + Pt { std::cos(a) * 14, std::sin(a) * 5 - 6 };
                    StarPath(cr, s, 4, 4, 1, 45 * k);
                    FillHot(cr, s, 4, cyan, deep);
                }
            });
        }
    }

    // The standing wave (4 x 4, a soft picture 600 wide on the ground): cells 0-14 one loop of
    // violet light running out both ways along the ground in crests, each crest throwing up a
    // pillar of light.
    void DrawStandingWave(ArtSheet& sheet, const SheetJob& job)
    {
        sheet.finish = Finish::Alpha;
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h(), ground = h - 12, cx = w / 2;
        const Rgb violet = Hex(0xd890ff), deep = Hex(0x8030e0);
        for (uint32_t i = 0; i < cells; ++i) {
            const double u = double(i) / cells; // the loop's phase: crests move one spacing per loop
            sheet.DrawCell(i, [&](cairo_t* cr) {
                // The band of light along the ground.
                cairo_pattern_t* p = cairo_pattern_create_linear(0, ground - 34, 0, ground + 10);
                cairo_pattern_add_color_stop_rgba(p, 0, deep.r, deep.g, deep.b, 0);
                cairo_pattern_add_color_stop_rgba(p, 0.7, violet.r, violet.g, violet.b, 0.7);
                cairo_pattern_add_color_stop_rgba(p, 1, deep.r, deep.g, deep.b, 0);
                cairo_new_path(cr);
                cairo_rectangle(cr, cx - w * 0.48, ground - 34, w * 0.96, 44);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                // Crests running out from the middle, tallest near it.
                constexpr double kSpacing = 70;
                for (int k = 0; k < 5; ++k) {
                    const double d = (k + u) * kSpacing;
                    const double tall = (h - 30) * std::sqrt(std::max(0.0, 1 - d / (w * 0.5)))
                        * (0.6 + 0.4 * std::sin((k + u) * 1.7));
                    for (const double side : { -1.0, 1.0 }) {
                        const double x = cx + side * d;
                        if (tall < 8)
                            continue;
                        Streak(cr, { x, ground - tall }, { x, ground }, 22 * (1 - d / w), violet, 0.85);
                        cairo_new_path(cr);
                        cairo_move_to(cr, x - side * 26, ground);
                        cairo_curve_to(cr, x - side * 12, ground, x - side * 6, ground - 18, x, ground - 20);
                        cairo_curve_to(cr, x + side * 6, ground - 18, x + side * 12, ground, x + side * 26, ground);
                        LightStroke(cr, 3.2, violet, 0.9);
                    }
                }
                Glow(cr, { cx, ground - 10 }, 60, violet, 0.8, 0.3);
            });
        }
    }

    // A jagged bolt from `from` to `to` in `steps` kinks of up to `jag` pixels aside.
    void BoltPath(cairo_t* cr, Pt from, Pt to, int steps, double jag, uint64_t seed)
    {
        Rng rng(seed);
        cairo_new_path(cr);
        cairo_move_to(cr, from.x, from.y);
        for (int s = 1; s < steps; ++s) {
            const Pt p = Lerp(from, to, double(s) / steps);
            cairo_line_to(cr, p.x + rng.Uniform(-jag, jag), p.y + rng.Uniform(-jag, jag) * 0.3);
        }
        cairo_line_to(cr, to.x, to.y);
    }

    // The chain of lightning (3 x 1, soft): the game shows cells 0, 1, 2, 1, 0, so the bolt grows
    // from a flicker to its full strike and back.
    void DrawChainBolt(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Rgb bolt = Hex(0xfff27a);
        for (uint32_t cell = 0; cell < 3 && cell < sheet.cols() * sheet.rows(); ++cell) {
            const double power = (cell + 1) / 3.0;
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                Glow(cr, { w / 2, h - 8 }, 8 + 8 * power, bolt, 0.8 * power);
                BoltPath(cr, { w / 2, h * (0.75 - 0.7 * power) }, { w / 2, h - 6 }, 6, w * 0.3, SeedOf("chain", cell));
                LightStroke(cr, 1.2 + 1.6 * power, bolt, 0.5 + 0.5 * power);
            });
        }
    }

    // The lightning strike (2 x 1, soft): cell 0 the bolt coming down on the enemy with a flash
    // where it lands, cell 1 the charge crackling round it afterwards.
    void DrawLightningStrike(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Rgb bolt = Hex(0xfff27a), blue = Hex(0x9ad0ff);
        sheet.DrawCell(0, [&](cairo_t* cr) {
            Glow(cr, { w / 2, h - 10 }, 34, bolt, 0.9, 0.25);
            BoltPath(cr, { w / 2 + 6, 0 }, { w / 2, h - 8 }, 8, 12, SeedOf("strike"));
            LightStroke(cr, 3.5, bolt);
            BoltPath(cr, { w / 2, h * 0.4 }, { w / 2 + 26, h * 0.7 }, 4, 6, SeedOf("strike-fork"));
            LightStroke(cr, 1.6, bolt, 0.8);
            StarPath(cr, { w / 2, h - 8 }, 6, 22, 5, -90);
            FillHot(cr, { w / 2, h - 8 }, 22, bolt, Hex(0xffa020));
        });
        if (sheet.cols() * sheet.rows() > 1)
            sheet.DrawCell(1, [&](cairo_t* cr) {
                const Pt c { w / 2, h - 38 };
                Glow(cr, c, 36, blue, 0.35);
                for (int k = 0; k < 6; ++k) {
                    const double a = k * 60 + 20, b = a + 70;
                    BoltPath(cr, c + Pt { std::cos(a * kDeg) * 30, std::sin(a * kDeg) * 30 },
                        c + Pt { std::cos(b * kDeg) * 26, std::sin(b * kDeg) * 32 }, 4, 5, SeedOf("crackle", k));
                    LightStroke(cr, 1.4, k % 2 == 0 ? bolt : blue, 0.9);
                }
            });
    }

} // namespace

void RegisterShotArt(ArtRegistry& registry)
{
    registry.Add("archer-arrows", DrawArrows);
    registry.Add("cart", DrawCart);
    registry.Add("thrown-hammer", DrawHammer);
    registry.Add("thrown-knife", DrawKnife);
    registry.Add("bomb", DrawBomb);
    registry.Add("barrel", DrawBarrel);
    registry.Add("money-bag", DrawMoneyBag);
    registry.Add("falling-bomb", DrawFallingBomb);
    registry.Add("magic-missile", DrawMagicMissile);
    registry.Add("standing-wave", DrawStandingWave);
    registry.Add("chain-bolt", DrawChainBolt);
    registry.Add("lightning-strike", DrawLightningStrike);
}

} // namespace art
