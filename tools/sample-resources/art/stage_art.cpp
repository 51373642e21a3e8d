#include "tools/sample-resources/art/stage_art.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/stage_scenery.h"
#include "tools/sample-resources/art/town_fronts.h"

namespace art {
namespace {

    void Fill(cairo_t* cr, double x, double y, double w, double h, Rgb a, double alpha_a, Rgb b, double alpha_b)
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
        cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alpha_a);
        cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, alpha_b);
        cairo_rectangle(cr, x, y, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    // A cliff's ridge runs between these rows. It stays low enough that some sky shows between it
    // and the back loop's overhang, which reaches far down the top of the view to fill its bottom
    // when the camera is low.
    constexpr double kCliffTop = 132;
    constexpr double kCliffRise = 44;

    // The edge of the world behind the ground: hedge, cliff or wall, the same on every field of a
    // stage and periodic in the field's width, so neighbouring fields meet.
    void DrawEdge(cairo_t* cr, const StageLook& look, double width, uint64_t seed)
    {
        const Ramp ramp = MakeRamp(look.edge);
        Rng rng(seed);
        switch (look.edge_kind) {
        case Edge::Hedge:
            SetColour(cr, ramp.dark);
            cairo_rectangle(cr, 0, 178, width, kGroundTop - 178 + 6);
            cairo_fill(cr);
            for (double x = 0; x < width; x += 22) {
                const double r = rng.Uniform(16, 26);
                const double y = 178 + rng.Uniform(-8, 6);
                Wrapped(width, width, [&](double o) { Ellipse(cr, { x + o, y }, r, r * 0.85, 0, ramp, 1.5); });
            }
            for (double x = 11; x < width; x += 22) {
                const double y = 192 + rng.Uniform(-4, 4);
                Wrapped(width, width, [&](double o) { Ellipse(cr, { x + o, y }, 17, 13, 0, Dimmed(ramp), 1.5); });
            }
            break;
        case Edge::Cliff:
            SetColour(cr, ramp.mid);
            RidgePath(cr, width, width, seed, kCliffTop, kCliffRise, kGroundTop + 6, 7);
            cairo_fill_preserve(cr);
            SetColour(cr, ramp.outline);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // Strata and cracks.
            cairo_save(cr);
            RidgePath(cr, width, width, seed, kCliffTop, kCliffRise, kGroundTop + 6, 7);
            cairo_clip(cr);
            for (int band = 0; band < 4; ++band) {
                SetColour(cr, band % 2 ? ramp.dark : ramp.light, 0.45);
                RidgePath(cr, width, width, seed + 10 + band, 140 + band * 16, 14, 140 + band * 16 + 7, 3);
                cairo_fill(cr);
            }
            SetColour(cr, ramp.outline, 0.55);
            cairo_set_line_width(cr, 1.5);
            for (double x = 30; x < width; x += 57) {
                const double top = 130 + rng.Uniform(0, 30);
                cairo_move_to(cr, x, top);
                cairo_line_to(cr, x + rng.Uniform(-8, 8), top + 20);
                cairo_line_to(cr, x + rng.Uniform(-8, 8), kGroundTop);
            }
            cairo_stroke(cr);
            if (look.snow) {
                SetColour(cr, Hex(0xF4F8FF));
                RidgePath(cr, width, width, seed, kCliffTop, kCliffRise, 0, 7);
                cairo_new_path(cr);
                for (double x = 0; x <= width; x += 4)
                    cairo_line_to(cr, x, kCliffTop + kCliffRise * (1 - Ridge(x, width, seed, 7)) - 1);
                for (double x = width; x >= 0; x -= 4)
                    cairo_line_to(cr, x,
                        kCliffTop + kCliffRise * (1 - Ridge(x, width, seed, 7)) + 8 + 4 * Ridge(x, width, seed + 1, 5));
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            break;
        case Edge::Wall: {
            RoundedBox(cr, -4, 138, width + 8, kGroundTop - 132, 0, ramp, 2);
            for (double x = 0; x < width; x += 40)
                RoundedBox(cr, x + 8, 122, 24, 18, 1, ramp, 2);
            SetColour(cr, ramp.outline, 0.5);
            cairo_set_line_width(cr, 1.2);
            for (int row = 0; row < 4; ++row) {
                const double y = 152 + row * 14;
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, width, y);
                for (double x = 8 + (row % 2) * 16; x < width; x += 32) {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x, y + 14);
                }
            }
            cairo_stroke(cr);
            // Banners hang inside the field, away from its ends.
            for (double x = 160; x < width - 100; x += 320) {
                const Ramp cloth = MakeRamp(look.accent);
                const Pt banner[5] = { { x - 14, 140 }, { x + 14, 140 }, { x + 14, 186 }, { x, 178 }, { x - 14, 186 } };
                Polygon(cr, banner, cloth, 1.5);
            }
            break;
        }
        case Edge::Houses:
            DrawTownFronts(cr, look, width);
            break;
        }
    }

    void Tuft(cairo_t* cr, Pt foot, double h, Rgb colour)
    {
        SetColour(cr, colour);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, foot.x + i * 1.5, foot.y);
            cairo_line_to(cr, foot.x + i * 3.5, foot.y - h * (1 - std::abs(i) * 0.18));
        }
        cairo_stroke(cr);
    }

    // The ground's texture, the same on every field of the stage (seeded by the stage alone) and
    // wrapped in the field's width.
    void DrawGround(cairo_t* cr, const StageLook& look, double width, uint64_t seed)
    {
        Fill(cr, 0, kGroundTop, width, kLayerHeight - kGroundTop, Mix(look.ground, look.sky_low, 0.15), 1,
            look.ground_dark, 1);
        Rng rng(seed);
        // The worn path along the field.
        cairo_save(cr);
        cairo_new_path(cr);
        for (double x = 0; x <= width; x += 8)
            cairo_line_to(cr, x, 300 + 40 * Ridge(x, width, seed + 1, 3));
        for (double x = width; x >= 0; x -= 8)
            cairo_line_to(cr, x, 370 + 40 * Ridge(x, width, seed + 2, 3));
        cairo_close_path(cr);
        SetColour(cr, look.path, 0.55);
        cairo_fill(cr);
        cairo_restore(cr);
        // Patches of lighter and darker ground, flatter towards the back.
        for (int i = 0; i < static_cast<int>(width / 4); ++i) {
            const double x = rng.Uniform(0, width), y = rng.Uniform(kGroundTop + 8, kLayerHeight - 8);
            const double depth = (y - kGroundTop) / (kLayerHeight - kGroundTop);
            const double rx = rng.Uniform(10, 40) * (0.6 + depth * 0.6);
            const bool light = rng.Uniform() < 0.5;
            const double alpha = rng.Uniform(0.15, 0.35);
            Wrapped(width, width, [&](double o) {
                SetColour(cr, light ? Shade(look.ground, 1.15) : Shade(look.ground_dark, 0.85), alpha);
                EllipsePath(cr, { x + o, y }, rx, rx * 0.22);
                cairo_fill(cr);
            });
        }
        // Tufts, stones and flowers.
        for (int i = 0; i < static_cast<int>(width / 6); ++i) {
            const double x = rng.Uniform(0, width), y = rng.Uniform(kGroundTop + 10, kLayerHeight - 4);
            const int kind = rng.Int(0, 5);
            const double s = 0.6 + 0.6 * (y - kGroundTop) / (kLayerHeight - kGroundTop);
            Wrapped(width, width, [&](double o) {
                if (kind <= 2)
                    Tuft(cr, { x + o, y }, 7 * s, look.snow ? Hex(0xA8B8CC) : Shade(look.ground_dark, 0.8));
                else if (kind <= 4) {
                    SetColour(cr, Shade(look.ground_dark, 0.7), 0.8);
                    EllipsePath(cr, { x + o, y }, 3 * s, 2 * s);
                    cairo_fill(cr);
                    SetColour(cr, Shade(look.ground, 1.2), 0.8);
                    EllipsePath(cr, { x + o - s, y - s }, 1.5 * s, 1 * s);
                    cairo_fill(cr);
                } else {
                    SetColour(cr, look.accent);
                    cairo_arc(cr, x + o, y - 4 * s, 2 * s, 0, 6.2832);
                    cairo_fill(cr);
                }
            });
        }
        // The foot of the edge throws a shadow on the ground.
        Fill(cr, 0, kGroundTop - 2, width, 26, Hex(0x000000), 0.45, Hex(0x000000), 0);
        // The front of the ground darkens into the strip that the back loop shows below it.
        Fill(cr, 0, kLayerHeight - 40, width, 40, look.front, 0, look.front, 0.85);
    }

    // Props of one field (rocks, bushes, crystals...), kept inside the field so that its ends
    // stay the stage's shared ground.
    void DrawProps(cairo_t* cr, const StageLook& look, double width, uint64_t seed)
    {
        Rng rng(seed);
        const int count = rng.Int(5, 9);
        for (int i = 0; i < count; ++i) {
            const double x = rng.Uniform(90, width - 90);
            const double y = rng.Uniform(kGroundTop + 6, kGroundTop + 30);
            const double s = rng.Uniform(0.8, 1.4);
            const int kind = rng.Int(0, 2);
            SoftShadow(cr, { x, y + 2 }, 18 * s, 4 * s, 0.4);
            if (kind == 0) {
                Ellipse(cr, { x, y - 7 * s }, 16 * s, 10 * s, 0, MakeRamp(Mix(look.edge, Hex(0x888888), 0.5)), 1.5);
            } else if (kind == 1) {
                const Ramp bush = MakeRamp(look.skyline == Skyline::Dunes ? Hex(0x5A8A3A) : look.near);
                if (look.skyline == Skyline::Dunes) {
                    Capsule(cr, { x, y }, { x, y - 34 * s }, 6 * s, 6 * s, bush, 1.5);
                    Capsule(cr, { x - 12 * s, y - 14 * s }, { x - 12 * s, y - 26 * s }, 4 * s, 4 * s, bush, 1.5);
                    Capsule(cr, { x + 11 * s, y - 18 * s }, { x + 11 * s, y - 30 * s }, 4 * s, 4 * s, bush, 1.5);
                } else {
                    Ellipse(cr, { x - 9 * s, y - 9 * s }, 12 * s, 10 * s, 0, bush, 1.5);
                    Ellipse(cr, { x + 8 * s, y - 10 * s }, 12 * s, 11 * s, 0, bush, 1.5);
                    Ellipse(cr, { x, y - 17 * s }, 12 * s, 10 * s, 0, bush, 1.5);
                }
            } else {
                const Ramp gem = MakeRamp(look.accent);
                if (look.fringe_kind == Fringe::Icicles || look.skyline == Skyline::Towers) {
                    SoftGlow(cr, { x, y - 14 * s }, 26 * s, look.accent, 0.35);
                    const Pt crystal[4]
                        = { { x - 6 * s, y }, { x - 2 * s, y - 28 * s }, { x + 5 * s, y - 20 * s }, { x + 7 * s, y } };
                    Polygon(cr, crystal, gem, 1.5);
                } else {
                    for (int f = 0; f < 5; ++f) {
                        const double fx = x + rng.Uniform(-16, 16) * s, fy = y - rng.Uniform(0, 8) * s;
                        Tuft(cr, { fx, fy + 4 }, 8 * s, Shade(look.ground_dark, 0.8));
                        SetColour(cr, look.accent);
                        cairo_arc(cr, fx, fy - 3 * s, 2.6 * s, 0, 6.2832);
                        cairo_fill(cr);
                    }
                }
            }
        }
    }

    // The foreground over the objects: a dark verge along the very front with tufts rising from
    // it. The verge is solid, so that the small white status texts written along the screen's
    // foot read on it. Its upper rows stay clear, because the camera shows them over the top of
    // the screen when it is at the back.
    void DrawForeground(cairo_t* cr, const StageLook& look, double width, uint64_t seed)
    {
        Rng rng(seed);
        SetColour(cr, look.front);
        cairo_rectangle(cr, 0, kFrontVergeTop, width, kLayerHeight - kFrontVergeTop);
        cairo_fill(cr);
        for (double x = 0; x < width; x += 9) {
            const double h = rng.Uniform(6, 18);
            const double y = kFrontVergeTop + 3 - rng.Uniform(0, 6);
            Wrapped(width, width, [&](double o) { Tuft(cr, { x + o, y }, h, look.front); });
        }
    }

    // The stage's shared layers (ground, edge, foreground) are the same on every one of its fields:
    // they are drawn once per stage and copied, and only the field's own props are drawn anew.
    // The layers every field of a stage shares (ground, edge, foreground) are drawn once per stage
    // and size. Fields are drawn by several workers at once: each stage's layers are drawn by the
    // first worker that needs them while the others wait for that stage only; once drawn they are
    // only read.
    class SharedLayers {
    public:
        ~SharedLayers()
        {
            for (auto& [key, slot] : slots_) {
                if (slot->surface != nullptr)
                    cairo_surface_destroy(slot->surface);
            }
        }

        cairo_surface_t* Get(int stage, int width, int height, const std::function<void(cairo_t*)>& draw)
        {
            Slot* slot = nullptr;
            {
                std::lock_guard guard(lock_);
                std::unique_ptr<Slot>& held = slots_[{ stage, width, height }];
                if (!held)
                    held = std::make_unique<Slot>();
                slot = held.get();
            }
            std::call_once(slot->drawn, [&] {
                slot->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
                cairo_t* cr = cairo_create(slot->surface);
                draw(cr);
                cairo_destroy(cr);
                cairo_surface_flush(slot->surface);
            });
            return slot->surface;
        }

    private:
        struct Slot {
            std::once_flag drawn;
            cairo_surface_t* surface = nullptr;
        };
        std::mutex lock_;
        std::map<std::tuple<int, int, int>, std::unique_ptr<Slot>> slots_;
    };

    // The bottom of a back-loop layer shows only in the strip under the ground when the camera is
    // low, the near layer's above the far layer's: both end in the same solid colour, so the strip
    // reads as one band rather than two.
    void FadeToFront(cairo_t* cr, const StageLook& look, double width)
    {
        constexpr double kSolidFrom = kLayerHeight - 40;
        Fill(cr, 0, kSolidFrom - 50, width, 50, look.front, 0, look.front, 1);
        SetColour(cr, look.front);
        cairo_rectangle(cr, 0, kSolidFrom, width, kLayerHeight - kSolidFrom);
        cairo_fill(cr);
    }

    uint64_t StageSeed(int stage, const char* what) { return SeedOf(what, static_cast<uint64_t>(stage) * 131 + 7); }

} // namespace

