// The shipped manifest names every file the game asks for, in the form the game needs.
#include "tools/sample-resources/manifest_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using samples::ManifestEntry;

// Before each test, reads the manifest from the source tree named by the environment variable and
// indexes its entries by exact path. SetUp fails the test when the variable, the file or the parse
// fails, or when a path is listed twice.
class ShippedManifest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("TESSALY_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::ifstream in(std::string(source) + "/tools/sample-resources/manifest.txt");
        ASSERT_TRUE(in);
        std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::vector<ManifestEntry> entries;
        std::string error;
        ASSERT_TRUE(samples::ParseManifest(text, entries, error)) << error;
        for (auto& e : entries) {
            // Checked before assigning, since assignment would silently replace the first entry.
            ASSERT_EQ(by_path_.count(e.path), 0u) << "listed twice: " << e.path;
            by_path_[e.path] = e;
        }
    }

    // Exact, case-sensitive lookup returning a pointer into by_path_, or null when the path is
    // absent.
    const ManifestEntry* find(const std::string& path) const
    {
        auto it = by_path_.find(path);
        return it == by_path_.end() ? nullptr : &it->second;
    }

    std::map<std::string, ManifestEntry> by_path_;
};

TEST_F(ShippedManifest, EveryEffectNumberHasItsLooseFile)
{
    // Entry g gives how many numbered files group g has; g 4, i 11 builds resource\WAV\04_11.wav.
    // The groups must add up to 45 files.
    const int groups[11] = { 5, 3, 5, 4, 11, 10, 5, 0, 0, 0, 2 };
    int count = 0;
    for (int g = 0; g < 11; ++g) {
        for (int i = 1; i <= groups[g]; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "resource\\WAV\\%02d_%02d.wav", g, i);
            const ManifestEntry* e = find(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->kind, "sound");
            // Loaded while the root still names the font folder: only a loose file is found.
            EXPECT_TRUE(e->has("loose")) << name;
            ++count;
        }
    }
    EXPECT_EQ(count, 45);
}

TEST_F(ShippedManifest, TextWriterFontsAndFrameworkFiles)
{
    // Each font path is paired with the size its entry must carry, compared as text.
    for (auto [path, size] : { std::pair { "resource\\BMP\\Font\\Font10\\font.lfd", "10" },
             std::pair { "resource\\BMP\\Font\\Font20\\font.lfd", "20" } }) {
        const ManifestEntry* e = find(path);
        ASSERT_NE(e, nullptr) << path;
        EXPECT_EQ(e->kind, "font");
        // A missing size is nullopt, which compares unequal to the expected text and fails.
        EXPECT_EQ(e->param("size"), size);
        EXPECT_FALSE(e->param("codes")) << "the fonts cover every indexed code";
        EXPECT_TRUE(e->has("loose"));
        // The small font's labels lie over the field's art and need their rim; the large one
        // writes dark text on light windows, where a black rim would blot it.
        EXPECT_EQ(e->has("outline"), std::string(size) == "10") << path;
    }
    // Only presence is checked; the paths keep the mixed separators and letter case given here,
    // because lookup is exact.
    for (const char* path : { "resource\\BMP\\config\\config.bmp", "resource\\BMP\\setumei.png",
             "RESOURCE\\Menu\\MenuWindow.png", "RESOURCE\\Menu\\select.png", "RESOURCE\\Menu\\StatusGage.png",
             "Resource/Data/EnemyData.csv", "Resource/BMP/Result/Result.dat", "resource\\BMP\\item.bmp" })
        EXPECT_NE(find(path), nullptr) << path;
    EXPECT_EQ(find("RESOURCE\\Menu\\StatusGage.png")->param("cells"), "1x8");
    EXPECT_EQ(find("RESOURCE\\Menu\\select.png")->param("cells"), "2x1");
}

