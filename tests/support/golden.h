#pragma once
#include "tests/support/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Golden images: key frames compared with reference PNGs in tests/golden/. Rendering is exact
// integer arithmetic, so the tolerance only absorbs last-bit rounding differences.
namespace scenario {

inline constexpr int kGoldenTolerance = 2;

struct ImageDifference {
    bool same_size = true;
    uint64_t pixels_over = 0; // pixels with a channel off by more than the tolerance
    int largest = 0; // the largest channel difference seen
    uint32_t first_x = 0, first_y = 0; // first pixel over the tolerance
};

// Colour channels only (frames carry no meaningful alpha).
ImageDifference CompareImages(const Image& actual, const Image& expected, int tolerance);

// tests/golden under the source tree, or TESSALY_GOLDEN_DIR when set.
std::filesystem::path GoldenFolder();

// True when TESSALY_UPDATE_GOLDEN=1 (scripts/update-golden.sh): golden files are rewritten.
bool UpdatingGoldens();

// Compares `image` with <GoldenFolder>/<name>.png. On a mismatch the actual picture, the golden
// and a difference picture go to the test's output folder. While updating goldens the file is
// written instead and the check passes.
::testing::AssertionResult MatchesGolden(const Image& image, std::string_view name, int tolerance = kGoldenTolerance);

} // namespace scenario
