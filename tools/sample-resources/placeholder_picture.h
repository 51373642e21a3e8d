#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat::glyph {
class Font;
}

// Placeholder pictures: what a picture is for must be visible on screen without the real art.
namespace samples {

// The label font with its ASCII glyphs rendered once.
class LabelFont {
public:
    explicit LabelFont(const plat::glyph::Font& font);
    int height() const { return height_; }
    int ascent() const { return ascent_; }
    struct Glyph {
        int origin_x = 0, origin_y = 0, advance = 0;
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> coverage; // w x h, top row first
    };
    const Glyph& glyph(unsigned char ch) const { return glyphs_[ch < 128 ? ch : '?']; }

private:
    int height_ = 0, ascent_ = 0;
    std::vector<Glyph> glyphs_;
};

struct Canvas {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // ARGB, top row first

    Canvas() = default;
    Canvas(uint32_t w, uint32_t h, uint32_t fill) { Reset(w, h, fill); }
    // Resizes and fills, keeping the storage: large pictures in a row reuse one buffer.
    void Reset(uint32_t w, uint32_t h, uint32_t fill);
    void FillRect(int x, int y, int w, int h, uint32_t argb);
    void Outline(int x, int y, int w, int h, uint32_t argb);
    // ASCII text in the label font, clipped to the rectangle; returns false when nothing fits.
    bool Text(const LabelFont& font, int x, int y, const std::string& text, uint32_t rgb, int clip_x, int clip_y,
        int clip_w, int clip_h);
};

inline constexpr uint32_t kColourKey = 0xFFFF00FF; // opaque magenta: transparent when loaded

// The sheet colour of a picture, from its name: each sheet gets its own, never near magenta.
uint32_t SheetColour(const std::string& name);

// A grid of cols x rows cells of cell_w x cell_h: each cell outlined at its bounds, a filled
// block inside, and labelled with the picture's name and the cell number. With key the space
// around the blocks is the magenta colour key, else a dark shade of the sheet colour. A cell with
// an entry in cell_labels shows that text instead of the picture's name (menus whose cells must
// be told apart on screen). Without labels only the cells' own texts are written.
void PaintCells(Canvas& canvas, const LabelFont& font, const std::string& label, uint32_t cols, uint32_t rows,
    uint32_t cell_w, uint32_t cell_h, bool key, const std::vector<std::string>& cell_labels = {}, bool labels = true);

// A field picture drawn as one sheet without colour key: the upper half is the ground behind
// the objects (transparent sky above it, so the back layers show), the lower half the
// foreground drawn over them (transparent but for a strip at the bottom of the screen).
void PaintField(Canvas& canvas, const LabelFont& font, const std::string& label, uint32_t width, uint32_t height,
    bool labels = true);

// The scrolling back picture of a stage: upper half the far layer (opaque), lower half the
// near layer (hills along the bottom, transparent above).
void PaintBackLoop(Canvas& canvas, const LabelFont& font, const std::string& label, uint32_t width, uint32_t height,
    bool labels = true);

} // namespace samples
