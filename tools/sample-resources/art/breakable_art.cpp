// The field's breakable objects and the treasure box.
//
// break_object.png: one row per type 1000-1003 (a crate of coins, a barrel of healing draughts, a
// jar of mana draughts, a rock); the field draws cell 5 x row + the object's cell, and a struck
// object plays cells 2, 3 and 4 of its row, so column 1 is whole, 2 and 3 crack, 4 flies apart.
// Cell 0 is the shadow every breakable stands on (the field draws cell 0 of the sheet under
// each); columns 0 of the other rows are never shown.
// TreasureBox.png: one row per box (wood, iron-bound, silver, gold), columns closed, opening,
// open and open with its treasure shining. Nothing animates a box, so it shows its object's cell,
// which starts at 0: cell 0 is the closed wooden box.
#include <array>
#include <cmath>
#include <functional>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/icon_art.h"
#include "tools/sample-resources/art/item_shapes.h"

namespace art {
namespace {

    constexpr double kLine = 1.8;

    // The objects stand on the cell's bottom: the field draws them higher than an enemy's feet.
    double Ground(double h) { return h - 4; }

    using Shape = std::function<void(cairo_t*)>;

    void Crate(cairo_t* cr, double w, double h)
    {
        const double s = 52, x = (w - s) / 2, y = Ground(h) - s;
        const Ramp wood = MakeRamp(0xb07a44);
        RoundedBox(cr, x, y, s, s, 3, wood, kLine);
        cairo_save(cr);
        RoundedBoxPath(cr, x, y, s, s, 3);
        cairo_clip(cr);
        Stripes(cr, x, y, s, s, 13, 1.2, 0, wood.outline, 0.55);
        Noise(cr, x, y, s, s, 6, wood.dark, 0.25, SeedOf("crate"));
        cairo_restore(cr);
        // The frame and the brace, and the coin stamped on the side.
        RoundedBox(cr, x, y, s, 7, 2, MakeRamp(0x8a5a30), 1.2);
        RoundedBox(cr, x, y + s - 7, s, 7, 2, MakeRamp(0x8a5a30), 1.2);
        cairo_move_to(cr, x + 5, y + s - 8);
        cairo_line_to(cr, x + s - 5, y + 8);
        SetColour(cr, Hex(0x6a4020));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        Coin(cr, w / 2 + 9, y + s / 2 + 9, 7, 0xe8c040);
        for (const double cx : { x + 4, x + s - 4 })
            for (const double cy : { y + 3.5, y + s - 3.5 })
                Ellipse(cr, { cx, cy }, 1.6, 1.6, 0, MakeRamp(0x909aa4), 0.8);
    }

    void Barrel(cairo_t* cr, double w, double h)
    {
        const double bw = 46, bh = 58, x = (w - bw) / 2, y = Ground(h) - bh;
        const Ramp wood = MakeRamp(0xa06a3a);
        cairo_move_to(cr, x + 4, y);
        cairo_curve_to(cr, x - 3, y + bh * 0.35, x - 3, y + bh * 0.65, x + 4, y + bh);
        cairo_line_to(cr, x + bw - 4, y + bh);
        cairo_curve_to(cr, x + bw + 3, y + bh * 0.65, x + bw + 3, y + bh * 0.35, x + bw - 4, y);
        cairo_close_path(cr);
        PaintShaded(cr, wood, kLine);
        // Staves and iron hoops, and a red cross painted on: draughts of healing inside.
        for (int k = 1; k < 5; ++k) {
            const double sx = x + bw * k / 5.0;
            cairo_move_to(cr, sx, y + 2);
            cairo_curve_to(
                cr, sx + (sx - w / 2) * 0.12, y + bh * 0.4, sx + (sx - w / 2) * 0.12, y + bh * 0.6, sx, y + bh - 2);
        }
        SetColour(cr, wood.outline, 0.5);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        for (const double hy : { 0.16, 0.84 })
            RoundedBox(cr, x - 0.5, y + bh * hy - 3, bw + 1, 6, 2, MakeRamp(0x707880), 1.2);
        Ellipse(cr, { w / 2, y + 1 }, bw / 2 - 4, 4, 0, MakeRamp(0x8a5a30), 1.2);
        RoundedBox(cr, w / 2 - 3, y + bh / 2 - 9, 6, 18, 1, MakeRamp(0xd83838), 0.8);
        RoundedBox(cr, w / 2 - 9, y + bh / 2 - 3, 18, 6, 1, MakeRamp(0xd83838), 0.8);
    }

