#pragma once
// Test helpers for the system-font path: the headless device with the font module started, and
// the face the engine's fonts rasterise with, opened directly for comparison.
#include "engine/render2d/font.h"
#include "engine/render2d/render2d_test_support.h"

#include <gtest/gtest.h>

namespace r2dtest {

// The lobby's face name; the machine's Japanese gothic face stands in for it.
inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kBlack = 0xFF000000;

class FontDeviceTest : public DeviceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DeviceTest::SetUp());
        ASSERT_TRUE(FontInitialize());
    }
    void TearDown() override
    {
        FontFinalize();
        DeviceTest::TearDown();
    }
    // The same face and size as a CFont of that size, straight from the glyph layer.
    static std::unique_ptr<plat::glyph::Font> Reference(uint32_t size)
    {
        return plat::glyph::Font::open({ kGothic, size, false, false });
    }
};

} // namespace r2dtest
