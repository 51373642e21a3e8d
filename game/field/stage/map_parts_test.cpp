/*
 * Tests the part file's byte layout and round trip, short and long input, the clamping helpers,
 * the file name, and a save and load on disk. SampleImage is a known image with a non-zero
 * reserved value and an entry past its count. Same compares two images by their serialised bytes,
 * so every field, reserved and unused entries included, takes part. MapPartFiles enters a scratch
 * folder around each disk test so the relative resource paths land inside it.
 */
#include "game/field/stage/map_parts.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render2d/render2d_test_support.h"
#include "platform/os/le_bytes.h"

namespace {

// Entry 511 lies beyond count 3, which checks that all 512 entries survive whatever the count
// says.
MapPartImage SampleImage()
{
    MapPartImage image;
    image.width = 1280;
    image.reserved = 7.5f;
    image.height = 960;
    image.count = 3;
    image.parts[0] = { 28, 260, 0, 280 };
    image.parts[1] = { 224, 420.5f, -3, 240 };
    image.parts[511] = { 1000, 200, 0, 420 }; // behind the count, as the editor may leave it
    return image;
}

// Comparing serialised bytes covers every field without needing a member-wise equality operator.
bool Same(const MapPartImage& a, const MapPartImage& b) { return SerializeMapParts(a) == SerializeMapParts(b); }

TEST(MapParts, AWholeFileRoundTripsWithTheReservedValue)
{
    const MapPartImage image = SampleImage();
    const auto bytes = SerializeMapParts(image);
    ASSERT_EQ(bytes.size(), 8208u);
    EXPECT_EQ(plat::le::get_f32(bytes, 0), 1280.0f);
    // Entry 1 starts at 16 + 16, so its type sits at byte 32 and its x at byte 36.
    EXPECT_EQ(plat::le::get_i32(bytes, 16 + 16), 224);
    EXPECT_EQ(plat::le::get_f32(bytes, 16 + 16 + 4), 420.5f);

    MapPartImage back;
    EXPECT_TRUE(ParseMapParts(bytes, back));
    EXPECT_TRUE(Same(back, image));
    // The reserved value comes back even though nothing reads it.
    EXPECT_EQ(back.reserved, 7.5f);
}

TEST(MapParts, ShortAndLongFilesAreUsedAsFarAsTheyGoAndReportedFalse)
{
    const auto whole = SerializeMapParts(SampleImage());
    MapPartImage image;
    // A count of 99 set beforehand shows that the parse resets the image rather than merging into
    // it.
    image.count = 99;

    // A file cut inside the second entry keeps the header and the first entry.
    EXPECT_FALSE(ParseMapParts(std::span<const uint8_t>(whole).first(16 + 16 + 6), image));
    EXPECT_EQ(image.width, 1280.0f);
    EXPECT_EQ(image.count, 3);
    EXPECT_EQ(image.parts[0].type, 28);
    EXPECT_EQ(image.parts[1].type, 224);
    // Entry 1's y lies at bytes 40 to 43, past the 38 bytes given, so it reads as zero.
    EXPECT_EQ(image.parts[1].y, 0.0f);
    // Entry 511 was beyond the cut, so the reset leaves it empty.
    EXPECT_EQ(image.parts[511].type, 0);

    std::vector<uint8_t> longer(whole.begin(), whole.end());
    longer.push_back(0xFF);
    // With one extra byte, all 8208 real bytes are used and the image equals the sample, yet the
    // result is false.
    EXPECT_FALSE(ParseMapParts(longer, image));
    EXPECT_TRUE(Same(image, SampleImage()));

    // Empty input gives a fully zeroed image and false.
    EXPECT_FALSE(ParseMapParts({}, image));
    EXPECT_TRUE(Same(image, MapPartImage {}));
}

TEST(MapParts, TheCountIsHeldToTheTable)
{
    const std::pair<int32_t, int32_t> cases[]
        = { { -5, 0 }, { 0, 0 }, { 3, 3 }, { 512, 512 }, { 513, 512 }, { std::numeric_limits<int32_t>::max(), 512 } };
    for (const auto& [count, used] : cases) {
        MapPartImage image;
        image.count = count;
        EXPECT_EQ(UsedMapPartCount(image), used) << count;
    }
}

TEST(MapParts, PictureSidesAreSaneWholePixels)
{
    const float inf = std::numeric_limits<float>::infinity();
    // -0.0 and 0.5 truncate to 0, and 1e9 is held at 16384.
    const std::pair<float, int32_t> cases[] = { { std::nanf(""), 0 }, { inf, 0 }, { -inf, 0 }, { -1.0f, 0 },
        { -0.0f, 0 }, { 0.5f, 0 }, { 1280.9f, 1280 }, { 16384.0f, 16384 }, { 1e9f, 16384 } };
    for (const auto& [pixels, whole] : cases)
        EXPECT_EQ(MapSidePixels(pixels), whole) << pixels;
}

TEST(MapParts, PositionsTruncateInsideTheIntegerRange)
{
    int32_t out = 5;
    EXPECT_FALSE(MapCoordinate(std::nanf(""), out));
    EXPECT_FALSE(MapCoordinate(std::numeric_limits<float>::infinity(), out));
    // Rejected values leave the 5 in place.
    EXPECT_EQ(out, 5);
    const std::pair<float, int32_t> cases[]
        = { { 12.9f, 12 }, { -12.9f, -12 }, { 0.0f, 0 }, { 1e30f, 2147483520 }, { -1e30f, -2147483520 } };
    for (const auto& [value, truncated] : cases) {
        ASSERT_TRUE(MapCoordinate(value, out));
        EXPECT_EQ(out, truncated) << value;
    }
}

TEST(MapParts, TheFileNameIsBuiltFromStageQuestAndField)
{
    EXPECT_EQ(MapPartFileName(1, 0, 2), "resource\\MAPDATA\\stage01\\field00_02P.pat");
    EXPECT_EQ(MapPartFileName(8, 1, 10), "resource\\MAPDATA\\stage08\\field01_10P.pat");
}

class MapPartFiles : public ScratchFolderTest {
protected:
    // ASSERT_NO_FATAL_FAILURE stops the set-up when entering the scratch folder fails.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(EnterScratchFolder("mapparts")); }
    void TearDown() override { LeaveScratchFolder(); }
};

TEST_F(MapPartFiles, SavedPartsLoadBackAndAMissingFileIsAnEmptyField)
{
    MapPartImage image = SampleImage();
    // SaveMapParts does not create folders, so the stage folder is made first.
    std::filesystem::create_directories("resource/MAPDATA/stage01");
    ASSERT_TRUE(SaveMapParts(image, 1, 0, 2));
    EXPECT_TRUE(std::filesystem::exists("resource/MAPDATA/stage01/field00_02P.pat"));
    EXPECT_EQ(std::filesystem::file_size("resource/MAPDATA/stage01/field00_02P.pat"), 8208u);

    MapPartImage loaded;
    EXPECT_TRUE(LoadMapParts(loaded, 1, 0, 2));
    EXPECT_TRUE(Same(loaded, image));

    // Field 3 has no file, so the load returns false and a zeroed image, even though loaded held
    // sample data before.
    EXPECT_FALSE(LoadMapParts(loaded, 1, 0, 3));
    EXPECT_TRUE(Same(loaded, MapPartImage {}));
}

TEST_F(MapPartFiles, AFolderThatCannotBeWrittenFailsTheSave)
{
    // No stage folder: the part file cannot be created.
    EXPECT_FALSE(SaveMapParts(SampleImage(), 4, 0, 0));
}

} // namespace
