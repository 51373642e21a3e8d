#pragma once
// Test helpers for the field's drawing: small sheets whose every cell is one solid colour of its
// own, written as PNG files and loaded into a field image.
#include "engine/render2d/render2d_test_support.h"
#include "game/framework/cell_image.h"
#include "tests/support/field/field_test_support.h"

#include <fstream>
#include <string>
#include <vector>

namespace fieldtest {

// A headless device with the field's tables fresh before and after each test.
class FieldDeviceTest : public r2dtest::DeviceTest {
protected:
    void SetUp() override
    {
        r2dtest::DeviceTest::SetUp();
        ResetField();
    }
    void TearDown() override
    {
        ResetField();
        r2dtest::DeviceTest::TearDown();
    }
};

// The colour of a cell: `sheet` tells sheets apart, `cell` the cells within one.
inline uint32_t CellColour(uint32_t sheet, uint32_t cell)
{
    return 0xFF000000u | (sheet & 0x7Fu) << 16 | ((cell * 13u + 7u) & 0xFFu) << 8 | ((cell * 29u + 3u) & 0xFFu);
}

inline void LoadSolidSheet(
    CellImage& image, const std::string& name, int32_t cols, int32_t rows, int32_t cellW, int32_t cellH, uint32_t sheet)
{
    const auto width = static_cast<uint32_t>(cols * cellW);
    const auto height = static_cast<uint32_t>(rows * cellH);
    r2dtest::Image picture { width, height, r2dtest::Pixels(size_t(width) * height) };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t cell = y / uint32_t(cellH) * uint32_t(cols) + x / uint32_t(cellW);
            picture.pixels[size_t(y) * width + x] = CellColour(sheet, cell);
        }
    const std::vector<uint8_t> file = r2dtest::EncodePng(picture);
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    image.Load(name.c_str(), cols, rows, 0, 0, false);
}

} // namespace fieldtest
