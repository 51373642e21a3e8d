#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Font creation, metrics and glyph bitmaps in the shape the engine's GDI-style font code wants:
// a font is asked for by face name and cell height in pixels, characters are Shift-JIS codes
// (one byte, or lead << 8 | trail), and bitmaps come with the black box and origin that the
// glyph writers position them by. Backed by fontconfig (which face file) and FreeType
// (outlines to pixels); faces are loaded once per file and shared by every font made from them.
namespace plat::glyph {

// A Japanese face file found through fontconfig.
struct FaceFile {
    std::string family; // UTF-8, as fontconfig names it
    std::string path;
    int index = 0; // face within a collection file
};

// The face for a requested family name (Shift-JIS bytes, as the game names fonts). The name is
// used when such a face exists and covers Japanese; otherwise IPAGothic, otherwise the first
// face (by file path) that covers Japanese. nullopt, with *error set, when there is none.
std::optional<FaceFile> find_japanese_face(std::string_view family_cp932, std::string* error = nullptr);

// Shift-JIS code -> Unicode code point; nullopt for codes that are no CP932 character.
std::optional<char32_t> code_to_unicode(uint16_t code);

struct FontRequest {
    std::string face; // Shift-JIS family name; empty = the default Japanese face
    uint32_t size = 0; // cell height in pixels (ascent + descent), as a positive GDI height
    bool italic = false;
    bool bold = false;
};

// Text metrics of an open font, in pixels.
struct TextMetrics {
    int32_t height = 0; // ascent + descent, equal to the requested size
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t ave_char_width = 0;
    int32_t max_char_width = 0;
};

// Per-glyph metrics. The black box is never empty: a blank glyph (a space) reports 1 x 1 with
// one blank pixel, so callers can always index the bitmap by it.
struct GlyphMetrics {
    uint32_t black_box_x = 0;
    uint32_t black_box_y = 0;
    int32_t origin_x = 0; // pen to the black box's left edge
    int32_t origin_y = 0; // baseline up to the black box's top edge
    int32_t advance = 0; // pen movement after the glyph
};

// A = pen to black box, B = black-box width, C = black box's right edge to the next pen
// position (A + B + C = advance); A and C go negative when the glyph overhangs.
struct AbcWidths {
    int32_t a = 0;
    uint32_t b = 0;
    int32_t c = 0;
};

enum class Mode {
    Gray8, // one byte per pixel, coverage 0-255
    Gray65, // one byte per pixel, 65 levels 0-64 (the classic GDI gray bitmap)
    Mono, // one bit per pixel, most significant bit first
};

struct GlyphBitmap {
    GlyphMetrics metrics;
    Mode mode = Mode::Gray8;
    uint32_t pitch = 0; // bytes per row, a multiple of 4
    std::vector<uint8_t> bits; // pitch x black_box_y bytes, top row first

    // Pixel value at (x, y) inside the black box: coverage (Gray8), level (Gray65) or 0/1 (Mono).
    uint8_t at(uint32_t x, uint32_t y) const;
};

class Font {
public:
    // nullptr with *error set when no Japanese face is installed or the face cannot be loaded.
    static std::unique_ptr<Font> open(const FontRequest& request, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const TextMetrics& metrics() const { return metrics_; }
    const FaceFile& face() const { return face_; }
    uint32_t size() const { return size_; }

    // True when the code is a CP932 character the face has a glyph for.
    bool has_glyph(uint16_t code) const;
    // nullopt for codes that are no CP932 character; a character the face lacks renders the
    // face's missing-glyph shape, as the system's text output does.
    std::optional<GlyphBitmap> render(uint16_t code, Mode mode) const;
    std::optional<GlyphMetrics> glyph_metrics(uint16_t code) const;
    std::optional<AbcWidths> abc_widths(uint16_t code) const;

    struct Impl;
    // Fonts are made by open(); the key keeps the constructor out of other hands.
    class Key {
        friend class Font;
        Key() = default;
    };
    explicit Font(Key);

private:
    std::unique_ptr<Impl> impl_;
    FaceFile face_;
    TextMetrics metrics_;
    uint32_t size_ = 0;
};

} // namespace plat::glyph
