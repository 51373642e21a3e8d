#include "tools/sample-resources/art/stage_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "tools/sample-resources/art/art_sheet.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

samples::Canvas Drawn(art::SheetDrawer draw, const std::string& path, uint32_t w, uint32_t h)
{
    samples::ManifestEntry entry;
    entry.path = path;
    entry.kind = "picture";
    art::ArtSheet sheet(1, 1, w, h);
    draw(sheet, { entry, {} });
    samples::Canvas canvas;
    sheet.ToCanvas(canvas);
    return canvas;
}

// The largest difference of one channel between two runs of columns; 0..255. Anti-aliasing may
// round an edge one step differently when the same shape is drawn a period over.
int ColumnsDiffer(const samples::Canvas& a, uint32_t ax, const samples::Canvas& b, uint32_t bx, uint32_t columns)
{
    int most = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < columns; ++x) {
            const uint32_t p = a.pixels[y * a.width + ax + x], q = b.pixels[y * b.width + bx + x];
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(
                    most, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
        }
    return most;
}

// A seam (a cut cloud, a ridge that jumps) differs by tens of steps; rounding by a few.
constexpr int kRounding = 12;

bool SameColumns(const samples::Canvas& a, uint32_t ax, const samples::Canvas& b, uint32_t bx, uint32_t columns)
{
    const int most = ColumnsDiffer(a, ax, b, bx, columns);
    EXPECT_LE(most, kRounding);
    return most <= kRounding;
}

// Drawn two screens wide, a back loop's second screen is its first again, and the one-screen
// picture the game repeats is that first screen: so the last column of one copy runs on into
// the first column of the next exactly as the picture runs on inside itself.
TEST(StageArt, EveryBackLoopLayerRepeatsInXWithoutASeam)
{
    for (int stage = 0; stage <= 8; ++stage) {
        char path[64];
        std::snprintf(path, sizeof path, "resource\\MAPDATA\\stage%02d\\stage00_bakloop.png", stage);
        const samples::Canvas one = Drawn(art::DrawBackLoop, path, art::kLoopWidth, 2 * art::kLayerHeight);
        const samples::Canvas two = Drawn(art::DrawBackLoop, path, 2 * art::kLoopWidth, 2 * art::kLayerHeight);
        EXPECT_TRUE(SameColumns(two, art::kLoopWidth, one, 0, art::kLoopWidth)) << path;
        EXPECT_TRUE(SameColumns(two, 0, one, 0, art::kLoopWidth)) << path;
    }
}

// Every field of a stage starts and ends in the stage's shared ground (its own props stay
// inside), so the end of one field meets the start of the next as the ground meets itself.
TEST(StageArt, NeighbouringFieldsOfAStageMeetWithoutASeam)
{
    constexpr uint32_t kEnd = 60;
    for (int stage = 1; stage <= 8; ++stage) {
        char a[64], b[64];
        std::snprintf(a, sizeof a, "resource\\MAPDATA\\stage%02d\\field00_01.png", stage);
        std::snprintf(b, sizeof b, "resource\\MAPDATA\\stage%02d\\field00_02.png", stage);
        const samples::Canvas left = Drawn(art::DrawField, a, 1280, 2 * art::kLayerHeight);
        const samples::Canvas right = Drawn(art::DrawField, b, 1280, 2 * art::kLayerHeight);
        EXPECT_TRUE(SameColumns(left, 1280 - kEnd, right, 1280 - kEnd, kEnd)) << a;
        EXPECT_TRUE(SameColumns(left, 0, right, 0, kEnd)) << a;
    }
}

TEST(StageArt, TheFieldsGroundIsSolidWhereThePartyWalks)
{
    const samples::Canvas field = Drawn(art::DrawField, "resource\\MAPDATA\\stage01\\field00_01.png", 1280, 960);
    for (uint32_t y = art::kGroundTop; y < static_cast<uint32_t>(art::kLayerHeight); y += 7)
        for (uint32_t x = 0; x < field.width; x += 13)
            ASSERT_EQ(field.pixels[y * field.width + x] >> 24, 0xFFu) << x << "," << y;
}

// Whether the layers, drawn over one another, leave a pixel's cleared colour showing through
// (more than rounding would).
bool ShowsThrough(std::initializer_list<uint32_t> layers)
{
    double bare = 1;
    for (uint32_t pixel : layers) {
        if (pixel >> 24 == 0xFF)
            return false;
        bare *= 1 - (pixel >> 24) / 255.0;
    }
    return bare > 1.0 / 255;
}

// The field draw at every camera height a field allows, with the back loop's two copies, the
// field's picture behind the objects and its foreground over them, as the field camera places
// them (the near copy moves at eight tenths of the camera, the far copy at eight tenths of
// that). Wherever the ground ends above the window's bottom, the back loop fills the rest.
TEST(StageArt, TheLayersFillTheWindowAtEveryCameraHeight)
{
    constexpr uint32_t kScreenHeight = 480, kLoop = 2 * art::kLayerHeight;
    for (int stage = 0; stage <= 8; ++stage) {
        char loopPath[64], fieldPath[64];
        std::snprintf(loopPath, sizeof loopPath, "resource\\MAPDATA\\stage%02d\\stage00_bakloop.png", stage);
        std::snprintf(fieldPath, sizeof fieldPath, "resource\\MAPDATA\\stage%02d\\field00_01.png", stage);
        const samples::Canvas loop = Drawn(art::DrawBackLoop, loopPath, art::kLoopWidth, kLoop);
        const samples::Canvas field = Drawn(art::DrawField, fieldPath, art::kLoopWidth, kLoop);
        auto loopAt = [&](uint32_t x, uint32_t row) { return row < kLoop ? loop.pixels[row * loop.width + x] : 0u; };
        auto fieldAt = [&](uint32_t x, uint32_t row) { return row < kLoop ? field.pixels[row * field.width + x] : 0u; };
        int worstCamera = -1; // the first camera height that shows the cleared colour, and where
        uint32_t worstRow = 0;
        for (int camera = 0; camera <= art::kDeepestCamera; ++camera) {
            const auto c = static_cast<uint32_t>(camera);
            const uint32_t nearY = c * 8 / 10, farY = nearY * 8 / 10;
            for (uint32_t y = 0; y < kScreenHeight; ++y)
                for (uint32_t x = 0; x < static_cast<uint32_t>(art::kLoopWidth); x += 3) {
                    if (ShowsThrough({ fieldAt(x, y + c), loopAt(x, y + nearY + art::kLayerHeight), loopAt(x, y + farY),
                            fieldAt(x, y + c + art::kLayerHeight) })
                        && worstCamera < 0) {
                        worstCamera = camera;
                        worstRow = y;
                    }
                }
        }
        EXPECT_EQ(worstCamera, -1) << "stage " << stage << ": the cleared colour shows at row " << worstRow;
    }
}

TEST(StageArt, TheStageComesFromTheLineOrThePath)
{
    samples::ManifestEntry entry;
    entry.path = "resource\\MAPDATA\\stage07\\field00_00.png";
    EXPECT_EQ(art::StageOfJob({ entry, {} }), 7);
    entry.params["stage"] = "3";
    EXPECT_EQ(art::StageOfJob({ entry, {} }), 3);
    samples::ManifestEntry bare;
    bare.path = "title.png";
    EXPECT_EQ(art::StageOfJob({ bare, {} }), 1);
}

} // namespace