    void Jar(cairo_t* cr, double w, double h)
    {
        const double g = Ground(h), cx = w / 2;
        const Ramp clay = MakeRamp(0xc88a5a);
        cairo_move_to(cr, cx - 9, g - 58);
        cairo_curve_to(cr, cx - 8, g - 50, cx - 26, g - 44, cx - 24, g - 24);
        cairo_curve_to(cr, cx - 22, g - 8, cx - 14, g, cx, g);
        cairo_curve_to(cr, cx + 14, g, cx + 22, g - 8, cx + 24, g - 24);
        cairo_curve_to(cr, cx + 26, g - 44, cx + 8, g - 50, cx + 9, g - 58);
        cairo_close_path(cr);
        PaintShaded(cr, clay, kLine);
        // A glazed blue band with a wave on it: mana draughts inside.
        cairo_save(cr);
        cairo_move_to(cr, cx - 9, g - 58);
        cairo_curve_to(cr, cx - 8, g - 50, cx - 26, g - 44, cx - 24, g - 24);
        cairo_curve_to(cr, cx - 22, g - 8, cx - 14, g, cx, g);
        cairo_curve_to(cr, cx + 14, g, cx + 22, g - 8, cx + 24, g - 24);
        cairo_curve_to(cr, cx + 26, g - 44, cx + 8, g - 50, cx + 9, g - 58);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, g - 38, w, 14);
        PaintShaded(cr, MakeRamp(0x3868c8), 0, { cx, g - 31 }, 24);
        cairo_move_to(cr, cx - 26, g - 31);
        for (int k = 0; k < 6; ++k)
            cairo_curve_to(cr, cx - 26 + k * 9 + 3, g - 35, cx - 26 + k * 9 + 6, g - 27, cx - 26 + (k + 1) * 9, g - 31);
        SetColour(cr, Hex(0xd0e4ff));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_restore(cr);
        RoundedBox(cr, cx - 12, g - 62, 24, 6, 2.5, MakeRamp(0xb87a4a), 1.4);
        Gloss(cr, { cx - 12, g - 40 }, 4, 7, 0.45);
    }

    void Rock(cairo_t* cr, double w, double h)
    {
        const double g = Ground(h), cx = w / 2;
        const std::array<Pt, 9> rock = { { { cx - 30, g }, { cx - 32, g - 18 }, { cx - 22, g - 38 }, { cx - 4, g - 48 },
            { cx + 16, g - 42 }, { cx + 29, g - 26 }, { cx + 31, g - 8 }, { cx + 24, g }, { cx, g + 1 } } };
        const Ramp stone = MakeRamp(0x8a8a84);
        Polygon(cr, rock, stone, kLine, true);
        cairo_save(cr);
        PolygonPath(cr, rock, true);
        cairo_clip(cr);
        Noise(cr, cx - 34, g - 50, 68, 52, 5, stone.dark, 0.35, SeedOf("rock"));
        Speckle(cr, cx - 34, g - 50, 68, 52, 30, 0.6, 1.4, stone.light, 0.5, SeedOf("rock", 1));
        // A lit facet and a patch of moss on top.
        cairo_move_to(cr, cx - 22, g - 38);
        cairo_line_to(cr, cx - 4, g - 48);
        cairo_line_to(cr, cx - 2, g - 30);
        cairo_line_to(cr, cx - 18, g - 22);
        cairo_close_path(cr);
        SetColour(cr, stone.light, 0.35);
        cairo_fill(cr);
        EllipsePath(cr, { cx + 2, g - 46 }, 14, 5);
        PaintFlat(cr, Hex(0x5a8a3a), Hex(0x3a5a28), 0);
        cairo_restore(cr);
    }