int StageOfJob(const SheetJob& job)
{
    if (auto s = job.entry.param("stage"))
        return std::atoi(s->c_str());
    const std::string& path = job.entry.path;
    const size_t at = path.find("stage");
    if (at != std::string::npos && at + 7 <= path.size())
        return std::atoi(path.substr(at + 5, 2).c_str());
    return 1;
}

void DrawBackLoop(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Alpha;
    const int stage = StageOfJob(job);
    const StageLook& look = LookOfStage(stage);
    cairo_t* cr = sheet.cr();
    const double w = sheet.width();
    // The far layer: sky, far range, and below it the front strip's colour (it shows under the
    // ground when the camera is low).
    const double p = kLoopWidth;
    DrawSky(cr, look, w, p, 0, 300, p * 0.72, StageSeed(stage, "sky"));
    DrawFarRange(cr, look, w, p, 228, kLayerHeight, StageSeed(stage, "far"));
    FadeToFront(cr, look, w);
    // The near layer: silhouettes, and the overhang across its top. When the camera is low the
    // far copy of this layer shows the overhang's upper rows under the ground: they are solid.
    // The overhang reaches far down the top of the view, so the silhouettes stand low, close to
    // the field's edge, and the far layer's sky still shows between them and it.
    cairo_save(cr);
    cairo_translate(cr, 0, kLayerHeight);
    DrawSkyline(cr, look, w, p, 196, kLayerHeight, StageSeed(stage, "near"));
    FadeToFront(cr, look, w);
    DrawFringe(cr, look, w, p, kFringeSolid, kFringeDepth, StageSeed(stage, "fringe"));
    cairo_restore(cr);
}

void DrawField(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Alpha;
    const int stage = StageOfJob(job);
    const StageLook& look = LookOfStage(stage);
    cairo_t* cr = sheet.cr();
    const double w = sheet.width();
    static SharedLayers shared;
    cairo_surface_t* layers
        = shared.Get(stage, static_cast<int>(sheet.width()), static_cast<int>(sheet.height()), [&](cairo_t* lc) {
              DrawGround(lc, look, w, StageSeed(stage, "ground"));
              DrawEdge(lc, look, w, StageSeed(stage, "edge"));
              cairo_save(lc);
              cairo_translate(lc, 0, kLayerHeight);
              DrawForeground(lc, look, w, StageSeed(stage, "front"));
              cairo_restore(lc);
          });
    cairo_set_source_surface(cr, layers, 0, 0);
    cairo_paint(cr);
    if (look.edge_kind != Edge::Houses)
        DrawProps(cr, look, w, SeedOf(job.entry.path.c_str()));
}

} // namespace art
