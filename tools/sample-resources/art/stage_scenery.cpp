/*
 * Paints a stage's scenery bands onto a cairo context, each repeating every `period` pixels: the
 * sky with stars, sun and clouds, two hazy ridges, a row of skyline props over a solid floor, and
 * the overhang across the top of the near layer. Every random item gets a place in [0, period)
 * and, where it needs more draws, a seed of its own. Wrapped then paints it once per period
 * offset, rebuilding an Rng from that seed each time so all copies match. Draws come from the Rng
 * in a fixed order, so one seed gives one picture.
 */
#include "tools/sample-resources/art/stage_scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"

namespace art {
namespace {

    // Puffs spread evenly across about ±1.2 sizes around `at` and grow towards the middle: a
    // centre puff's radius is about 0.65 size and an end puff's nearer 0.35, each scaled by
    // 0.8..1.15. All shadows go down before any lit puff, so only their offset rims show.
    void Cloud(cairo_t* cr, Pt at, double size, Rgb colour, Rgb shade, Rng& rng)
    {
        const int puffs = rng.Int(4, 7);
        std::vector<std::pair<Pt, double>> parts;
        for (int i = 0; i < puffs; ++i) {
            const double t = (i + 0.5) / puffs - 0.5;
            const double r = size * (0.35 + 0.3 * (1 - std::abs(t) * 2)) * rng.Uniform(0.8, 1.15);
            parts.push_back({ { at.x + t * size * 2.4, at.y - r * 0.45 }, r });
        }
        for (auto& [c, r] : parts) {
            SetColour(cr, shade, 0.9);
            EllipsePath(cr, { c.x + 2, c.y + 3 }, r, r * 0.8);
            cairo_fill(cr);
        }
        for (auto& [c, r] : parts) {
            SetColour(cr, colour, 0.95);
            EllipsePath(cr, c, r, r * 0.75);
            cairo_fill(cr);
        }
        // A flat underside.
        SetColour(cr, shade, 0.95);
        // A shade-coloured bar just under `at` paints over the puffs' rounded bottoms, so the
        // cloud sits on a level base.
        cairo_rectangle(cr, at.x - size * 1.3, at.y, size * 2.6, size * 0.12);
        cairo_fill(cr);
    }

    // Four leaf ellipses sit above a trunk 0.6 h tall, each 0.12 h higher and a little smaller,
    // shifted sideways by up to a quarter of h.
    void Tree(cairo_t* cr, Pt foot, double h, const StageLook& look, Rng& rng)
    {
        const Ramp wood = MakeRamp(Shade(look.near, 0.7));
        Capsule(cr, { foot.x, foot.y }, { foot.x, foot.y - h * 0.6 }, h * 0.07, h * 0.05, wood, 1.5);
        const Ramp leaf = MakeRamp(look.near);
        for (int i = 0; i < 4; ++i) {
            const double a = rng.Uniform(-1, 1);
            Ellipse(cr, { foot.x + a * h * 0.25, foot.y - h * (0.6 + 0.12 * i) }, h * (0.32 - 0.04 * i),
                h * (0.24 - 0.03 * i), 0, leaf, 1.5);
        }
    }

    // Tiers are drawn from the bottom up, each overlapping the tip of the one below. For h = 100
    // they span foot-75..foot, foot-100..foot-25 and foot-125..foot-50, so the pine stands 1.25 h
    // tall.
    void Pine(cairo_t* cr, Pt foot, double h, const StageLook& look)
    {
        const Ramp leaf = MakeRamp(look.near);
        for (int i = 0; i < 3; ++i) {
            const double top = foot.y - h * (0.45 + 0.25 * i) - h * 0.3;
            const double base = foot.y - h * 0.25 * i;
            const double half = h * (0.32 - 0.08 * i);
            const Pt tri[3] = { { foot.x, top }, { foot.x + half, base }, { foot.x - half, base } };
            Polygon(cr, tri, leaf, 1.5);
            if (look.snow) {
                const Pt cap[4] = { { foot.x, top }, { foot.x + half * 0.45, top + (base - top) * 0.42 },
                    { foot.x, top + (base - top) * 0.34 }, { foot.x - half * 0.45, top + (base - top) * 0.42 } };
                PolygonPath(cr, cap);
                SetColour(cr, Hex(0xF4F8FF));
                cairo_fill(cr);
            }
        }
    }

