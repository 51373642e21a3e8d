/*
 * Tests the golden comparison and the screenshot helpers. A fixture points TESSALY_GOLDEN_DIR at a
 * temporary folder named for the process and the test, and clears the update switch, so the real
 * goldens are never touched. The tests drive MatchesGolden through missing, updated, near and far
 * goldens, and check the pictures left in the test output folder.
 */
#include "tests/support/golden.h"

#include "tests/support/png_file.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using scenario::Image;

// Fills a w×h picture with one colour, 4×3 by default.
Image Flat(uint32_t argb, uint32_t w = 4, uint32_t h = 3) { return Image { w, h, std::vector<uint32_t>(w * h, argb) }; }

TEST(CompareImages, CountsPixelsBeyondTheToleranceOnColourChannelsOnly)
{
    const Image base = Flat(0xFF808080u);
    Image moved = base;
    // Index 5 is (1, 1) in a 4-wide picture. Blue is off by exactly 2, so it is not counted.
    moved.pixels[5] = 0xFF808082u; // within 2
    // Index 6 is (2, 1), the first pixel over, which first_x and first_y check.
    moved.pixels[6] = 0xFF838080u; // 3 off in red
    // Index 11 is (3, 2), the last pixel. It sets largest.
    moved.pixels[11] = 0x00707080u; // alpha is ignored, 16 off in red and green
    const scenario::ImageDifference d = scenario::CompareImages(moved, base, 2);
    EXPECT_TRUE(d.same_size);
    EXPECT_EQ(d.pixels_over, 2u);
    EXPECT_EQ(d.largest, 16);
    EXPECT_EQ(d.first_x, 2u);
    EXPECT_EQ(d.first_y, 1u);
    // A tolerance equal to the largest difference passes every pixel, since only a strictly
    // greater difference counts.
    EXPECT_EQ(scenario::CompareImages(moved, base, 16).pixels_over, 0u);
    // 4×3 and 3×4 hold the same 12 pixels, but the sizes are compared, not the counts.
    EXPECT_FALSE(scenario::CompareImages(Flat(0, 4, 3), Flat(0, 3, 4), 2).same_size);
}

class GoldenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pid and the test name keep parallel runs and separate tests from sharing a folder.
        folder_ = std::filesystem::temp_directory_path()
            / (std::string("tessaly_golden_") + std::to_string(::getpid()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes leftovers from an earlier run with the same pid and test name.
        std::filesystem::remove_all(folder_);
        setenv("TESSALY_GOLDEN_DIR", folder_.c_str(), 1);
        unsetenv("TESSALY_UPDATE_GOLDEN");
    }
    void TearDown() override
    {
        unsetenv("TESSALY_GOLDEN_DIR");
        unsetenv("TESSALY_UPDATE_GOLDEN");
        std::filesystem::remove_all(folder_);
        // The test output folder goes too, since failures dump pictures there.
        std::filesystem::remove_all(scenario::TestOutputFolder());
    }
    std::filesystem::path folder_;
};

TEST_F(GoldenFixture, MissingGoldenFailsUntilAnUpdateWritesIt)
{
    const Image image = Flat(0xFF102030u);
    // With no golden yet, the check fails and leaves frame.actual.png behind.
    EXPECT_FALSE(scenario::MatchesGolden(image, "frame"));
    EXPECT_TRUE(std::filesystem::exists(scenario::TestOutputFolder() / "frame.actual.png"));

    setenv("TESSALY_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(scenario::MatchesGolden(image, "frame"));
    // Updating is turned off before the last check, so it compares against the written file
    // instead of rewriting it.
    unsetenv("TESSALY_UPDATE_GOLDEN");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "frame.png"));
    EXPECT_TRUE(scenario::MatchesGolden(image, "frame"));
}

TEST_F(GoldenFixture, SmallDifferencesPassLargeOnesFailWithPicturesLeftBehind)
{
    std::string error;
    ASSERT_TRUE(scenario::WritePng(folder_ / "key.png", Flat(0xFF404040u), error)) << error;
    // 0x42 against 0x40 is 2 in red and green, within the default tolerance.
    EXPECT_TRUE(scenario::MatchesGolden(Flat(0xFF424240u), "key"));

    Image wrong = Flat(0xFF404040u);
    wrong.pixels[0] = 0xFFFF0000u;
    const ::testing::AssertionResult result = scenario::MatchesGolden(wrong, "key");
    EXPECT_FALSE(result);
    // Only index 0 differs: red by 0xBF, green and blue by 0x40, all past 2.
    EXPECT_NE(std::string(result.message()).find("1 pixels differ"), std::string::npos) << result.message();
    for (const char* file : { "key.actual.png", "key.golden.png", "key.difference.png" })
        EXPECT_TRUE(std::filesystem::exists(scenario::TestOutputFolder() / file)) << file;

    // A 3×3 picture against the 4×3 golden fails on size.
    EXPECT_FALSE(scenario::MatchesGolden(Flat(0xFF404040u, 3, 3), "key"));
    // An empty image fails before the golden is read.
    EXPECT_FALSE(scenario::MatchesGolden(Image {}, "key"));
}

TEST(SaveScreenshot, WritesOnlyWhenAFolderIsGiven)
{
    unsetenv("TESSALY_SCREENSHOT_DIR");
    // Without the variable nothing is written and false comes back.
    EXPECT_FALSE(scenario::SaveScreenshot(Flat(0xFF000000u), "scene"));
    const auto folder
        = std::filesystem::temp_directory_path() / ("tessaly_screenshot_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    setenv("TESSALY_SCREENSHOT_DIR", folder.c_str(), 1);
    // The folder was removed beforehand, so this write has to create it.
    EXPECT_TRUE(scenario::SaveScreenshot(Flat(0xFF000000u), "scene"));
    unsetenv("TESSALY_SCREENSHOT_DIR");
    EXPECT_TRUE(std::filesystem::exists(folder / "scene.png"));
    std::filesystem::remove_all(folder);
}

} // namespace
