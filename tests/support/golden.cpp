/*
 * Compares rendered frames with reference PNGs and explains mismatches. CompareImages scans colour
 * channels pixel by pixel, counting pixels beyond the tolerance and keeping the largest difference
 * and the first pixel over. MatchesGolden finds the reference under GoldenFolder and either
 * rewrites it while updating, or reads and compares it. On failure it dumps the actual, the golden
 * and a difference picture to the test output folder and builds a message from the counts.
 */
#include "tests/support/golden.h"

#include "tests/support/game_folder.h"
#include "tests/support/png_file.h"
#include "tests/support/test_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace scenario {

namespace {

    int ChannelDifference(uint32_t a, uint32_t b)
    {
        // Shifts 0, 8 and 16 read blue, green and red; the alpha byte is never read. For example,
        // 0xFF808082 against 0xFF808080 gives 2.
        int largest = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
            largest = std::max(largest, d);
        }
        return largest;
    }

    // Black where the pictures agree within the tolerance, red where they don't, brighter for
    // larger differences.
    Image DifferenceImage(const Image& actual, const Image& expected, int tolerance)
    {
        // Starts fully opaque black. Both images are indexed by the actual's pixel count, so they
        // must be the same size.
        Image out { actual.width, actual.height, std::vector<uint32_t>(actual.pixels.size(), 0xFF000000u) };
        for (size_t i = 0; i < actual.pixels.size(); ++i) {
            const int d = ChannelDifference(actual.pixels[i], expected.pixels[i]);
            if (d > tolerance)
                out.pixels[i] = 0xFF000000u | (uint32_t(std::min(255, 64 + d)) << 16);
        }
        return out;
    }

} // namespace

ImageDifference CompareImages(const Image& actual, const Image& expected, int tolerance)
{
    ImageDifference result;
    // A size mismatch stops before any pixel is read, with counts left at zero, so callers look at
    // same_size first.
    if (actual.width != expected.width || actual.height != expected.height) {
        result.same_size = false;
        return result;
    }
    for (uint32_t y = 0; y < actual.height; ++y) {
        for (uint32_t x = 0; x < actual.width; ++x) {
            const int d = ChannelDifference(actual.at(x, y), expected.at(x, y));
            result.largest = std::max(result.largest, d);
            if (d > tolerance) {
                // The scan goes row by row, so the first pixel recorded is the topmost, then the
                // leftmost.
                if (result.pixels_over == 0) {
                    result.first_x = x;
                    result.first_y = y;
                }
                ++result.pixels_over;
            }
        }
    }
    return result;
}

std::filesystem::path GoldenFolder()
{
    if (const char* folder = std::getenv("TESSALY_GOLDEN_DIR"); folder && *folder)
        return folder;
    return SourceFolder() / "tests" / "golden";
}

bool UpdatingGoldens()
{
    const char* value = std::getenv("TESSALY_UPDATE_GOLDEN");
    // Only exactly "1" turns updating on; values such as "true" leave it off.
    return value && std::strcmp(value, "1") == 0;
}

::testing::AssertionResult MatchesGolden(const Image& image, std::string_view name, int tolerance)
{
    const std::filesystem::path path = GoldenFolder() / (std::string(name) + ".png");
    // An empty picture fails even while updating, so no empty golden gets written.
    if (image.empty())
        return ::testing::AssertionFailure() << "no picture to compare with " << path;
    std::string error;
    if (UpdatingGoldens()) {
        // While updating nothing is compared: the frame becomes the golden and the check passes.
        if (!WritePng(path, image, error))
            return ::testing::AssertionFailure() << "golden not written: " << error;
        std::fprintf(stderr, "scenario: golden %s rewritten\n", path.c_str());
        return ::testing::AssertionSuccess();
    }

    Image expected;
    if (!ReadPng(path, expected, error)) {
        // Only the actual picture is dumped, since there is no golden to show.
        DumpImage(image, std::string(name) + ".actual");
        return ::testing::AssertionFailure()
            << "golden " << name << " cannot be read (" << error
            << "); scripts/update-golden.sh writes it. The picture is in " << TestOutputFolder();
    }
    const ImageDifference diff = CompareImages(image, expected, tolerance);
    // Both conditions are needed, because a size mismatch also leaves pixels_over at 0.
    if (diff.same_size && diff.pixels_over == 0)
        return ::testing::AssertionSuccess();

    DumpImage(image, std::string(name) + ".actual");
    DumpImage(expected, std::string(name) + ".golden");
    // No difference picture is made on a size mismatch, since DifferenceImage indexes both images
    // by the actual's pixel count.
    if (!diff.same_size) {
        return ::testing::AssertionFailure()
            << "golden " << name << " is " << expected.width << "x" << expected.height << ", the picture "
            << image.width << "x" << image.height << "; both are in " << TestOutputFolder();
    }
    DumpImage(DifferenceImage(image, expected, tolerance), std::string(name) + ".difference");
    // 96 bytes hold the fixed text, two coordinates and two eight-digit hex values. snprintf cuts
    // anything longer.
    char first[96];
    std::snprintf(first, sizeof first, "first at (%u, %u): 0x%08X, golden 0x%08X", diff.first_x, diff.first_y,
        image.at(diff.first_x, diff.first_y), expected.at(diff.first_x, diff.first_y));
    return ::testing::AssertionFailure() << "golden " << name << ": " << diff.pixels_over
                                         << " pixels differ by more than " << tolerance << " (largest " << diff.largest
                                         << "), " << first << "; pictures are in " << TestOutputFolder();
}

} // namespace scenario
