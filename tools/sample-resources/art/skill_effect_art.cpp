// The jobs' skill effects and the level-up burst: particles the field plays once over their life,
// one cell after the other, so every sheet is a sequence that flares up, peaks and dies away.
// They are keyed bitmaps laid over the field, most at a fraction of full alpha, so their soft
// light is dithered (effect_light.h) and their fades dither out too.
#include <algorithm>
#include <cmath>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/effect_art.h"
#include "tools/sample-resources/art/effect_light.h"

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;

    Pt Polar(Pt c, double deg, double r) { return c + Pt { std::cos(deg * kDeg) * r, std::sin(deg * kDeg) * r }; }

    // The sordman's rising cut (15 cells, drawn unmirrored ahead of him): a vertical blade of light
    // shoots up, flares across at its height and breaks into shards. It must read the same for
    // either facing, so it is symmetric about the upright.
    void DrawRisingCut(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h(), cx = w / 2;
        const Rgb blade = Hex(0x9fe6ff), edge = Hex(0x3a7cff);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double reach = SmoothStep(0.0, 0.3, t); // the blade's tip climbing
                const double bottom = h * 0.92 - h * 0.5 * SmoothStep(0.35, 1.0, t);
                const double top = h * 0.92 - (h * 0.86) * reach;
                const double bulge = w * (0.05 + 0.1 * Envelope(t, 0.3, 0.45)) * (1 + 0.8 * SmoothStep(0.45, 1, t));
                if (top < bottom - 2) {
                    // The lens of the cut, hot along its spine.
                    cairo_new_path(cr);
                    cairo_move_to(cr, cx, bottom);
                    cairo_curve_to(
                        cr, cx - bulge, bottom - (bottom - top) * 0.3, cx - bulge, top + (bottom - top) * 0.3, cx, top);
                    cairo_curve_to(cr, cx + bulge, top + (bottom - top) * 0.3, cx + bulge,
                        bottom - (bottom - top) * 0.3, cx, bottom);
                    cairo_close_path(cr);
                    cairo_pattern_t* p = cairo_pattern_create_linear(cx - bulge, 0, cx + bulge, 0);
                    cairo_pattern_add_color_stop_rgba(p, 0, edge.r, edge.g, edge.b, 0.6);
                    cairo_pattern_add_color_stop_rgb(p, 0.4, blade.r, blade.g, blade.b);
                    cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 1, 1);
                    cairo_pattern_add_color_stop_rgb(p, 0.6, blade.r, blade.g, blade.b);
                    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, 0.6);
                    cairo_set_source(cr, p);
                    cairo_fill(cr);
                    cairo_pattern_destroy(p);
                    Glow(cr, { cx, (top + bottom) / 2 }, (bottom - top) * 0.55, edge, 0.45);
                }
                // The flare across the cut at its peak.
                const double flare = Envelope(t, 0.28, 0.42) * (t < 0.7 ? 1 : 0);
                if (flare > 0.05) {
                    const Pt c { cx, h * 0.3 };
                    StarPath(cr, c, 4, w * 0.46 * flare, w * 0.035, 0);
                    FillHot(cr, c, w * 0.46 * flare, blade, edge);
                    Glow(cr, c, w * 0.3 * flare, blade, 0.7, 0.2);
                }
                // Shards thrown off the blade once it has cut.
                Rng rng(SeedOf("rising-cut"));
                for (int k = 0; k < 10; ++k) {
                    const double side = k % 2 == 0 ? -1 : 1, y0 = rng.Uniform(0.15, 0.8) * h;
                    const double speed = rng.Uniform(0.25, 0.45) * w, life = SmoothStep(0.3, 1.0, t);
                    if (life <= 0 || life >= 0.98)
                        continue;
                    const Pt head { cx + side * speed * life, y0 - h * 0.18 * life };
                    const Pt tail { cx + side * speed * life * 0.6, y0 - h * 0.1 * life };
                    Streak(cr, tail, head, 5 * (1 - life) + 1.5, blade);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.7, 1.0, t) * 0.85);
        }
    }

    // A blast on the ground (8 cells, 434 wide so that the game's offsets centre it on the blow):
    // a white flash, a fireball swelling into a dome with a ring of force running along the
    // ground and rocks thrown up, then smoke that rolls up and thins (the game fades the last
    // cells as well).
    void DrawGroundBlast(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const double ground = h * 0.875, cx = w / 2;
        const Rgb yellow = Hex(0xffe070), orange = Hex(0xff7a18), red = Hex(0xb82410);
        const Ramp smoke = MakeRamp(0x5e524e), rock = MakeRamp(0x7a6452);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                // The ring of force along the ground.
                const double ring = SmoothStep(0.0, 0.7, t);
                if (t > 0.05 && t < 0.85) {
                    cairo_save(cr);
                    cairo_translate(cr, cx, ground);
                    cairo_scale(cr, 1, 0.16);
                    cairo_new_path(cr);
                    cairo_arc(cr, 0, 0, w * (0.14 + 0.34 * ring), 0, 2 * M_PI);
                    cairo_restore(cr);
                    LightStroke(cr, 7 * (1 - ring) + 2, orange, 1 - ring * 0.5);
                }
                // Smoke behind the fire, rising as the fire dies: soft, so it dithers into haze.
                const double smoky = SmoothStep(0.3, 1.0, t);
                if (smoky > 0) {
                    Rng rng(SeedOf("blast-smoke"));
                    for (int k = 0; k < 9; ++k) {
                        const double dx = rng.Uniform(-1, 1), r0 = rng.Uniform(0.13, 0.2) * h;
                        const Pt p { cx + dx * w * (0.1 + 0.12 * smoky),
                            ground - h * (0.2 + 0.4 * smoky * rng.Uniform(0.6, 1.0)) };
                        Glow(cr, p, r0 * (0.7 + 0.6 * smoky), smoke.dark, 1.0);
                    }
                }
                // Rocks thrown up and falling back, behind the fire: seen once they fly clear of it.
                Rng rng(SeedOf("blast-rocks"));
                for (int k = 0; k < 10; ++k) {
                    const double vx = rng.Uniform(-1, 1) * w * 0.45, vy = rng.Uniform(0.5, 1.0) * h * 1.6;
                    const double s = rng.Uniform(2.5, 5);
                    const double u = SmoothStep(0.05, 0.95, t);
                    const Pt p { cx + vx * u, ground - 8 - vy * u + h * 1.3 * u * u };
                    if (t < 0.15 || p.y > ground)
                        continue;
                    Ellipse(cr, p, s, s * 0.8, rng.Uniform(0, 180), rock, 1.2);
                }
                // The fireball: a dome on the ground, white in its heart, tongues of flame above.
                const double fire = Envelope(t, 0.15, 0.4);
                if (fire > 0.02) {
                    const double r = h * 0.4 * (0.35 + 0.65 * SmoothStep(0, 0.45, t)) * (0.5 + 0.5 * fire);
                    const Pt c { cx, ground - r * 0.6 };
                    cairo_save(cr);
                    cairo_rectangle(cr, 0, 0, w, ground + 4);
                    cairo_clip(cr);
                    for (int k = 0; k < 9; ++k) {
                        const double a = -160 + k * 17.5 + (k % 2) * 6, len = r * (0.45 + 0.35 * (k % 3) / 2.0) * fire;
                        Streak(cr, Polar(c, a, r * 0.95 + len), Polar(c, a, r * 0.6), r * 0.34, Mix(orange, red, 0.3));
                    }
                    cairo_new_path(cr);
                    cairo_save(cr);
                    cairo_translate(cr, c.x, c.y);
                    cairo_scale(cr, 1.4, 1);
                    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
                    cairo_restore(cr);
                    FillHot(cr, c, r * 1.3, Mix(yellow, orange, 1 - fire), Mix(orange, red, 1 - fire));
                    cairo_restore(cr);
                }
                // The first flash.
                const double flash = 1 - SmoothStep(0.0, 0.3, t);
                if (flash > 0.05) {
                    const Pt c { cx, ground - h * 0.2 };
                    StarPath(cr, c, 6, h * 0.55 * flash, h * 0.08, -90);
                    FillHot(cr, c, h * 0.55 * flash, yellow, orange);
                    Glow(cr, c, h * 0.35, Hex(0xfff4c0), 0.9 * flash, 0.3);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.55, 1.0, t) * 0.7);
        }
    }

    // The sordman's war cry (8 cells round his upper body, drawn in front of him): a ring of red
    // fire bursts out from him, crowned with flames, and spreads thin. Its middle stays open so
    // that he shows through.
    void DrawWarCry(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double size = std::min(sheet.cell_w(), sheet.cell_h());
        const Pt c { sheet.cell_w() / 2.0, sheet.cell_h() / 2.0 };
        const Rgb hot = Hex(0xffb040), deep = Hex(0xd8201c);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double r = size * (0.12 + 0.34 * SmoothStep(0, 0.8, t));
                const double power = Envelope(t, 0.25, 0.5);
                // Flames standing out from the ring.
                for (int k = 0; k < 12; ++k) {
                    const double a = k * 30 + 15 * (k % 2) + 25 * t;
                    const double len = size * (0.08 + 0.1 * power) * (k % 2 == 0 ? 1.0 : 0.6);
                    Streak(cr, Polar(c, a, r - 2), Polar(c, a, r + len), size * 0.08 * (0.4 + power), hot, 0.9);
                }
                cairo_new_path(cr);
                cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
                LightStroke(cr, size * (0.02 + 0.035 * power), deep);
                if (t < 0.35) {
                    const double burst = 1 - t / 0.35;
                    StarPath(cr, c, 8, size * 0.4 * burst + 4, size * 0.06, 10);
                    FillHot(cr, c, size * 0.4 * burst + 4, hot, deep);
                }
                // A second, fainter ring trailing inside the first.
                if (t > 0.2) {
                    cairo_new_path(cr);
                    cairo_arc(cr, c.x, c.y, r * 0.72, 0, 2 * M_PI);
                    LightStroke(cr, size * 0.012 + 1, hot, 0.8 * power + 0.2);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.6, 1.0, t) * 0.8);
        }
    }

    // A plus sign of light (the acolyte's healing mark).
    void HealMark(cairo_t* cr, Pt c, double s, Rgb colour)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, c.x - s, c.y);
        cairo_line_to(cr, c.x + s, c.y);
        cairo_move_to(cr, c.x, c.y - s);
        cairo_line_to(cr, c.x, c.y + s);
        LightStroke(cr, s * 0.45, colour);
    }

    // Healing (12 cells over the patient's chest; the game lays it on at a quarter alpha, so it is
    // drawn strong): green light wells up, a ring closes round, and healing marks rise and go.
    void DrawHealing(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Pt c { w / 2, h * 0.55 };
        const Rgb green = Hex(0x70f090), leaf = Hex(0x20b050);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double glow = Envelope(t, 0.3, 0.6);
                Glow(cr, c, w * 0.5 * (0.5 + 0.5 * glow), green, 0.85 * glow, 0.25);
                // The ring closing in round the body.
                const double ring = 1 - SmoothStep(0.0, 0.6, t);
                cairo_save(cr);
                cairo_translate(cr, c.x, c.y + h * 0.2);
                cairo_scale(cr, 1, 0.35);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, w * (0.18 + 0.28 * ring), 0, 2 * M_PI);
                cairo_restore(cr);
                LightStroke(cr, 3.5 * glow + 1, leaf, glow + 0.2);
                // Marks rising.
                Rng rng(SeedOf("healing"));
                for (int k = 0; k < 6; ++k) {
                    const double start = rng.Uniform(0, 0.45), x = rng.Uniform(0.18, 0.82) * w;
                    const double life = (t - start) / 0.55;
                    const double s = rng.Uniform(5, 9) * Envelope(std::clamp(life, 0.0, 1.0), 0.2, 0.6);
                    if (life <= 0 || life >= 1 || s < 1.5)
                        continue;
                    HealMark(cr, { x, h * 0.85 - h * 0.6 * life }, s, green);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.75, 1.0, t) * 0.8);
        }
    }

    // Teleport (14 cells over the acolyte's old place): a pillar of violet light drops on him,
    // rings climb it, and it narrows to a thread and is gone, leaving rising motes.
    void DrawTeleport(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h(), cx = w / 2;
        const Rgb violet = Hex(0xc89cff), deep = Hex(0x6a3ce0);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double open = std::max(0.15, Envelope(t, 0.18, 0.45));
                const double half = w * 0.22 * open * (1 - 0.7 * SmoothStep(0.45, 1.0, t)) + 1;
                const double top = h * 0.9 * SmoothStep(0.5, 1.0, t) * 0.6;
                if (open > 0.03) {
                    cairo_pattern_t* p = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
                    cairo_pattern_add_color_stop_rgba(p, 0, deep.r, deep.g, deep.b, 0.0);
                    cairo_pattern_add_color_stop_rgba(p, 0.3, violet.r, violet.g, violet.b, 0.8);
                    cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 1, 1);
                    cairo_pattern_add_color_stop_rgba(p, 0.7, violet.r, violet.g, violet.b, 0.8);
                    cairo_pattern_add_color_stop_rgba(p, 1, deep.r, deep.g, deep.b, 0.0);
                    cairo_new_path(cr);
                    cairo_rectangle(cr, cx - half, top, 2 * half, h - top);
                    cairo_set_source(cr, p);
                    cairo_fill(cr);
                    cairo_pattern_destroy(p);
                }
                // Rings climbing the pillar.
                for (int k = 0; k < 3; ++k) {
                    const double u = std::fmod(t * 1.6 + k / 3.0, 1.0);
                    const double y = h * (0.95 - 0.85 * u);
                    if (y < top || open < 0.1)
                        continue;
                    cairo_save(cr);
                    cairo_translate(cr, cx, y);
                    cairo_scale(cr, 1, 0.28);
                    cairo_new_path(cr);
                    cairo_arc(cr, 0, 0, half * 1.6 + 6, 0, 2 * M_PI);
                    cairo_restore(cr);
                    LightStroke(cr, 2.2, violet, open * (1 - u * 0.6));
                }
                // Motes drifting up.
                Rng rng(SeedOf("teleport"));
                for (int k = 0; k < 12; ++k) {
                    const double start = rng.Uniform(0.05, 0.6), x = cx + rng.Uniform(-0.4, 0.4) * w;
                    const double life = (t - start) / 0.4;
                    if (life <= 0 || life >= 1)
                        continue;
                    const Pt p { x, h * (0.9 - 0.7 * life) - rng.Uniform(0, 0.2) * h };
                    StarPath(cr, p, 4, 5 * (1 - life) + 1.5, 1.0, 0);
                    FillHot(cr, p, 6, violet, deep);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.7, 1.0, t) * 0.85);
        }
    }

    // A blessing (28 cells above the blessed one's head): a golden halo settles down from above,
    // glows round the head while motes of light fall, and fades.
    void DrawBlessing(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h(), cx = w / 2;
        const Rgb gold = Hex(0xffd860), amber = Hex(0xe09010);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double settle = SmoothStep(0.0, 0.35, t);
                const double y = h * (0.12 + 0.45 * settle);
                const double glow = Envelope(t, 0.35, 0.7);
                Glow(cr, { cx, y + h * 0.12 }, w * 0.42, gold, 0.6 * glow, 0.15);
                // The halo.
                cairo_save(cr);
                cairo_translate(cr, cx, y);
                cairo_scale(cr, 1, 0.3);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, w * (0.32 - 0.08 * settle), 0, 2 * M_PI);
                cairo_restore(cr);
                LightStroke(cr, 3.0 + 2 * glow, amber, 0.5 + 0.5 * Envelope(t, 0.1, 0.8));
                // The star it comes down from.
                if (t < 0.4) {
                    const double s = w * 0.22 * (1 - t / 0.4);
                    StarPath(cr, { cx, y - 10 }, 4, s + 2, 2, -90);
                    FillHot(cr, { cx, y - 10 }, s + 2, gold, amber);
                }
                // Motes falling round the head.
                Rng rng(SeedOf("blessing"));
                for (int k = 0; k < 14; ++k) {
                    const double start = rng.Uniform(0.2, 0.75), x = cx + rng.Uniform(-0.38, 0.38) * w;
                    const double life = (t - start) / 0.3;
                    if (life <= 0 || life >= 1)
                        continue;
                    const Pt p { x, y + h * 0.3 * life };
                    const double s = 3.5 * Envelope(life, 0.2, 0.5) + 0.8;
                    StarPath(cr, p, 4, s * 1.6, s * 0.4, 0);
                    FillHot(cr, p, s * 1.6, gold, amber);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.75, 1.0, t) * 0.85);
        }
    }

    // Swiftness (14 cells above the blessed one's head): bands of wind whirl round and climb,
    // with quick streaks shooting upwards, then blow away.
    void DrawSwiftness(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h(), cx = w / 2;
        const Rgb sky = Hex(0x90f0ff), deep = Hex(0x1c9cd8);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double power = Envelope(t, 0.25, 0.6);
                for (int k = 0; k < 3; ++k) {
                    const double y = h * (0.92 - 0.22 * k - 0.25 * t);
                    const double rx = w * (0.38 - 0.06 * k), spin = 360 * t + 120 * k;
                    cairo_save(cr);
                    cairo_translate(cr, cx, y);
                    cairo_scale(cr, 1, 0.26);
                    cairo_new_path(cr);
                    cairo_arc(cr, 0, 0, rx, spin * kDeg, (spin + 200 * (0.4 + 0.6 * power)) * kDeg);
                    cairo_restore(cr);
                    LightStroke(cr, 3.2 - k * 0.6, deep, 0.4 + 0.6 * power);
                }
                Rng rng(SeedOf("swiftness"));
                for (int k = 0; k < 8; ++k) {
                    const double start = rng.Uniform(0.0, 0.6), x = cx + rng.Uniform(-0.4, 0.4) * w;
                    const double life = (t - start) / 0.35;
                    if (life <= 0 || life >= 1)
                        continue;
                    const double y = h * (1.0 - 0.9 * life);
                    Streak(cr, { x, y + 26 }, { x, y }, 4, sky);
                }
                const double gust = Envelope(t, 0.12, 0.15) * (t < 0.35 ? 1 : 0);
                if (gust > 0.05)
                    Glow(cr, { cx, h * 0.8 }, w * 0.4 * gust + 4, sky, 0.8, 0.2);
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.7, 1.0, t) * 0.85);
        }
    }

    // The archer's boost (29 cells, the whole archer, feet on the bottom): a ring of green wind at
    // his feet, arrow-shaped streaks and flames climbing round him, gone upwards at the end.
    void DrawArcherBoost(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h(), cx = w / 2, feet = h * 0.975;
        const Rgb leaf = Hex(0xb8ff70), deep = Hex(0x30b040), gold = Hex(0xffe870);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double power = Envelope(t, 0.2, 0.6);
                // The ring at his feet.
                cairo_save(cr);
                cairo_translate(cr, cx, feet - 10);
                cairo_scale(cr, 1, 0.22);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, w * (0.2 + 0.22 * SmoothStep(0, 0.3, t)), 0, 2 * M_PI);
                cairo_restore(cr);
                LightStroke(cr, 2 + 3 * power, deep, 0.3 + 0.7 * power);
                Glow(cr, { cx, feet - 60 - 80 * t }, w * 0.45, leaf, 0.45 * power);
                // Streaks climbing: each an arrowhead of light on a tapering trail.
                Rng rng(SeedOf("archer-boost"));
                for (int k = 0; k < 14; ++k) {
                    const double start = rng.Uniform(0.0, 0.6), x = cx + rng.Uniform(-0.42, 0.42) * w;
                    const double life = (t - start) / 0.4;
                    if (life <= 0 || life >= 1)
                        continue;
                    const double y = feet - 10 - h * 0.85 * SmoothStep(0, 1, life);
                    const double len = 30 + 30 * power;
                    Streak(cr, { x, y + len }, { x, y }, 5, k % 3 == 0 ? gold : leaf);
                    const Pt tip { x, y - 7 };
                    const Pt head[] = { tip, { x - 5, y + 1 }, { x + 5, y + 1 } };
                    PolygonPath(cr, head);
                    SetColour(cr, Mix(leaf, Hex(0xffffff), 0.5));
                    cairo_fill(cr);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.7, 1.0, t) * 0.85);
        }
    }

    // Level up (51 cells over the head): a golden star bursts, "LEVEL UP!" pops out of it and
    // holds among twinkles, then rises and thins away.
    void DrawLevelUp(ArtSheet& sheet, const SheetJob& job)
    {
        const uint32_t cells = PlayedCells(sheet, job);
        const double w = sheet.cell_w(), h = sheet.cell_h();
        const Rgb gold = Hex(0xffe060), amber = Hex(0xf08a10);
        for (uint32_t i = 0; i < cells; ++i) {
            const double t = Midway(i, cells);
            sheet.DrawCell(i, [&](cairo_t* cr) {
                const double rise = 6 * SmoothStep(0.7, 1.0, t);
                const Pt c { w / 2, h * 0.5 - rise };
                const double burst = std::max(0.3, Envelope(t, 0.08, 0.14)) * (t < 0.4 ? 1 : 0);
                if (burst > 0.05) {
                    Glow(cr, c, w * 0.5 * burst, gold, 0.8, 0.2);
                    StarPath(cr, c, 8, w * 0.48 * burst, w * 0.1 * burst, 0);
                    FillHot(cr, c, w * 0.48 * burst, gold, amber);
                }
                // The words pop: overshoot, then settle.
                const double pop = SmoothStep(0.08, 0.2, t);
                if (pop > 0.05) {
                    const double scale = pop * (1 + 0.25 * Envelope(t, 0.18, 0.18) * (t < 0.3 ? 1 : 0));
                    cairo_save(cr);
                    cairo_translate(cr, c.x, c.y);
                    cairo_scale(cr, scale, scale);
                    TextStyle style;
                    style.size = 17;
                    style.bold = true;
                    style.fill = gold;
                    style.outline = Hex(0x5a2008);
                    style.outline_width = 3;
                    Letter(cr, { 0, -2 }, std::string_view("LEVEL"), style, Align::Centre);
                    style.fill = Hex(0xfff6c8);
                    Letter(cr, { 0, 15 }, std::string_view("UP!"), style, Align::Centre);
                    cairo_restore(cr);
                }
                // Twinkles round the words while they hold.
                Rng rng(SeedOf("level-up"));
                for (int k = 0; k < 6; ++k) {
                    const Pt p { rng.Uniform(0.1, 0.9) * w, rng.Uniform(0.08, 0.92) * h - rise };
                    const double phase = rng.Uniform(0, 1);
                    const double s = 4.5 * std::max(0.0, std::sin((t * 4 + phase) * 2 * M_PI)) * Envelope(t, 0.2, 0.8);
                    if (s < 1)
                        continue;
                    StarPath(cr, p, 4, s, s * 0.25, 0);
                    FillHot(cr, p, s, gold, amber);
                }
            });
            DitherCell(sheet, i, 1.0 - SmoothStep(0.78, 1.0, t) * 0.9);
        }
    }

} // namespace

void RegisterSkillEffectArt(ArtRegistry& registry)
{
    registry.Add("rising-cut", DrawRisingCut);
    registry.Add("ground-blast", DrawGroundBlast);
    registry.Add("war-cry", DrawWarCry);
    registry.Add("healing", DrawHealing);
    registry.Add("teleport", DrawTeleport);
    registry.Add("blessing", DrawBlessing);
    registry.Add("swiftness", DrawSwiftness);
    registry.Add("archer-boost", DrawArcherBoost);
    registry.Add("level-up", DrawLevelUp);
}

} // namespace art
