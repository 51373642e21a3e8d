// The field's small effects: the spark of a blow, the flash of being hit, dust puffs and the
// damage digits. Each effect sheet is one sequence over the effect's life (appear, peak, fade),
// drawn opaque on the key: the bright core reads as light under any blending.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/effect_art.h"
#include "tools/sample-resources/art/effect_light.h"

namespace art {
namespace {

    // The spark of a blow landing (16 cells over its life): a star flashes out, a ring of
    // force spreads, and chips of light fly off and dwindle.
    void DrawHitSpark(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const uint32_t cells = sheet.cols() * sheet.rows();
        const double size = std::min(sheet.cell_w(), sheet.cell_h());
        const Pt c { sheet.cell_w() / 2.0, sheet.cell_h() / 2.0 };
        const Rgb hot = Hex(0xffe878), rim = Hex(0xff6a10);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Progress(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                // Ring of force: out to the cell's edge, thinning as it goes.
                if (t < 0.55) {
                    const double r = size * (0.12 + 0.34 * std::sqrt(t / 0.55));
                    const double w = size * 0.035 * (1 - t / 0.55) + 1.0;
                    cairo_new_path(cr);
                    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
                    cairo_set_line_width(cr, w);
                    SetColour(cr, Mix(hot, rim, t));
                    cairo_stroke(cr);
                }
                // The star: full within the first cells, then shrinking away.
                const double grow = t < 0.15 ? 0.5 + t / 0.3 : std::max(0.0, 1 - (t - 0.15) / 0.55);
                if (grow > 0.02) {
                    StarPath(cr, c, 8, size * 0.46 * grow, size * 0.1 * grow, 10 + 40 * t);
                    FillHot(cr, c, size * 0.46 * grow, hot, rim);
                    StarPath(cr, c, 4, size * 0.3 * grow, size * 0.06 * grow, 45 + 40 * t);
                    FillHot(cr, c, size * 0.3 * grow, Hex(0xffffff), hot);
                }
                // Chips flying out.
                Rng rng(SeedOf("hit-spark"));
                for (int k = 0; k < 12; ++k) {
                    const double a = rng.Uniform(0, 2 * M_PI), speed = rng.Uniform(0.55, 1.0);
                    const double r = size * (0.1 + 0.38 * speed * std::sqrt(t));
                    const double s = size * 0.035 * (1.1 - t) * rng.Uniform(0.7, 1.3);
                    if (t < 0.08 || s < 0.8)
                        continue;
                    const Pt p = c + Pt { std::cos(a) * r, std::sin(a) * r };
                    const Pt tail = c + Pt { std::cos(a) * (r - s * 4), std::sin(a) * (r - s * 4) };
                    CapsulePath(cr, tail, p, s * 0.4, s);
                    SetColour(cr, Mix(hot, rim, t));
                    cairo_fill(cr);
                }
            });
        }
    }

    // Being hit (16 cells, scaled up by the game): a four-pointed flash that spins and shrinks.
    void DrawBeingHit(ArtSheet& sheet, const SheetJob& job)
    {
        const bool red = job.entry.param("side").value_or("blue") == "red";
        const Rgb hot = red ? Hex(0xff9a80) : Hex(0x9ad8ff), rim = red ? Hex(0xd02818) : Hex(0x2060e0);
        const uint32_t cells = sheet.cols() * sheet.rows();
        const double size = std::min(sheet.cell_w(), sheet.cell_h());
        const Pt c { sheet.cell_w() / 2.0, sheet.cell_h() / 2.0 };
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Progress(i, cells);
            const double grow = t < 0.12 ? 0.6 + t / 0.3 : 1 - 0.8 * (t - 0.12) / 0.88;
            sheet.DrawCell(i, [&](cairo_t* cr) {
                StarPath(cr, c, 4, size * 0.5 * grow, size * 0.14 * grow, 60 * t);
                FillHot(cr, c, size * 0.5 * grow, hot, rim);
            });
        }
    }

    // Dust (16 cells, the particle's point at x 25, y 36 of a 50 x 50 cell): puffs swell, drift
    // up and thin into wisps.
    void DrawDust(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const uint32_t cells = sheet.cols() * sheet.rows();
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Pt base { w / 2, h * 0.72 };
        const Ramp dust = MakeRamp(0xdccaa6);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Progress(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                Rng rng(SeedOf("dust"));
                for (int k = 0; k < 5; ++k) {
                    const double dx = rng.Uniform(-1, 1), rise = rng.Uniform(0.3, 1.0), r0 = rng.Uniform(0.1, 0.16);
                    const double swell = t < 0.35 ? 0.5 + t / 0.7 : 1.0;
                    const double fade = t < 0.45 ? 1.0 : std::max(0.0, 1 - (t - 0.45) / 0.55);
                    const double r = w * r0 * swell * (0.35 + 0.65 * fade) * (1 + 0.6 * t);
                    if (r < 1.2)
                        continue;
                    const Pt p
                        = base + Pt { dx * w * (0.12 + 0.26 * t), -h * rise * 0.4 * t - (k == 0 ? 0 : h * 0.06) };
                    Ellipse(cr, p, r, r * 0.9, 0, dust, 0.8);
                }
            });
        }
    }

    // The damage digits: one row per popup kind (0 a blow, 1 a critical blow, 2 spirit restored,
    // 3 life restored, 4 a player hurt), 0-9 across, bold and outlined.
    void DrawDamageDigits(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        constexpr std::array<uint32_t, 5> kFill = { 0xfff4dc, 0xffd030, 0x70c0ff, 0x78ec78, 0xff5a48 };
        const double w = sheet.cell_w(), h = sheet.cell_h();
        for (uint32_t row = 0; row < sheet.rows(); ++row) {
            for (uint32_t d = 0; d < sheet.cols() && d < 10; ++d) {
                sheet.DrawCell(row * sheet.cols() + d, [&](cairo_t* cr) {
                    TextStyle style;
                    style.size = h * 1.05;
                    style.bold = true;
                    style.fill = Hex(kFill[row % kFill.size()]);
                    style.outline = Hex(0x1a1018);
                    style.outline_width = 3.0;
                    const std::string digit(1, char('0' + d));
                    Letter(cr, { w / 2, h * 0.86 }, digit, style, Align::Centre);
                });
            }
        }
    }

} // namespace

void RegisterEffectArt(ArtRegistry& registry)
{
    registry.Add("hit-spark", DrawHitSpark);
    registry.Add("being-hit", DrawBeingHit);
    registry.Add("dust", DrawDust);
    registry.Add("damage-digits", DrawDamageDigits);
    RegisterSkillEffectArt(registry);
    RegisterShotArt(registry);
    RegisterScreenEffectArt(registry);
}

} // namespace art
