#include "tools/sample-resources/art/screen_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

// The shipped line of the file at `path`, drawn by its drawer as the generator draws it, w x h
// pixels: a line that gives its whole size is drawn at that size instead (the cut-in backdrops are
// checked wider than they ship). A picture of another size fails and comes back blank, so that
// the checks never read past its edge.
samples::Canvas Drawn(const std::string& path, uint32_t w, uint32_t h)
{
    const samples::ManifestEntry* line = art::ShippedLine(path);
    if (line == nullptr)
        return samples::Canvas(w, h, 0);
    samples::ManifestEntry entry = *line;
    if (entry.param("size"))
        entry.params["size"] = std::to_string(w) + "x" + std::to_string(h);
    samples::Canvas canvas = art::DrawLine(entry).canvas;
    if (canvas.width == w && canvas.height == h)
        return canvas;
    ADD_FAILURE() << path << " is drawn " << canvas.width << "x" << canvas.height << ", not " << w << "x" << h;
    return samples::Canvas(w, h, 0);
}

uint32_t At(const samples::Canvas& c, uint32_t x, uint32_t y) { return c.pixels[y * c.width + x]; }

bool IsKey(uint32_t p) { return p == samples::kColourKey; }

// Colours in the rectangle, counted on a coarse grid: a flat fill or a plain gradient has few.
size_t Colours(const samples::Canvas& c, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h)
{
    std::set<uint32_t> seen;
    for (uint32_t y = y0; y < y0 + h; y += 3)
        for (uint32_t x = x0; x < x0 + w; x += 3)
            seen.insert(At(c, x, y));
    return seen.size();
}

// Pixels in the rectangle whose three channels are all at least `floor` and whose alpha is
// solid: white or cream lettering.
size_t LightPixels(const samples::Canvas& c, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t floor = 0xE8)
{
    size_t n = 0;
    for (uint32_t y = y0; y < y0 + h; ++y)
        for (uint32_t x = x0; x < x0 + w; ++x) {
            const uint32_t p = At(c, x, y);
            if ((p >> 24) == 0xFF && !IsKey(p) && (p >> 16 & 0xFF) >= floor && (p >> 8 & 0xFF) >= floor
                && (p & 0xFF) >= floor - 0x30)
                ++n;
        }
    return n;
}

// The pictures letter words: cairo's font caches are let go after each test, as at the end of a
// generator run, so the leak checker sees only what the drawers themselves keep.
class ScreenArt : public ::testing::Test {
protected:
    void TearDown() override { art::ReleaseFontCaches(); }
};

// Pictures that cover the whole screen: the scenes draw over them without clearing, so a key or a
// hole would show the last frame through.
std::vector<std::string> FullScreens()
{
    std::vector<std::string> all;
    for (int i = 0; i < 8; ++i)
        all.push_back("resource\\Message\\BG0" + std::to_string(i) + ".png");
    for (const char g : { 'a', 'b', 'c', 'd' })
        all.push_back(std::string("resource\\BMP\\Opening\\") + g + "_cutin_bg.png");
    all.push_back("resource\\BMP\\setumei.png");
    return all;
}

TEST_F(ScreenArt, FullScreenPicturesAreOpaqueAndDrawn)
{
    for (const std::string& path : FullScreens()) {
        const samples::Canvas c = Drawn(path, 640, 480);
        for (uint32_t y = 0; y < c.height; y += 5)
            for (uint32_t x = 0; x < c.width; x += 5) {
                const uint32_t p = At(c, x, y);
                ASSERT_EQ(p >> 24, 0xFFu) << path << " " << x << "," << y;
                ASSERT_FALSE(IsKey(p)) << path << " " << x << "," << y;
            }
        EXPECT_GT(Colours(c, 0, 0, 640, 480), 300u) << path;
    }
}

TEST_F(ScreenArt, EachConversationBackdropIsItsOwnScene)
{
    std::vector<samples::Canvas> seen;
    for (int i = 0; i < 8; ++i) {
        seen.push_back(Drawn("resource\\Message\\BG0" + std::to_string(i) + ".png", 640, 480));
        for (size_t j = 0; j + 1 < seen.size(); ++j)
            EXPECT_NE(seen[j].pixels, seen.back().pixels) << "BG0" << i << " repeats BG0" << j;
    }
}

// The scene scrolls a cut-in backdrop sideways and draws it twice a screen apart: drawn two
// screens wide, its second screen is its first again, so copies meet without a seam.
TEST_F(ScreenArt, CutInBackdropsRepeatInXWithoutASeam)
{
    for (const char g : { 'a', 'b', 'c', 'd' }) {
        const std::string path = std::string("resource\\BMP\\Opening\\") + g + "_cutin_bg.png";
        const samples::Canvas one = Drawn(path, art::kCutInPeriod, 480);
        const samples::Canvas two = Drawn(path, 2 * art::kCutInPeriod, 480);
        int most = 0;
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < static_cast<uint32_t>(art::kCutInPeriod); ++x) {
                const uint32_t p = At(two, x + art::kCutInPeriod, y), q = At(one, x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    most = std::max(
                        most, std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(q >> shift & 0xFF)));
            }
        EXPECT_LE(most, 12) << path;
    }
}

