#pragma once
#include "engine/render2d/font_code_index.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The LFD font-sheet file: a stored glyph atlas.
//
//   0      "LFD" and a zero byte (letters in either case)
//   4      u8 font size in pixels, u8 sheet count, u16 sheet width, u16 sheet height, u16 glyph count
//   12     glyph index: kFontIndexSize u16, slot -> glyph number (kFontNoGlyph = none)
//   25700  sheet names, 32 bytes each, zero-padded
//   then   one 12-byte LfdGlyphRecord per glyph
//
// Little-endian throughout. The files come from outside, so every count is checked against the
// length of the data and every number that indexes a table against that table.

inline constexpr uint32_t kLfdMaxSheets = 32;
inline constexpr uint32_t kLfdHeaderSize = 12;
inline constexpr uint32_t kLfdNamesOffset = kLfdHeaderSize + kFontIndexSize * 2; // 25700
inline constexpr uint32_t kLfdSheetNameSize = 32;
inline constexpr uint32_t kLfdRecordSize = 12;
// A file with every sheet and every glyph a header can declare; nothing past that is ever read,
// so a longer file is refused before it is.
inline constexpr uint32_t kLfdLargestFile
    = kLfdNamesOffset + kLfdSheetNameSize * kLfdMaxSheets + kLfdRecordSize * 0xFFFF;

// One glyph: its sheet, its horizontal metrics and its cell on the sheet. The same 12 bytes in
// memory and in the file.
struct LfdGlyphRecord {
    uint8_t sheet = 0;
    uint8_t bearingLeft = 0; // pen to the cell
    uint8_t width = 0; // cell width: black-box width + 2
    uint8_t bearingRight = 0;
    uint16_t left = 0, top = 0, right = 0, bottom = 0;
};
static_assert(sizeof(LfdGlyphRecord) == kLfdRecordSize);

struct LfdFile {
    uint32_t fontSize = 0;
    uint32_t sheetWidth = 0;
    uint32_t sheetHeight = 0;
    std::array<uint16_t, kFontIndexSize> index {};
    std::vector<std::string> sheetNames; // at most 32 bytes each
    std::vector<LfdGlyphRecord> glyphs;
};

// True when the data begins with the magic.
bool LfdHasMagic(std::span<const uint8_t> data);

// Reads and checks a whole file. False with a reason (Shift-JIS text for the log) when the data
// is too short for what its header declares, declares more sheets than an atlas holds, or has an
// index entry or a glyph record pointing past the glyphs or the sheets.
bool LfdParse(std::span<const uint8_t> data, LfdFile& out, std::string& error);
