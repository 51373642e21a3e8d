/*
 * Draws placeholder pictures into an ARGB canvas: cell sheets, field pictures and scrolling back
 * pictures, each tinted by a colour hashed from the picture's name. LabelFont renders the
 * printable ASCII glyphs once, and Canvas::Text stamps their coverage opaquely, clipped to a
 * rectangle and to the canvas. Each Paint function starts with Canvas::Reset, so the canvas's
 * earlier contents are replaced.
 */
#include "tools/sample-resources/placeholder_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/glyph/glyph.h"

namespace samples {
namespace {

    // Packs into 0xAARRGGBB, clamping each channel to 0-255 first, so shade factors above 1
    // saturate instead of spilling into the next channel.
    uint32_t rgb(int r, int g, int b, int a = 255)
    {
        auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
        return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
    }

    // Scales the colour channels by f (alpha kept).
    uint32_t shade(uint32_t argb, double f)
    {
        auto ch = [&](int shift) { return static_cast<int>(((argb >> shift) & 0xFF) * f); };
        return rgb(ch(16), ch(8), ch(0), static_cast<int>(argb >> 24));
    }

    uint32_t with_alpha(uint32_t argb, uint32_t alpha) { return (argb & 0xFFFFFF) | alpha << 24; }

} // namespace

LabelFont::LabelFont(const plat::glyph::Font& font)
    : height_(font.metrics().height)
    , ascent_(font.metrics().ascent)
    , glyphs_(128)
{
    // Only 0x20-0x7E are rendered. Every other slot, and any character the font fails to render,
    // keeps an empty Glyph with zero advance, so it draws nothing and takes no room.
    for (uint16_t ch = 0x20; ch < 0x7F; ++ch) {
        auto bitmap = font.render(ch, plat::glyph::Mode::Gray8);
        if (!bitmap)
            continue;
        Glyph& g = glyphs_[ch];
        g.origin_x = bitmap->metrics.origin_x;
        g.origin_y = bitmap->metrics.origin_y;
        g.advance = bitmap->metrics.advance;
        g.w = bitmap->metrics.black_box_x;
        g.h = bitmap->metrics.black_box_y;
        g.coverage.resize(size_t(g.w) * g.h);
        for (uint32_t y = 0; y < g.h; ++y)
            for (uint32_t x = 0; x < g.w; ++x)
                g.coverage[y * g.w + x] = bitmap->at(x, y);
    }
}

void Canvas::Reset(uint32_t w, uint32_t h, uint32_t fill)
{
    width = w;
    height = h;
    pixels.assign(size_t(w) * h, fill);
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t argb)
{
    // Clips the rectangle to the canvas: FillRect(-4, 0, 10, 1, c) fills columns 0-5 of row 0.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min<int>(x + w, static_cast<int>(width)), y1 = std::min<int>(y + h, static_cast<int>(height));
    for (int yy = y0; yy < y1; ++yy)
        std::fill(pixels.begin() + size_t(yy) * width + x0, pixels.begin() + size_t(yy) * width + x1, argb);
}

void Canvas::Outline(int x, int y, int w, int h, uint32_t argb)
{
    FillRect(x, y, w, 1, argb);
    FillRect(x, y + h - 1, w, 1, argb);
    FillRect(x, y, 1, h, argb);
    FillRect(x + w - 1, y, 1, h, argb);
}

bool Canvas::Text(const LabelFont& font, int x, int y, const std::string& text, uint32_t colour, int clip_x, int clip_y,
    int clip_w, int clip_h)
{
    const int ascent = font.ascent();
    // The whole line height must fit inside the clip rectangle, or nothing is drawn and the result
    // is false.
    if (y < clip_y || y + font.height() > clip_y + clip_h)
        return false;
    bool any = false;
    int pen = x;
    for (unsigned char ch : text) {
        const LabelFont::Glyph& g = font.glyph(ch);
        // Text stops at the first glyph whose advance would pass the clip's right edge, so it is
        // cut at a whole character. `any` turns true once one glyph is placed, even if all of its
        // pixels were clipped.
        if (pen + g.advance > clip_x + clip_w)
            break;
        // y is the top of the line and the baseline is at y + ascent; gy is the glyph's top row,
        // origin_y above the baseline.
        int gx = pen + g.origin_x, gy = y + ascent - g.origin_y;
        for (uint32_t by = 0; by < g.h; ++by) {
            for (uint32_t bx = 0; bx < g.w; ++bx) {
                int px = gx + static_cast<int>(bx), py = gy + static_cast<int>(by);
                // Pixels below 96 of 255 coverage are skipped, and the rest are painted at full
                // strength.
                if (g.coverage[by * g.w + bx] < 96 || px < clip_x || py < clip_y || px >= clip_x + clip_w
                    || py >= clip_y + clip_h || px < 0 || py < 0 || px >= static_cast<int>(width)
                    || py >= static_cast<int>(height))
                    continue;
                // Labels are drawn hard-edged so that no pixel blends into the colour key.
                pixels[size_t(py) * width + px] = colour | 0xFF000000;
            }
        }
        pen += g.advance;
        any = true;
    }
    return any;
}

uint32_t SheetColour(const std::string& name)
{
    // 32-bit FNV-1a over the lower-cased name, so names that differ only in case get the same
    // colour.
    uint32_t hash = 2166136261u;
    for (unsigned char ch : name) {
        hash ^= static_cast<unsigned char>(std::tolower(ch));
        hash *= 16777619u;
    }
    // Hues 0-359 without the band around magenta (300), which would read as transparent.
    double hue = (hash % 300 + 330) % 360;
    // Moves hues 330-359 on by 60, and the fmod below wraps them to 30-59: hash % 300 = 10 gives
    // 340, then 400, then 40. With the line above, every hue ends up in 0-269.
    hue = hue >= 270 ? hue + 60 : hue;
    hue = std::fmod(hue, 360.0);
    double s = 0.55 + (hash >> 16 & 0xFF) / 255.0 * 0.3, v = 0.75 + (hash >> 24 & 0xFF) / 255.0 * 0.2;
    // HSV to RGB: c is the chroma, xx is the middle channel, and m is the offset added to all
    // three.
    double c = v * s, h6 = hue / 60.0, xx = c * (1 - std::fabs(std::fmod(h6, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    // h6 is below 6, so its integer part picks one of six 60-degree sectors; sector 5 falls to
    // default.
    switch (static_cast<int>(h6)) {
    case 0:
        r = c, g = xx;
        break;
    case 1:
        r = xx, g = c;
        break;
    case 2:
        g = c, b = xx;
        break;
    case 3:
        g = xx, b = c;
        break;
    case 4:
        r = xx, b = c;
        break;
    default:
        r = c, b = xx;
        break;
    }
    return rgb(static_cast<int>((r + m) * 255), static_cast<int>((g + m) * 255), static_cast<int>((b + m) * 255));
}

void PaintCells(Canvas& canvas, const LabelFont& font, const std::string& label, uint32_t cols, uint32_t rows,
    uint32_t cell_w, uint32_t cell_h, bool key, const std::vector<std::string>& cell_labels, bool labels)
{
    const uint32_t colour = SheetColour(label);
    canvas.Reset(cols * cell_w, rows * cell_h, key ? kColourKey : shade(colour, 0.35));
    const int line = font.height();
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < cols; ++c) {
            const uint32_t cell = r * cols + c;
            const int x = static_cast<int>(c * cell_w), y = static_cast<int>(r * cell_h);
            const int w = static_cast<int>(cell_w), h = static_cast<int>(cell_h);
            // The inset is an eighth of the cell's shorter side, at least 1: a 48x32 cell gets 4
            // and a 40x24 block.
            const int inset = std::max(1, std::min(w, h) / 8);
            canvas.FillRect(
                x + inset, y + inset, w - 2 * inset, h - 2 * inset, cell % 2 ? shade(colour, 0.85) : colour);
            canvas.Outline(x, y, w, h, shade(colour, 0.45));
            // Name and cell number where they fit; tiny cells show the number only.
            const std::string number = std::to_string(cell);
            const bool own = cell < cell_labels.size() && !cell_labels[cell].empty();
            const int tx = x + inset + 1, cw = w - 2 * inset - 2, ch = h - 2 * inset;
            // A cell's own label is used only when one line fits in the block. Otherwise, with
            // labels on, the cell falls through to the name and number like any other cell.
            if (own && h - 2 * inset >= line)
                // A cell's own text is what tells it apart: it takes the one line there is.
                canvas.Text(font, tx, y + inset + (ch - line) / 2, cell_labels[cell], 0x000000, tx, y + inset, cw, ch);
            else if (!labels)
                continue;
            else if (h - 2 * inset >= 2 * line + 2
                && canvas.Text(font, tx, y + inset + 1, label, 0x000000, tx, y + inset, cw, ch))
                canvas.Text(font, tx, y + inset + 1 + line, "#" + number, 0x000000, tx, y + inset, cw, ch);
            else
                canvas.Text(font, tx, y + inset + (ch - line) / 2, number, 0x000000, tx, y + inset, cw, ch);
        }
    }
}

void PaintField(
    Canvas& canvas, const LabelFont& font, const std::string& label, uint32_t width, uint32_t height, bool labels)
{
    const uint32_t colour = SheetColour(label);
    canvas.Reset(width, height, 0x00000000);
    const int half = static_cast<int>(height / 2), w = static_cast<int>(width);
    // Ground behind the objects: open sky above the horizon shows the back layers.
    const int horizon = half * 3 / 8;
    canvas.FillRect(0, horizon, w, half - horizon, shade(colour, 0.7));
    for (int x = 0; x < w; x += 32)
        canvas.FillRect(x, horizon, 1, half - horizon, shade(colour, 0.55));
    for (int y = horizon; y < half; y += 32)
        canvas.FillRect(0, y, w, 1, shade(colour, 0.55));
    canvas.FillRect(0, horizon, w, 3, shade(colour, 0.35));
    // White markers every 320 pixels, each labelled with the name and its x, clipped to the upper
    // half.
    for (int x = 0; x < w; x += 320) {
        canvas.FillRect(x, horizon, 2, half - horizon, 0xFFFFFFFF);
        if (labels)
            canvas.Text(font, x + 4, horizon + 6, label + " x=" + std::to_string(x), 0xFFFFFF, 0, 0, w, half);
    }
    // Foreground: a strip along the bottom of the screen, the rest see-through.
    const int strip = 24;
    // The strip has alpha 0xC0, so it is partly see-through, with 24x8 teeth every 64 pixels
    // standing on it.
    canvas.FillRect(0, static_cast<int>(height) - strip, w, strip, with_alpha(shade(colour, 0.4), 0xC0));
    for (int x = 0; x < w; x += 64)
        canvas.FillRect(x, static_cast<int>(height) - strip - 8, 24, 8, with_alpha(shade(colour, 0.4), 0xC0));
}

void PaintBackLoop(
    Canvas& canvas, const LabelFont& font, const std::string& label, uint32_t width, uint32_t height, bool labels)
{
    const uint32_t colour = SheetColour(label);
    const int half = static_cast<int>(height / 2), w = static_cast<int>(width);
    canvas.Reset(width, height, 0x00000000);
    // Far layer: sky fading towards the horizon, a band of far hills.
    for (int y = 0; y < half; ++y) {
        double f = 0.45 + 0.4 * y / half;
        canvas.FillRect(0, y, w, 1, shade(0xFF80B0FF, f));
    }
    for (int x = 0; x < w; ++x) {
        // Three whole sine periods across the width, so the hill line starts and ends at the same
        // height and joins up when repeated side by side. It sways 20 pixels about 5/8 of the
        // upper half.
        int top = half * 5 / 8 + static_cast<int>(20 * std::sin(x * 2 * M_PI / w * 3));
        canvas.FillRect(x, top, 1, half - top, shade(colour, 0.5));
    }
    if (labels)
        canvas.Text(font, 8, 8, label + " far", 0xFFFFFF, 0, 0, w, half);
    // Near layer: hills along its bottom, see-through above.
    for (int x = 0; x < w; ++x) {
        int top = half + half * 3 / 4 + static_cast<int>(30 * std::sin(x * 2 * M_PI / w * 2));
        canvas.FillRect(x, top, 1, static_cast<int>(height) - top, shade(colour, 0.8));
    }
    if (labels)
        canvas.Text(font, 8, static_cast<int>(height) - 20, label + " near", 0x000000, 0, half, w, half);
}

} // namespace samples
