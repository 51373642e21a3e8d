// The places drawn as whole pictures (not as strips the camera scrolls): views along the road,
// the guild hall's room and its quest board.
#include <cmath>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/screen_art.h"
#include "tools/sample-resources/art/stage_scenery.h"

namespace art {
namespace {

    // The road: wide at the viewer's feet, narrowing to a point on the horizon, bending once.
    void Road(cairo_t* cr, const StageLook& look, double w, double h, double top)
    {
        const double vx = w * 0.62;
        cairo_move_to(cr, w * 0.18, h);
        cairo_curve_to(cr, w * 0.30, h - (h - top) * 0.45, vx - 30, top + (h - top) * 0.35, vx - 4, top);
        cairo_line_to(cr, vx + 4, top);
        cairo_curve_to(cr, vx + 40, top + (h - top) * 0.35, w * 0.62, h - (h - top) * 0.45, w * 0.70, h);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, h);
        const Rgb far = Mix(look.path, look.sky_low, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, far.r, far.g, far.b);
        cairo_pattern_add_color_stop_rgb(p, 1, look.path.r, look.path.g, look.path.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    void Tuft(cairo_t* cr, Pt at, double size, Rgb colour)
    {
        SetColour(cr, colour);
        cairo_set_line_width(cr, std::max(1.0, size * 0.18));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, at.x + i * size * 0.2, at.y);
            cairo_line_to(cr, at.x + i * size * 0.45, at.y - size * (1 - std::abs(i) * 0.2));
        }
        cairo_stroke(cr);
    }

    // A paper pinned to the board: a title line and lines of writing, a sketch on some.
    void Notice(cairo_t* cr, double x, double y, double w, double h, double tilt, Rng& rng)
    {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_rotate(cr, tilt);
        SoftShadow(cr, { 4, h / 2 + 2 }, w * 0.55, 6, 0.35);
        const Ramp paper = MakeRamp(Mix(Hex(0xF2E6C8), Hex(0xE8D8B0), rng.Uniform()));
        RoundedBox(cr, -w / 2, -h / 2, w, h, 2, paper, 1.5);
        SetColour(cr, Hex(0x6A3A2A));
        cairo_rectangle(cr, -w * 0.35, -h / 2 + 10, w * 0.7, 5);
        cairo_fill(cr);
        // Some requests show the wanted monster: a blob with eyes, a wanted poster's sketch.
        const bool sketch = rng.Uniform() < 0.5;
        if (sketch) {
            const double r = w * 0.2, cy = -h / 2 + 26 + r;
            cairo_new_path(cr);
            cairo_arc(cr, 0, cy, r, 3.1416, 6.2832);
            cairo_line_to(cr, r, cy + r * 0.5);
            cairo_line_to(cr, -r, cy + r * 0.5);
            cairo_close_path(cr);
            PaintFlat(cr, Mix(Hex(0xF2E6C8), Hex(0x8A5A3A), 0.25), Hex(0x5A3A2A), 1.2);
            SetColour(cr, Hex(0x3A2A1A));
            for (const double ex : { -r * 0.35, r * 0.35 }) {
                cairo_arc(cr, ex, cy - r * 0.1, 2.2, 0, 6.2832);
                cairo_fill(cr);
            }
        }
        SetColour(cr, Hex(0x5A4A3A), 0.7);
        for (double ly = sketch ? -h / 2 + 40 + w * 0.4 : -h / 2 + 24; ly < h / 2 - 8; ly += 8) {
            cairo_rectangle(cr, -w * 0.38, ly, w * 0.76 * rng.Uniform(0.5, 1.0), 2);
            cairo_fill(cr);
        }
        Ellipse(cr, { 0, -h / 2 + 4 }, 4, 4, 0, MakeRamp(0xC83A3A), 1.2);
        cairo_restore(cr);
    }

    // A table with a map and a mug, its top's centre at (tx, ty).
    void Table(cairo_t* cr, double tx, double ty)
    {
        SoftShadow(cr, { tx, ty + 78 }, 130, 14, 0.45);
        const Ramp wood = MakeRamp(Hex(0x7A4A2A));
        RoundedBox(cr, tx - 100, ty + 12, 14, 66, 2, wood, 2);
        RoundedBox(cr, tx + 86, ty + 12, 14, 66, 2, wood, 2);
        RoundedBox(cr, tx - 130, ty, 260, 20, 4, wood, 2);
        const Pt map[4] = { { tx - 80, ty + 2 }, { tx + 10, ty - 6 }, { tx + 30, ty + 8 }, { tx - 66, ty + 14 } };
        Polygon(cr, map, MakeRamp(0xE8D8A8), 1.2);
        RoundedBox(cr, tx + 60, ty - 22, 20, 24, 4, MakeRamp(0x9A9AA8), 1.5);
    }

} // namespace

