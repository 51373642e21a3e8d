#pragma once
#include <cstdint>

// The character grid of the name entry: three pages (hiragana, katakana, Latin letters and
// digits) of 17 rows by 10 columns, one Shift-JIS character per cell, "" for an empty cell. Row
// 16 of every page is empty and never reached; every column has a character in row 0, so a
// cursor that skips empty cells always comes to rest.

inline constexpr int32_t kNameGridPages = 3;
inline constexpr int32_t kNameGridRows = 17;
inline constexpr int32_t kNameGridReachableRows = 16;
inline constexpr int32_t kNameGridColumns = 10;

// The cell's character; "" for an empty cell or a position outside the grid.
const char* NameGridCell(int32_t page, int32_t row, int32_t column);
