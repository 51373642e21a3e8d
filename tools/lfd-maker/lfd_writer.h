#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render2d/font_code_index.h"

namespace plat::glyph {
class Font;
}

// Font sheets (LFD files) for the engine's texture text: a header, the glyph index of every
// Shift-JIS character, the names of the sheet pictures and one 12-byte record per glyph. The
// pictures are 32-bit TGA files (the sheet name plus ".tga") holding white glyphs whose
// coverage is in the alpha channel, so the text takes its colour from the vertices.
//
// Glyphs are laid out as the engine lays out an atlas it builds itself: cells one font size
// plus two pixels high in rows across the page, each cell the glyph's black box plus one
// pixel on either side, with the glyph drawn one pixel in and placed vertically by the font's
// ascent. An outlined font fills the margin pixels with a dark rim around the glyph.
namespace lfd {

inline constexpr uint32_t kMaxSheets = 32; // sheet textures a font sheet can hold
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kSheetNameSize = 32;
inline constexpr size_t kRecordSize = 12;
inline constexpr size_t kIndexOffset = kHeaderSize;
inline constexpr size_t kNamesOffset = kIndexOffset + kFontIndexSize * 2;

struct GlyphRecord {
    uint8_t sheet = 0;
    uint8_t bearing_left = 0; // pen to the cell (the A width)
    uint8_t width = 0; // cell width: black-box width + 2
    uint8_t bearing_right = 0; // the C width
    uint16_t left = 0, top = 0, right = 0, bottom = 0; // cell on the sheet
};

struct FontSheetImage {
    uint32_t font_size = 0;
    uint32_t sheet_width = 0;
    uint32_t sheet_height = 0;
    std::array<uint16_t, kFontIndexSize> index {}; // slot -> glyph number, kFontNoGlyph = none
    std::vector<std::string> sheet_names;
    std::vector<GlyphRecord> glyphs;
    std::vector<std::vector<uint32_t>> pages; // ARGB, top row first, one per sheet
};

struct MakeOptions {
    uint32_t size = 10; // font size in pixels (cell height of the font)
    uint32_t page_size = 512; // square sheet pages, in pixels
    std::string sheet_prefix = "font"; // sheet i is named prefix + "_" + two digits
    std::vector<uint16_t> codes; // characters to include; empty = every indexed character
    // A one-pixel black rim around every glyph, drawn into the cell's one-pixel margin. Small
    // text lies straight over the field's art, and white strokes a pixel or two wide vanish on
    // cream walls and white awnings; the rim keeps them legible on any ground. The glyph's own
    // pixels stay white, so the text's colour still comes from the vertices.
    bool outline = false;
};

// Every Shift-JIS code whose slot lies inside the glyph index: the single bytes and the
// double-byte codes of lead bytes 0x81-0x9F, 0xE0-0xEE, 0xFA-0xFC with trail bytes 0x40-0x7E,
// 0x80-0xFC. Whether a code is a character the face can draw is decided when rendering.
std::vector<uint16_t> IndexedCodes();

// Renders the sheet for the font (opened at options.size). Codes that are no character or
// that the face lacks get no glyph. False, with error set, when the options are out of range
// or the glyphs need more than kMaxSheets pages.
bool BuildFontSheet(const plat::glyph::Font& font, const MakeOptions& options, FontSheetImage& out, std::string& error);

// The LFD file bytes of a sheet.
std::vector<uint8_t> EncodeLfd(const FontSheetImage& sheet);

// Writes the LFD file dir/lfd_name and each page as dir/<sheet name>.tga.
bool WriteFontSheet(
    const FontSheetImage& sheet, const std::string& dir, const std::string& lfd_name, std::string& error);

// Opens the default Japanese face at options.size, builds the sheet and writes it into dir;
// the built sheet is kept in *built when given.
bool MakeFontSheet(const MakeOptions& options, const std::string& dir, const std::string& lfd_name, std::string& error,
    FontSheetImage* built = nullptr);

} // namespace lfd