    void House(cairo_t* cr, Pt foot, double w, double h, const StageLook& look, Rng& rng)
    {
        const Ramp wall = MakeRamp(Mix(look.near, Hex(0xC8B8A0), 0.35));
        const Ramp roof = MakeRamp(Mix(look.near, Hex(0x9A3A2A), 0.5));
        RoundedBox(cr, foot.x - w / 2, foot.y - h, w, h, 1, wall, 1.5);
        // The roof overhangs the wall by 0.12 w on each side, and its eaves sit one pixel inside
        // the wall top so no gap shows.
        const Pt r[3] = { { foot.x - w * 0.62, foot.y - h + 1 }, { foot.x, foot.y - h - w * 0.5 },
            { foot.x + w * 0.62, foot.y - h + 1 } };
        Polygon(cr, r, roof, 1.5);
        // There is one window per 22 pixels of wall, with a minimum of one, so skyline widths of
        // 40..56 give one window below 44 and two from 44. Each window is centred in its share and
        // lit six times in ten.
        const int windows = std::max(1, static_cast<int>(w / 22));
        for (int i = 0; i < windows; ++i) {
            const double x = foot.x - w / 2 + (i + 0.5) * w / windows - 4;
            SetColour(cr, rng.Uniform() < 0.6 ? Hex(0xF8D878) : Shade(look.near, 0.5));
            cairo_rectangle(cr, x, foot.y - h * 0.7, 8, 9);
            cairo_fill(cr);
        }
    }

    void Column(cairo_t* cr, Pt foot, double h, const StageLook& look, bool broken)
    {
        const Ramp stone = MakeRamp(look.near);
        RoundedBox(cr, foot.x - 11, foot.y - h, 22, h, 2, stone, 1.5);
        RoundedBox(cr, foot.x - 16, foot.y - 8, 32, 8, 1, stone, 1.5);
        // A broken column's jagged top reaches 8 pixels down over the shaft, so the break joins
        // the shaft without a gap.
        if (!broken)
            RoundedBox(cr, foot.x - 16, foot.y - h - 8, 32, 9, 1, stone, 1.5);
        else {
            const Pt cut[4] = { { foot.x - 12, foot.y - h }, { foot.x - 2, foot.y - h - 10 },
                { foot.x + 5, foot.y - h + 4 }, { foot.x + 12, foot.y - h - 3 } };
            cairo_move_to(cr, cut[0].x, cut[0].y);
            for (const Pt& p : cut)
                cairo_line_to(cr, p.x, p.y);
            cairo_line_to(cr, foot.x + 12, foot.y - h + 8);
            cairo_line_to(cr, foot.x - 12, foot.y - h + 8);
            cairo_close_path(cr);
            PaintShaded(cr, stone, 1.5);
        }
    }

