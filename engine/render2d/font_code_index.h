#pragma once
#include <cstdint>

// Font sheets keep one glyph number per character in a flat table. Shift-JIS codes are folded
// into it range by range: single bytes first, then the lead bytes 0x81-0x9F, 0xE0-0xEE and
// 0xFA-0xFC, each range following on from the last without gaps between lead bytes. The font
// sheet reader and the font sheet maker both go through this one mapping.

inline constexpr uint32_t kFontIndexSize = 12844; // entries in a font sheet's glyph index
inline constexpr uint16_t kFontNoGlyph = 0xFFFF; // index entry (or slot) meaning "no glyph"

// Slot of a Shift-JIS code (one byte, or lead << 8 | trail) in the glyph index, or kFontNoGlyph
// for a code outside the ranges. The last range reaches one slot past the table (0xFC4F gives
// kFontIndexSize), so every lookup treats a slot of kFontIndexSize or more as no glyph.
uint16_t CodeToIndex(uint16_t code);