void DrawVista(
    cairo_t* cr, const StageLook& look, double x, double y, double w, double h, double horizon, uint64_t seed)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    const double base = h * horizon;
    DrawSky(cr, look, w, w, 0, base + 20, w * 0.7, seed);
    DrawFarRange(cr, look, w, w, base - 30, h, seed + 1);
    DrawSkyline(cr, look, w, w, base, h, seed + 2);
    // The ground from the silhouettes' foot to the viewer.
    VerticalGradient(cr, 0, base, w, h - base, Mix(look.ground, look.sky_low, 0.25), look.ground_dark);
    Noise(cr, 0, base, w, h - base, 24, look.ground_dark, 0.35, seed + 3);
    Road(cr, look, w, h, base);
    Rng rng(seed + 4);
    // Tufts (or snow drifts, or stones in the dark) grow larger towards the viewer.
    for (int i = 0; i < 70; ++i) {
        const double t = rng.Uniform();
        const double ty = base + (h - base) * t * t;
        const double size = 3 + 16 * t * t;
        const double tx = rng.Uniform(0, w);
        const Rgb c = look.snow ? Hex(0xFFFFFF) : Shade(look.ground_dark, 0.8);
        Tuft(cr, { tx, ty }, size, c);
        if (!look.snow && rng.Uniform() < 0.15) {
            SetColour(cr, look.accent);
            cairo_arc(cr, tx + size * 0.3, ty - size * 0.6, 1 + size * 0.12, 0, 6.2832);
            cairo_fill(cr);
        }
    }
    // Light falls from the upper left: the far side of the view darkens a little.
    cairo_pattern_t* veil = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(veil, 0, 1, 1, 0.9, 0.06);
    cairo_pattern_add_color_stop_rgba(veil, 1, 0, 0, 0.1, 0.22);
    cairo_set_source(cr, veil);
    cairo_paint(cr);
    cairo_pattern_destroy(veil);
    cairo_restore(cr);
}

