// Pictures the field shows over the play: the speech balloons over the quest givers, the exit
// arrows, the fireworks of a cleared quest and the game-over and game-clear banners.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/effect_art.h"
#include "tools/sample-resources/art/effect_light.h"

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;

    // Speech balloons (4 x 1, soft) by the quest's state: a request waiting ("!"), the request
    // under way (an ellipsis), the request done and to be reported (a star), all settled (a note).
    void DrawBalloons(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        struct Mark {
            const char8_t* text;
            uint32_t colour;
        };
        constexpr std::array<Mark, 4> kMarks
            = { { { u8"!", 0xe8302a }, { u8"…", 0x3a4a6a }, { u8"★", 0xf0b020 }, { u8"♪", 0x30a860 } } };
        const Ramp paper = MakeRamp(0xfaf6ec);
        for (uint32_t cell = 0; cell < kMarks.size() && cell < sheet.cols() * sheet.rows(); ++cell) {
            sheet.DrawCell(cell, [&](cairo_t* cr) {
                // The tail points down and back to the speaker's head, on the balloon's left.
                const Pt tail[] = { { w * 0.22, h * 0.62 }, { w * 0.06, h * 0.97 }, { w * 0.42, h * 0.7 } };
                Polygon(cr, tail, paper, 1.6);
                RoundedBox(cr, 2, 2, w - 4, h * 0.72, h * 0.3, paper, 1.6);
                // Paint over the tail's root so that balloon and tail are one outline.
                const Pt root[] = { { w * 0.24, h * 0.6 }, { w * 0.12, h * 0.86 }, { w * 0.4, h * 0.66 } };
                PolygonPath(cr, root);
                SetColour(cr, paper.mid);
                cairo_fill(cr);
                TextStyle style;
                style.size = h * 0.58;
                style.bold = true;
                style.fill = Hex(kMarks[cell].colour);
                style.outline = Shade(Hex(kMarks[cell].colour), 0.45);
                style.outline_width = cell == 1 ? 0 : 1.5;
                Letter(cr, { w / 2, h * 0.58 }, std::u8string_view(kMarks[cell].text), style, Align::Centre);
            });
        }
    }

    // The exit arrows (4 x 4, soft): a row per way out (left, right, back into the picture, out to
    // the front), across it one loop of the arrow nudging that way and back, brightest when
    // furthest.
    void DrawExitArrows(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Alpha;
        const double w = sheet.cell_w(), h = sheet.cell_h();
        constexpr std::array<double, 4> kTurn = { 180, 0, -90, 90 }; // the arrow drawn pointing right, turned
        constexpr std::array<double, 4> kNudge = { 0, 0.5, 1, 0.5 };
        const Ramp gold = MakeRamp(0xffd23a);
        for (uint32_t row = 0; row < 4 && row < sheet.rows(); ++row) {
            for (uint32_t step = 0; step < 4 && step < sheet.cols(); ++step) {
                sheet.DrawCell(row * sheet.cols() + step, [&](cairo_t* cr) {
                    cairo_save(cr);
                    cairo_translate(cr, w / 2, h / 2);
                    cairo_rotate(cr, kTurn[row] * kDeg);
                    // Ways into and out of the picture lie on the ground: the arrow is foreshortened.
                    if (row >= 2)
                        cairo_scale(cr, 0.8, 1.0);
                    cairo_translate(cr, -4 + 10 * kNudge[step], 0);
                    const double s = w / 64.0;
                    Glow(cr, { 6 * s, 0 }, 26 * s, Hex(0xfff0a0), 0.35 + 0.4 * kNudge[step]);
                    const Pt arrow[] = { { 22 * s, 0 }, { 2 * s, -18 * s }, { 2 * s, -8 * s }, { -20 * s, -8 * s },
                        { -20 * s, 8 * s }, { 2 * s, 8 * s }, { 2 * s, 18 * s } };
                    Polygon(cr, arrow, gold, 2.2);
                    cairo_restore(cr);
                });
            }
        }
    }

    // Fireworks (4 x 4, cells as wide as the game's offset from the burst's middle): the shell
    // climbs, flashes, bursts into a sphere of streaks, which droop, flicker and go out.
    void DrawFirework(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const std::string colour = job.entry.param("colour").value_or("red");
        const Rgb tint = colour == "green" ? Hex(0x70ff80) : (colour == "blue" ? Hex(0x70a8ff) : Hex(0xff6a58));
        const Rgb white = Mix(tint, Hex(0xffffff), 0.7);
        const double w = sheet.cell_w(), h = sheet.cell_h(), R = std::min(w, h) * 0.46;
        const Pt c { w / 2, h / 2 };
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                if (t < 0.15) {
                    // The shell climbing to the burst.
                    const double y = c.y + h * 0.45 * (1 - t / 0.15);
                    Streak(cr, { c.x, y + 40 }, { c.x, y }, 6, white);
                    return;
                }
                const double u = SmoothStep(0.15, 0.55, t); // the burst spreading
                const double droop = SmoothStep(0.4, 1.0, t) * R * 0.35;
                if (t < 0.3)
                    Glow(cr, c, R * 0.5, white, 1.0 - (t - 0.15) / 0.15, 0.3);
                Rng rng(SeedOf("firework", colour.size()));
                for (int k = 0; k < 32; ++k) {
                    const bool inner = k % 2 == 1; // a second, smaller shell inside the first
                    const double a = k * (360.0 / 32) + rng.Uniform(-4, 4);
                    const double reach = R * (inner ? 0.6 : 1.0) * rng.Uniform(0.85, 1.0), r = reach * u;
                    const Pt dir { std::cos(a * kDeg), std::sin(a * kDeg) };
                    const Pt head = c + dir * r + Pt { 0, droop };
                    const Pt tail = c + dir * (r * 0.45) + Pt { 0, droop * 0.4 };
                    // Late on, streaks flicker out one by one.
                    if (t > 0.6 && rng.Uniform(0, 1) < (t - 0.6) * 1.8)
                        continue;
                    const Rgb col = inner ? white : tint;
                    Streak(cr, tail, head, 7 * (1 - 0.5 * t), col);
                    Glow(cr, head, 5, Mix(col, Hex(0xffffff), 0.5), 1.0);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.55, 1.0, t) * 0.8);
        }
    }

    // A banner across the screen: the words in the game's face, big and outlined, between two
    // rules that thin out towards the edges.
    void DrawBanner(ArtSheet& sheet, const std::string& text, Rgb fill, Rgb outline, Rgb rule)
    {
        const double w = sheet.width(), h = sheet.height();
        sheet.DrawCell(0, [&](cairo_t* cr) {
            for (const double y : { h * 0.1, h * 0.9 }) {
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
                cairo_pattern_add_color_stop_rgba(p, 0.05, rule.r, rule.g, rule.b, 0);
                cairo_pattern_add_color_stop_rgba(p, 0.3, rule.r, rule.g, rule.b, 1);
                cairo_pattern_add_color_stop_rgba(p, 0.7, rule.r, rule.g, rule.b, 1);
                cairo_pattern_add_color_stop_rgba(p, 0.95, rule.r, rule.g, rule.b, 0);
                cairo_new_path(cr);
                cairo_rectangle(cr, 0, y - 2, w, 4);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
            TextStyle shadow;
            shadow.size = h * 0.72;
            shadow.bold = true;
            shadow.fill = Hex(0x100810);
            shadow.outline = Hex(0x100810);
            shadow.outline_width = 6;
            Letter(cr, { w / 2 + 3, h * 0.76 + 3 }, text, shadow, Align::Centre);
            TextStyle style = shadow;
            style.fill = fill;
            style.outline = outline;
            Letter(cr, { w / 2, h * 0.76 }, text, style, Align::Centre);
        });
        DitherCell(sheet, 0);
    }

    void DrawGameOver(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        DrawBanner(sheet, "GAME OVER", Hex(0xd83a2a), Hex(0x3a0808), Hex(0xa02018));
    }

    void DrawGameClear(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        DrawBanner(sheet, "GAME CLEAR", Hex(0xffd850), Hex(0x5a2c08), Hex(0xf0b030));
    }

} // namespace

void RegisterScreenEffectArt(ArtRegistry& registry)
{
    registry.Add("balloons", DrawBalloons);
    registry.Add("exit-arrows", DrawExitArrows);
    registry.Add("firework", DrawFirework);
    registry.Add("game-over", DrawGameOver);
    registry.Add("game-clear", DrawGameClear);
}

} // namespace art