TEST_F(ShippedManifest, PicturesAreWellFormedAndSomeAreBmp)
{
    int bmp = 0;
    for (const auto& [path, e] : by_path_) {
        if (e.kind != "picture")
            continue;
        // A picture without cells counts as a 1x1 grid.
        auto cells = samples::ParseSize(e.param("cells").value_or("1x1"));
        ASSERT_TRUE(cells) << path;
        // Exactly one of cell and size must be present; neither or both fails.
        EXPECT_NE(e.param("cell").has_value(), e.param("size").has_value()) << path;
        if (auto size = e.param("size")) {
            auto s = samples::ParseSize(*size);
            ASSERT_TRUE(s) << path;
            // With size 256x64 and cells 4x2 both divide evenly; a width of 250 would fail.
            EXPECT_EQ(s->w % cells->w, 0u) << path << ": the grid does not divide the picture";
            EXPECT_EQ(s->h % cells->h, 0u) << path;
        }
        // The bool adds as 0 or 1.
        bmp += e.has("bmp");
    }
    EXPECT_GE(bmp, 3);
}

TEST_F(ShippedManifest, EveryFieldHasPictureAndPartsAndEveryStageItsScripts)
{
    int fields = 0;
    for (const auto& [path, e] : by_path_) {
        if (e.kind != "mapparts")
            continue;
        ++fields;
        std::string picture = path.substr(0, path.size() - 5) + ".png"; // "...P.pat" -> ".png"
        const ManifestEntry* p = find(picture);
        ASSERT_NE(p, nullptr) << picture;
        // The picture's size text must match the parts' size text exactly, not just an equal
        // value.
        EXPECT_EQ(p->param("size"), e.param("size")) << path;
        EXPECT_EQ(p->param("style"), "field");
        // A missing size becomes the empty text, which ParseSize rejects.
        EXPECT_TRUE(samples::ParseSize(e.param("size").value_or("")));
    }
    EXPECT_EQ(fields, 141);
    char name[64];
    // Stages 0 through 8 each need their background loop and the same nine script numbers.
    for (int stage = 0; stage <= 8; ++stage) {
        std::snprintf(name, sizeof name, "resource\\MAPDATA\\stage%02d\\stage00_bakloop.png", stage);
        EXPECT_NE(find(name), nullptr) << name;
        for (int script : { 0, 1, 2, 3, 4, 5, 6, 7, 20 }) {
            std::snprintf(name, sizeof name, "RESOURCE\\MESSAGE\\Massage%02d%02d.dat", stage, script);
            EXPECT_NE(find(name), nullptr) << name;
        }
    }
    // These script numbers exist only for stage 00.
    for (int script : { 8, 10, 11, 12, 13, 14, 15, 16, 17 }) {
        std::snprintf(name, sizeof name, "RESOURCE\\MESSAGE\\Massage00%02d.dat", script);
        EXPECT_NE(find(name), nullptr) << name;
    }
    EXPECT_NE(find("RESOURCE\\MESSAGE\\Massage0900.dat"), nullptr);
}

TEST_F(ShippedManifest, EveryMusicTheScenesPlay)
{
    // Some paths carry a doubled backslash; they stay as written because lookup is exact.
    for (const char* path : { "resource\\BGM\\title.mp3", "resource\\BGM\\login.wav", "resource\\BGM\\newgame.wav",
             "resource\\BGM\\\\mapselect.mp3", "resource\\BGM\\\\prologue.mp3", "resource\\BGM\\\\gameclearall.mp3",
             "resource\\BGM\\\\gameover.mp3", "resource\\BGM\\\\gameclear.mp3", "resource\\BGM\\stage00.wav" }) {
        const ManifestEntry* e = find(path);
        ASSERT_NE(e, nullptr) << path;
        EXPECT_EQ(e->kind, "music");
    }
    int ogg = 0;
    for (const auto& [path, e] : by_path_) {
        // An entry without a format yields nullopt, which never equals "ogg", so it is not
        // counted.
        if (e.kind == "music" && e.param("format") == "ogg") {
            ++ogg;
            EXPECT_FALSE(e.has("lzss")) << path << ": streamed music cannot be LZSS";
        }
    }
    EXPECT_GE(ogg, 1);
}

} // namespace