    // Cracks spreading from where the blows land: a few at first, more and wider later.
    void Cracks(cairo_t* cr, double w, double h, int stage, uint64_t seed)
    {
        Rng rng(seed);
        const Pt hit { w / 2 - 6, Ground(h) - 32 };
        const int count = stage == 1 ? 3 : 6;
        for (int k = 0; k < count; ++k) {
            const double a = k * 2 * M_PI / count + rng.Uniform(-0.4, 0.4);
            Pt p = hit;
            cairo_move_to(cr, p.x, p.y);
            const int steps = stage == 1 ? 3 : 5;
            for (int s = 0; s < steps; ++s) {
                const double turn = a + rng.Uniform(-0.6, 0.6);
                p = p + Pt { std::cos(turn), std::sin(turn) } * rng.Uniform(4, 7);
                cairo_line_to(cr, p.x, p.y);
            }
        }
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, Hex(0x1a1010));
        cairo_set_line_width(cr, stage == 1 ? 1.4 : 2.2);
        cairo_stroke(cr);
    }

    void Dust(cairo_t* cr, double w, double h, uint64_t seed)
    {
        Rng rng(seed);
        for (int k = 0; k < 7; ++k) {
            const Pt c { w / 2 + rng.Uniform(-34, 34), Ground(h) - rng.Uniform(2, 20) };
            SoftGlow(cr, c, rng.Uniform(10, 16), Hex(0xd8ccb0), 0.75);
        }
    }

    // The whole object split into wedges about its middle, each thrown outward and turned.
    void Burst(cairo_t* cr, double w, double h, const Shape& whole, uint64_t seed)
    {
        Rng rng(seed);
        const Pt centre { w / 2, Ground(h) - 26 };
        constexpr int kShards = 7;
        Dust(cr, w, h, seed + 1);
        for (int k = 0; k < kShards; ++k) {
            const double a0 = k * 2 * M_PI / kShards + 0.3, a1 = (k + 1) * 2 * M_PI / kShards + 0.3;
            const double mid = (a0 + a1) / 2;
            const Pt out = Pt { std::cos(mid), std::sin(mid) * 0.8 - 0.35 } * rng.Uniform(4, 8);
            cairo_save(cr);
            cairo_translate(cr, centre.x + out.x, centre.y + out.y);
            cairo_rotate(cr, rng.Uniform(-0.5, 0.5));
            cairo_translate(cr, -centre.x, -centre.y);
            cairo_move_to(cr, centre.x, centre.y);
            cairo_line_to(cr, centre.x + std::cos(a0) * 80, centre.y + std::sin(a0) * 80);
            cairo_line_to(cr, centre.x + std::cos(a1) * 80, centre.y + std::sin(a1) * 80);
            cairo_close_path(cr);
            cairo_clip(cr);
            whole(cr);
            cairo_restore(cr);
        }
    }

    void DrawBreakables(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const std::array<void (*)(cairo_t*, double, double), 4> kinds = { Crate, Barrel, Jar, Rock };
        sheet.DrawCell(0, [&](cairo_t* cr) { SoftShadow(cr, { w / 2, Ground(h) - 1 }, 32, 8, 0.6); });
        for (uint32_t row = 0; row < sheet.rows() && row < kinds.size(); ++row) {
            // Drawn a size up about the foot point: the object fills the body its hit box gives it.
            const Shape whole = [&, row](cairo_t* cr) {
                cairo_save(cr);
                cairo_translate(cr, w / 2, Ground(h));
                cairo_scale(cr, 1.25, 1.25);
                cairo_translate(cr, -w / 2, -Ground(h));
                kinds[row](cr, w, h);
                cairo_restore(cr);
            };
            const uint64_t seed = SeedOf("breakable", row);
            for (uint32_t col = 1; col < sheet.cols(); ++col) {
                sheet.DrawCell(row * sheet.cols() + col, [&](cairo_t* cr) {
                    if (col == 4) {
                        Burst(cr, w, h, whole, seed);
                        return;
                    }
                    whole(cr);
                    if (col >= 2) {
                        cairo_save(cr);
                        cairo_push_group(cr);
                        whole(cr);
                        cairo_pattern_t* mask = cairo_pop_group(cr);
                        cairo_push_group(cr);
                        Cracks(cr, w, h, int(col) - 1, seed);
                        cairo_pop_group_to_source(cr);
                        cairo_mask(cr, mask);
                        cairo_pattern_destroy(mask);
                        cairo_restore(cr);
                    }
                });
            }
        }
    }

    // A chest of one of four finishes: its planks or plates, its bands and its lock.
    struct Chest {
        uint32_t body, band;
    };
    constexpr std::array<Chest, 4> kChests
        = { { { 0xa86a38, 0x7a7a80 }, { 0x6a5a58, 0x9098a8 }, { 0xb8c0cc, 0x7890c0 }, { 0xd8a838, 0xb03040 } } };

    void ChestBody(cairo_t* cr, double w, double h, const Chest& c)
    {
        const double bw = 64, bh = 30, x = (w - bw) / 2, y = Ground(h) - bh;
        RoundedBox(cr, x, y, bw, bh, 2, MakeRamp(c.body), kLine);
        for (const double bx : { x + 8, x + bw - 14 })
            RoundedBox(cr, bx, y, 6, bh, 1, MakeRamp(c.band), 1.2);
    }

    // The lid: 0 shut, 1 ajar, 2 thrown open (seen from inside, leaning back).
    void ChestLid(cairo_t* cr, double w, double h, const Chest& c, int open)
    {
        const double bw = 64, x = (w - bw) / 2, top = Ground(h) - 30;
        if (open == 2) {
            RoundedBox(cr, x + 2, top - 26, bw - 4, 26, 6, Dimmed(MakeRamp(c.body), 0.6), kLine);
            RoundedBox(cr, x + 8, top - 26, 6, 26, 1, Dimmed(MakeRamp(c.band), 0.7), 1.0);
            RoundedBox(cr, x + bw - 14, top - 26, 6, 26, 1, Dimmed(MakeRamp(c.band), 0.7), 1.0);
            return;
        }
        auto lid = [&] {
            cairo_move_to(cr, x, top);
            cairo_curve_to(cr, x, top - 24, x + bw, top - 24, x + bw, top);
            cairo_close_path(cr);
        };
        cairo_save(cr);
        if (open == 1) {
            // Ajar: light spilling from the gap under a lid lifted at the front.
            SoftGlow(cr, { w / 2, top - 4 }, 26, Hex(0xfff0a0), 0.8);
            cairo_rectangle(cr, x + 2, top - 4, bw - 4, 5);
            SetColour(cr, Hex(0x3a2410));
            cairo_fill(cr);
            cairo_translate(cr, x + bw, top);
            cairo_rotate(cr, -10 * M_PI / 180);
            cairo_translate(cr, -(x + bw), -top - 2);
        }
        lid();
        PaintShaded(cr, MakeRamp(c.body), 0);
        cairo_save(cr);
        lid();
        cairo_clip(cr);
        for (const double bx : { x + 8, x + bw - 14 }) {
            cairo_rectangle(cr, bx, top - 30, 6, 30);
            PaintShaded(cr, MakeRamp(c.band), 1.0);
        }
        cairo_restore(cr);
        lid();
        SetColour(cr, MakeRamp(c.body).outline);
        cairo_set_line_width(cr, kLine);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    void DrawTreasureBoxes(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        for (uint32_t row = 0; row < sheet.rows() && row < kChests.size(); ++row) {
            const Chest& c = kChests[row];
            for (uint32_t col = 0; col < sheet.cols(); ++col) {
                sheet.DrawCell(row * sheet.cols() + col, [&](cairo_t* cr) {
                    SoftShadow(cr, { w / 2, Ground(h) }, 36, 7, 0.55);
                    const int open = col == 0 ? 0 : col == 1 ? 1 : 2;
                    if (open == 2)
                        ChestLid(cr, w, h, c, 2);
                    if (open == 2) {
                        // The hoard inside, heaped above the rim, and its shine.
                        SoftGlow(
                            cr, { w / 2, Ground(h) - 34 }, col == 3 ? 34 : 24, Hex(0xfff0a0), col == 3 ? 0.9 : 0.6);
                        for (int k = 0; k < 6; ++k)
                            Coin(cr, w / 2 - 20 + k * 8, Ground(h) - 31 - (k % 2) * 3, 5, 0xe8c040);
                    }
                    ChestBody(cr, w, h, c);
                    if (open < 2)
                        ChestLid(cr, w, h, c, open);
                    const double lock_y = Ground(h) - 30 + (open == 0 ? -5 : 3);
                    RoundedBox(cr, w / 2 - 5, lock_y, 10, 11, 2, MakeRamp(0xe0b840), 1.2);
                    EllipsePath(cr, { w / 2, lock_y + 5 }, 1.5, 2);
                    PaintFlat(cr, Hex(0x201810), Hex(0x201810), 0);
                    if (col == 3) {
                        for (const Pt s : { Pt { w / 2 - 16, Ground(h) - 52 }, Pt { w / 2 + 14, Ground(h) - 60 } }) {
                            cairo_move_to(cr, s.x, s.y - 6);
                            cairo_line_to(cr, s.x + 1.5, s.y - 1.5);
                            cairo_line_to(cr, s.x + 6, s.y);
                            cairo_line_to(cr, s.x + 1.5, s.y + 1.5);
                            cairo_line_to(cr, s.x, s.y + 6);
                            cairo_line_to(cr, s.x - 1.5, s.y + 1.5);
                            cairo_line_to(cr, s.x - 6, s.y);
                            cairo_line_to(cr, s.x - 1.5, s.y - 1.5);
                            cairo_close_path(cr);
                            PaintFlat(cr, Hex(0xfffbe0), Hex(0xe0b030), 0.6);
                        }
                    }
                });
            }
        }
    }

} // namespace

void RegisterBreakableArt(ArtRegistry& registry)
{
    registry.Add("breakables", DrawBreakables);
    registry.Add("treasure-box", DrawTreasureBoxes);
}

} // namespace art