// The staff roll draws its backdrop at (50, 100) and its lines from x 350: the view is a framed
// square left of the lines, and the rest of the picture is the key, so the scene's black shows
// behind the names.
TEST_F(ScreenArt, EndingBackdropsLeaveTheRollsColumnClear)
{
    std::vector<samples::Canvas> seen;
    for (int i = 0; i < 8; ++i) {
        const samples::Canvas c = Drawn("resource\\BMP\\Ending\\BG0" + std::to_string(i) + ".png", 640, 480);
        for (uint32_t y = 0; y < 480; y += 4)
            for (uint32_t x = 300; x < 640; x += 4)
                ASSERT_TRUE(IsKey(At(c, x, y))) << i << " " << x << "," << y;
        for (uint32_t y = 10; y < 270; y += 4)
            for (uint32_t x = 10; x < 270; x += 4)
                ASSERT_FALSE(IsKey(At(c, x, y))) << i << " " << x << "," << y;
        EXPECT_GT(Colours(c, 0, 0, 280, 280), 150u) << i;
        for (const samples::Canvas& other : seen)
            EXPECT_NE(other.pixels, c.pixels) << "BG0" << i;
        seen.push_back(c);
    }
}

// The title scene lays the name's picture last, over the seven characters' pictures: the frame
// across the top is solid, everything below it is the key.
TEST_F(ScreenArt, TheTitleNameCoversOnlyTheTopOfTheScreen)
{
    const samples::Canvas c = Drawn("resource\\BMP\\title\\TITLE01_rogo.bmp", 640, 480);
    for (uint32_t y = 260; y < 480; y += 3)
        for (uint32_t x = 0; x < 640; x += 3)
            ASSERT_TRUE(IsKey(At(c, x, y))) << x << "," << y;
    EXPECT_FALSE(IsKey(At(c, 320, 100)));
    // The name's cream letters across the middle of the frame.
    EXPECT_GT(LightPixels(c, 150, 110, 340, 80), 2000u);
}

TEST_F(ScreenArt, LetteredPicturesCarryTheirWords)
{
    struct Case {
        std::string path;
        uint32_t w, h;
        size_t least; // light lettering pixels
    };
    const std::vector<Case> cases = {
        { "resource\\BMP\\TITLE\\TITLE02.png", 256, 440, 300 },
        { "resource\\BMP\\setumei.png", 640, 480, 4000 },
        // The opening letters its flat band (02) and its low strip (03); 01 and 04 are plain.
        { "resource\\BMP\\Opening\\a_02.png", 640, 96, 1500 },
        { "resource\\BMP\\Opening\\d_03.png", 620, 96, 1000 },
    };
    for (const Case& k : cases) {
        const samples::Canvas c = Drawn(k.path, k.w, k.h);
        EXPECT_GT(LightPixels(c, 0, 0, k.w, k.h), k.least) << k.path;
    }
}

// The flat middle strip (02) is drawn three times side by side: its ribbon (high in the strip, from
// row 2 to 66) runs from its first column to its last so the copies join into one band, while the
// words stay inside.
TEST_F(ScreenArt, TheFlatStoryStripJoinsItsCopies)
{
    for (const char g : { 'a', 'b', 'c', 'd' }) {
        const std::string path = std::string("resource\\BMP\\Opening\\") + g + "_02.png";
        const samples::Canvas c = Drawn(path, 640, 96);
        for (uint32_t y = 4; y < 64; y += 4) {
            EXPECT_EQ(At(c, 0, y), At(c, 639, y)) << path << " row " << y;
            EXPECT_NE(At(c, 0, y) >> 24, 0u) << path << " row " << y;
        }
    }
}

TEST_F(ScreenArt, ParticlesFillEveryCellOfEveryGroup)
{
    const samples::Canvas c = Drawn("resource\\BMP\\Opening\\particle.png", 256, 256);
    for (uint32_t cell = 0; cell < 16; ++cell) {
        uint32_t most = 0;
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                most = std::max(most, At(c, cell % 4 * 64 + x, cell / 4 * 64 + y) >> 24);
        EXPECT_GT(most, 0xC0u) << cell;
        EXPECT_EQ(At(c, cell % 4 * 64, cell / 4 * 64) >> 24, 0u) << cell; // a soft thing: its corner is clear
    }
}

} // namespace