void DrawHallRoom(
    cairo_t* cr, const StageLook& outside, double w, double h, double floor_y, bool night, bool table, uint64_t seed)
{
    const Rgb wood = night ? Hex(0x5A3E2C) : Hex(0x8A5E3C);
    VerticalGradient(cr, 0, 0, w, floor_y, Shade(wood, 1.1), Shade(wood, 0.8));
    // Planks, their seams and grain.
    for (double px = 0; px < w; px += 38) {
        SetColour(cr, Shade(wood, 0.55));
        cairo_rectangle(cr, px, 0, 2, floor_y);
        cairo_fill(cr);
    }
    Noise(cr, 0, 0, w, floor_y, 10, Shade(wood, 0.7), 0.25, seed);
    // A beam under the ceiling and one above the floor.
    const Ramp beam = MakeRamp(Shade(wood, 0.7));
    RoundedBox(cr, -4, 14, w + 8, 26, 2, beam, 2);
    RoundedBox(cr, -4, floor_y - 14, w + 8, 16, 1, beam, 2);
    // The window onto the day (or night) outside, arched.
    const double wx = w * 0.52, wy = 70, ww = 190, wh = floor_y - 130;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, wx + ww / 2, wy + ww / 2, ww / 2, 3.1416, 6.2832);
    cairo_line_to(cr, wx + ww, wy + wh);
    cairo_line_to(cr, wx, wy + wh);
    cairo_close_path(cr);
    cairo_clip(cr);
    DrawVista(cr, outside, wx - 40, wy, ww + 80, wh, 0.62, seed + 11);
    cairo_restore(cr);
    const Ramp frame = MakeRamp(Shade(wood, 0.6));
    cairo_new_path(cr);
    cairo_arc(cr, wx + ww / 2, wy + ww / 2, ww / 2, 3.1416, 6.2832);
    cairo_line_to(cr, wx + ww, wy + wh);
    cairo_line_to(cr, wx, wy + wh);
    cairo_close_path(cr);
    SetColour(cr, frame.dark);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    RoundedBox(cr, wx + ww / 2 - 4, wy, 8, wh, 1, frame, 1.5);
    RoundedBox(cr, wx, wy + wh * 0.5, ww, 8, 1, frame, 1.5);
    RoundedBox(cr, wx - 14, wy + wh, ww + 28, 12, 2, frame, 2);
    // The floor: boards running away from the viewer.
    VerticalGradient(cr, 0, floor_y, w, h - floor_y, Shade(wood, 0.75), Shade(wood, 0.45));
    SetColour(cr, Shade(wood, 0.35), 0.8);
    cairo_set_line_width(cr, 2);
    for (double fx = -w; fx < 2 * w; fx += 60) {
        cairo_move_to(cr, w / 2 + (fx - w / 2) * 0.35, floor_y);
        cairo_line_to(cr, fx, h);
    }
    cairo_stroke(cr);
    if (table)
        Table(cr, w * 0.66, floor_y + 34);
    // The lantern on its bracket: a warm pool of light, stronger at night.
    const Pt lamp { w * 0.32, 120 };
    SoftGlow(cr, lamp, night ? 260 : 150, Hex(0xFFC860), night ? 0.55 : 0.3);
    SetColour(cr, Hex(0x2A2020));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, lamp.x, 40);
    cairo_line_to(cr, lamp.x, lamp.y - 22);
    cairo_stroke(cr);
    RoundedBox(cr, lamp.x - 14, lamp.y - 22, 28, 36, 4, MakeRamp(0xF8D878), 2);
    RoundedBox(cr, lamp.x - 17, lamp.y - 27, 34, 7, 2, MakeRamp(0x3A3A40), 1.5);
    if (night) {
        // The room beyond the lamp's reach sinks into the dark.
        cairo_pattern_t* dark = cairo_pattern_create_radial(lamp.x, lamp.y, 60, lamp.x, lamp.y, w * 0.9);
        cairo_pattern_add_color_stop_rgba(dark, 0, 0, 0, 0.05, 0);
        cairo_pattern_add_color_stop_rgba(dark, 1, 0, 0, 0.08, 0.55);
        cairo_set_source(cr, dark);
        cairo_paint(cr);
        cairo_pattern_destroy(dark);
    }
}

void DrawQuestBoard(cairo_t* cr, double w, double h, uint64_t seed)
{
    DrawHallRoom(cr, LookOfStage(1), w, h, h * 0.82, false, false, seed);
    // The board stands before the wall, filling the view.
    const double bx = 150, by = 40, bw = w - 190, bh = h - 110;
    SoftShadow(cr, { bx + bw / 2 + 10, by + bh + 14 }, bw * 0.55, 16, 0.5);
    const Ramp frame = MakeRamp(Hex(0x6A4226));
    RoundedBox(cr, bx - 14, by - 14, bw + 28, bh + 28, 6, frame, 2.5);
    const Ramp cork = MakeRamp(Hex(0xB88A58));
    RoundedBox(cr, bx, by, bw, bh, 2, cork, 2);
    cairo_save(cr);
    cairo_rectangle(cr, bx, by, bw, bh);
    cairo_clip(cr);
    Speckle(cr, bx, by, bw, bh, 900, 0.6, 1.6, Hex(0x7A5430), 0.5, seed + 1);
    Rng rng(seed + 2);
    const int cols = 4;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double nw = rng.Uniform(78, 96), nh = rng.Uniform(100, 130);
            const double nx = bx + 16 + c * (bw - 32) / cols + rng.Uniform(-6, 6);
            const double ny = by + 18 + r * (bh - 30) / 2 + rng.Uniform(-6, 10);
            Notice(cr, nx, ny, nw, nh, rng.Uniform(-0.09, 0.09), rng);
        }
    }
    cairo_restore(cr);
    // A header plank across the top of the frame.
    RoundedBox(cr, bx + bw / 2 - 90, by - 30, 180, 30, 4, MakeRamp(Hex(0x8A5A32)), 2);
    TextStyle carved;
    carved.size = 20;
    carved.bold = true;
    carved.fill = Hex(0xF4E0B0);
    carved.outline = Hex(0x3A2414);
    carved.outline_width = 3;
    Letter(cr, { bx + bw / 2, by - 8 }, u8"依頼掲示板", carved, Align::Centre);
}

} // namespace art
