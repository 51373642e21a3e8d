#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace samples {
struct Canvas;
}

// Review pictures: a whole sheet at a glance, for a person deciding whether the art is right.
namespace art {

// The sheet's cells laid out on a neutral grey with a gap between them and each cell's number
// written in the gap above it, never on the art; keyed and transparent pixels show the grey.
// Returned as PNG bytes.
std::vector<uint8_t> ContactSheetPng(
    const samples::Canvas& sheet, uint32_t cols, uint32_t rows, uint32_t cell_w, uint32_t cell_h);

// A file name for a game name: its separators become '_' ("resource\BMP\x.bmp" ->
// "resource_BMP_x.png").
std::string ContactName(const std::string& game_name);

} // namespace art