    void Tower(cairo_t* cr, Pt foot, double w, double h, const StageLook& look, Rng& rng)
    {
        const Ramp stone = MakeRamp(look.near);
        RoundedBox(cr, foot.x - w / 2, foot.y - h, w, h, 0, stone, 1.5);
        for (int i = 0; i < 3; ++i) {
            // Merlons w/5 wide step by w/2.5, so the last ends flush with the right edge: for w =
            // 40 they start at 0, 16 and 32.
            const double x = foot.x - w / 2 + i * w / 2.5;
            RoundedBox(cr, x, foot.y - h - 9, w / 5, 10, 0, stone, 1.5);
        }
        for (int i = 0; i < 3; ++i) {
            if (rng.Uniform() < 0.6) {
                SoftGlow(cr, { foot.x, foot.y - h * (0.3 + 0.22 * i) }, 10, look.accent, 0.4);
                SetColour(cr, Mix(look.accent, Hex(0xFFE080), 0.5));
                cairo_rectangle(cr, foot.x - 3, foot.y - h * (0.3 + 0.22 * i) - 6, 6, 11);
                cairo_fill(cr);
            }
        }
    }

} // namespace

void Wrapped(double period, double width, const std::function<void(double offset)>& draw)
{
    // Offsets run from -period while below width + period, so an item placed in [0, period) that
    // spills past either end also shows at the other. Period 640 over width 1280 gives offsets
    // -640, 0, 640 and 1280.
    for (double offset = -period; offset < width + period; offset += period)
        draw(offset);
}

void DrawSky(cairo_t* cr, const StageLook& look, double width, double period, double top, double bottom, double sun_x,
    uint64_t seed)
{
    VerticalGradient(cr, 0, top, width, bottom - top, look.sky_top, look.sky_low);
    Rng rng(seed);
    if (look.stars) {
        // There is one star per three pixels of period. Stars draw from the same Rng as the
        // clouds, so turning stars on moves the clouds.
        for (int i = 0; i < static_cast<int>(period / 3); ++i) {
            const double x = rng.Uniform(0, period), y = rng.Uniform(top, top + (bottom - top) * 0.7);
            const double r = rng.Uniform(0.5, 1.4);
            const double alpha = rng.Uniform(0.4, 0.9);
            Wrapped(period, width, [&](double o) {
                SetColour(cr, Hex(0xFFF4E0), alpha);
                cairo_arc(cr, x + o, y, r, 0, 6.2832);
                cairo_fill(cr);
            });
        }
    }
    // The sun (or moon) sits inside the strip, never across its ends.
    const double sun_y = top + (bottom - top) * 0.25;
    // At night the moon takes the accent colour; by day the sun is the horizon colour lightened
    // towards white.
    const Rgb sun = look.stars ? look.accent : Mix(look.sky_low, Hex(0xFFFFF0), 0.7);
    Wrapped(period, width, [&](double o) {
        SoftGlow(cr, { sun_x + o, sun_y }, 70, sun, 0.5);
        SetColour(cr, Mix(sun, Hex(0xFFFFFF), 0.3));
        cairo_arc(cr, sun_x + o, sun_y, 20, 0, 6.2832);
        cairo_fill(cr);
    });
    // The count scales with cloudiness and period: 0.5 over 640 pixels gives 3 clouds, since 3.55
    // is truncated.
    const int clouds = static_cast<int>(look.clouds * period / 90);
    for (int i = 0; i < clouds; ++i) {
        const double x = rng.Uniform(0, period), y = rng.Uniform(top + 30, top + (bottom - top) * 0.65);
        const double size = rng.Uniform(22, 48);
        // A seed of its own, rebuilt inside every copy, gives each copy the same puffs and keeps
        // the puffs' draws out of `rng`.
        const uint64_t cloud_seed = rng.Next();
        Wrapped(period, width, [&](double o) {
            Rng puff(cloud_seed);
            Cloud(cr, { x + o, y }, size, look.cloud, Mix(look.cloud, look.sky_low, 0.5), puff);
        });
    }
}

void DrawFarRange(
    cairo_t* cr, const StageLook& look, double width, double period, double base, double bottom, uint64_t seed)
{
    const Rgb haze = Mix(look.far, look.sky_low, 0.45);
    SetColour(cr, haze);
    // The far ridge lies between base-110 at its peaks and base-20 at its troughs.
    RidgePath(cr, width, period, seed, base - 110, 90, bottom, 5);
    cairo_fill(cr);
    if (look.snow || look.skyline == Skyline::Crags) {
        // Light caps along the highest line: the upper part of the same ridge, lightened.
        cairo_save(cr);
        // The same seed retraces the ridge just filled, so clipping to it confines the 40-pixel
        // cap band to the peaks that rise into it.
        RidgePath(cr, width, period, seed, base - 110, 90, bottom, 5);
        cairo_clip(cr);
        SetColour(cr, look.snow ? Hex(0xF0F4FF) : Mix(haze, Hex(0xFFFFFF), 0.25), 0.85);
        cairo_rectangle(cr, 0, base - 110, width, 40);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    SetColour(cr, Mix(look.far, look.sky_low, 0.2));
    // A nearer, lower ridge (base-55..base-5) is drawn over the far one, with less haze.
    RidgePath(cr, width, period, seed + 7, base - 55, 50, bottom, 4);
    cairo_fill(cr);
}

void DrawSkyline(
    cairo_t* cr, const StageLook& look, double width, double period, double base, double bottom, uint64_t seed)
{
    Rng rng(seed);
    const Ramp near = MakeRamp(look.near);
    // Each slot draws its jitter (up to 0.3 step) and its seed even when it places nothing, and
    // the prop's own draws use `r`, so one prop never shifts the next.
    auto each = [&](double step, const std::function<void(double x, Rng& r)>& draw) {
        for (double x = step / 2; x < period; x += step) {
            const double jitter = rng.Uniform(-step * 0.3, step * 0.3);
            const uint64_t s = rng.Next();
            Wrapped(period, width, [&](double o) {
                Rng r(s);
                draw(x + jitter + o, r);
            });
        }
    };
    switch (look.skyline) {
    case Skyline::Hills:
        SetColour(cr, Mix(look.near, look.sky_low, 0.35));
        RidgePath(cr, width, period, seed, base - 70, 50, bottom, 3);
        cairo_fill(cr);
        each(70, [&](double x, Rng& r) {
            if (r.Uniform() < 0.6)
                Tree(cr, { x, base - 10 + r.Uniform(0, 10) }, r.Uniform(40, 60), look, r);
        });
        break;
    case Skyline::Trees:
        each(46, [&](double x, Rng& r) { Tree(cr, { x, base + 6 }, r.Uniform(80, 120), look, r); });
        break;
    case Skyline::Pines:
        each(38, [&](double x, Rng& r) { Pine(cr, { x, base + 4 }, r.Uniform(60, 100), look); });
        break;
    case Skyline::Roofs:
        each(64, [&](double x, Rng& r) { House(cr, { x, base + 4 }, r.Uniform(40, 56), r.Uniform(34, 60), look, r); });
        break;
    case Skyline::Dunes:
        SetColour(cr, Mix(look.near, look.sky_low, 0.3));
        RidgePath(cr, width, period, seed, base - 60, 45, bottom, 2);
        cairo_fill(cr);
        SetColour(cr, look.near);
        RidgePath(cr, width, period, seed + 3, base - 25, 30, bottom, 3);
        cairo_fill(cr);
        break;
    case Skyline::Crags:
        SetColour(cr, look.near);
        RidgePath(cr, width, period, seed, base - 90, 80, bottom, 7);
        cairo_fill(cr);
        each(80, [&](double x, Rng& r) {
            const double h = r.Uniform(40, 90);
            const Pt spire[3] = { { x - 14, base + 4 }, { x + r.Uniform(-4, 4), base - h }, { x + 14, base + 4 } };
            Polygon(cr, spire, near, 1.5);
        });
        break;
    case Skyline::Columns:
        each(72, [&](double x, Rng& r) { Column(cr, { x, base + 4 }, r.Uniform(50, 95), look, r.Uniform() < 0.5); });
        break;
    case Skyline::Towers:
        each(90, [&](double x, Rng& r) { Tower(cr, { x, base + 4 }, r.Uniform(30, 44), r.Uniform(80, 140), look, r); });
        break;
    }
    // Painted last, the floor covers the feet of the props set 4 or 6 pixels below base.
    SetColour(cr, Shade(look.near, 0.8));
    cairo_rectangle(cr, 0, base, width, bottom - base);
    cairo_fill(cr);
}

void DrawFringe(
    cairo_t* cr, const StageLook& look, double width, double period, double solid, double depth, uint64_t seed)
{
    const Ramp ramp = MakeRamp(look.fringe);
    // The overhang's shapes start a few pixels inside the solid band, so no gap opens at `solid`.
    const double hang = depth - solid;
    SetColour(cr, look.fringe);
    cairo_rectangle(cr, 0, 0, width, solid);
    cairo_fill(cr);
    Rng rng(seed);
    switch (look.fringe_kind) {
    case Fringe::Leaves:
        for (double x = 0; x < period; x += 18) {
            const double r = rng.Uniform(14, 24);
            // Centres fall between solid-6 and solid+hang-0.6r, so a leaf's lower edge ends at
            // most 0.2r past `depth`.
            const double y = solid + rng.Uniform(-6, hang - r * 0.6);
            Wrapped(period, width, [&](double o) { Ellipse(cr, { x + o, y }, r, r * 0.8, 0, ramp, 1.5); });
        }
        for (double x = 9; x < period; x += 23) {
            const double y = rng.Uniform(4, solid - 4);
            const double r = rng.Uniform(10, 16);
            Wrapped(period, width, [&](double o) {
                SetColour(cr, ramp.light, 0.45);
                EllipsePath(cr, { x + o, y }, r, r * 0.7);
                cairo_fill(cr);
            });
        }
        break;
    case Fringe::Rock:
    case Fringe::Icicles: {
        const bool ice = look.fringe_kind == Fringe::Icicles;
        for (double x = 0; x < period; x += 26) {
            // Teeth hang from 6 short of `hang` to 10 past it.
            const double len = rng.Uniform(hang - 6, hang + 10);
            const double half = rng.Uniform(8, 16);
            Wrapped(period, width, [&](double o) {
                const Pt tooth[3]
                    = { { x + o - half, solid - 4 }, { x + o + half, solid - 4 }, { x + o, solid + len } };
                Polygon(cr, tooth, ramp, 1.5);
                if (ice) {
                    SetColour(cr, look.snow ? Hex(0xE8F4FF) : look.accent, 0.55);
                    cairo_move_to(cr, x + o - half * 0.4, solid);
                    cairo_line_to(cr, x + o, solid + len * 0.8);
                    cairo_line_to(cr, x + o - half * 0.1, solid);
                    cairo_fill(cr);
                }
            });
        }
        break;
    }
    case Fringe::Stone:
        for (double x = 0; x < period; x += 40) {
            // The blocks are 40 wide every 40 pixels, so they abut, and each drops 4..hang pixels
            // below the band.
            const double drop = rng.Uniform(4, hang);
            Wrapped(period, width, [&](double o) { RoundedBox(cr, x + o, solid - 8, 40, drop + 8, 1, ramp, 1.5); });
        }
        // Courses of blocks.
        SetColour(cr, ramp.outline, 0.5);
        cairo_set_line_width(cr, 1.2);
        for (double y = 14; y < solid; y += 16) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, width, y);
        }
        cairo_stroke(cr);
        break;
    }
    // The edge darkens towards the top of the screen, so the eye goes to the ground.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, solid);
    // This darkening lies over everything already painted in the band, shapes included.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, width, solid);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace art
