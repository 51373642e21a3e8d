#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

// The effect sheets as the field plays them: every cell the game shows holds art and no other
// does, the one-shot effects rise to a peak and die away, and the shots turn as they fly.
namespace {

using samples::ManifestEntry;

struct Drawn : art::DrawnLine {
    bool Lit(uint32_t p) const { return p != samples::kColourKey && (p >> 24) != 0; }

    template <typename Visit> void EachLit(uint32_t i, Visit visit) const
    {
        const uint32_t x0 = i % cells.w * cell.w, y0 = i / cells.w * cell.h;
        for (uint32_t y = y0; y < y0 + cell.h; ++y)
            for (uint32_t x = x0; x < x0 + cell.w; ++x) {
                const uint32_t p = canvas.pixels[size_t(y) * canvas.width + x];
                if (Lit(p))
                    visit(x - x0, y - y0, p);
            }
    }
    size_t Count(uint32_t i) const
    {
        size_t n = 0;
        EachLit(i, [&](uint32_t, uint32_t, uint32_t) { ++n; });
        return n;
    }
    // How much light the cell gives: the brightness of its lit pixels, weighted by their alpha.
    double Light(uint32_t i) const
    {
        double sum = 0;
        EachLit(i, [&](uint32_t, uint32_t, uint32_t p) {
            const double a = (p >> 24) / 255.0;
            sum += a * (0.3 * (p >> 16 & 0xFF) + 0.59 * (p >> 8 & 0xFF) + 0.11 * (p & 0xFF)) / 255.0;
        });
        return sum;
    }
    // The lit pixels' bounding box: width and height.
    std::pair<uint32_t, uint32_t> Extent(uint32_t i) const
    {
        uint32_t x0 = cell.w, y0 = cell.h, x1 = 0, y1 = 0;
        EachLit(i, [&](uint32_t x, uint32_t y, uint32_t) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        });
        return x1 < x0 ? std::pair<uint32_t, uint32_t> { 0, 0 } : std::pair { x1 - x0 + 1, y1 - y0 + 1 };
    }
};

Drawn Draw(const ManifestEntry& e) { return art::DrawLineAs<Drawn>(e); }

std::set<uint32_t> Range(uint32_t from, uint32_t to)
{
    std::set<uint32_t> cells;
    for (uint32_t c = from; c < to; ++c)
        cells.insert(c);
    return cells;
}

// The cells the field shows of each effect sheet, from the way the game picks them: a particle's
// cell is age x N / life, a shot's cell follows its motion.
const std::map<std::string, std::set<uint32_t>>& PlayedCells()
{
    static const std::map<std::string, std::set<uint32_t>> played = [] {
        std::map<std::string, std::set<uint32_t>> m;
        m["rising-cut"] = Range(0, 15); // min(age x 15 / life, 55)
        m["ground-blast"] = Range(0, 8);
        m["war-cry"] = Range(0, 8); // job effect 14 with 8 cells
        m["level-up"] = Range(0, 51); // job effect 15 with 51 cells
        m["healing"] = Range(0, 12);
        m["teleport"] = Range(0, 14);
        m["blessing"] = Range(0, 28);
        m["swiftness"] = Range(0, 14);
        m["archer-boost"] = Range(0, 29);
        m["firework"] = Range(0, 14);
        m["exit-arrows"] = Range(0, 16); // 4 per way out
        m["balloons"] = Range(0, 4); // quest states 2 and below, 3, 4, 5
        // Arrows: the shadow, then cells 1-5 of each kind's row (cell + 6 x (kind - 1)).
        m["archer-arrows"] = { 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17 };
        m["cart"] = Range(0, 5);
        m["thrown-hammer"] = Range(0, 5);
        m["thrown-knife"] = Range(0, 5);
        for (const char* art : { "bomb", "barrel", "money-bag", "falling-bomb", "lightning-strike" })
            m[art] = Range(0, 2);
        m["magic-missile"] = Range(0, 27); // the shadow and the loop 1-26
        m["standing-wave"] = Range(0, 15); // (age / 3) mod 15
        m["chain-bolt"] = Range(0, 3);
        m["game-over"] = m["game-clear"] = Range(0, 1);
        return m;
    }();
    return played;
}

// The sheets letter words: cairo's font caches are let go after each test for the leak checker.
class EffectSheets : public ::testing::Test {
protected:
    void TearDown() override { art::ReleaseFontCaches(); }
};

TEST_F(EffectSheets, EveryCellTheGamePlaysIsDrawnAndNoOtherIs)
{
    ASSERT_FALSE(art::ShippedLines().empty());
    for (const auto& [art, played] : PlayedCells()) {
        const auto sheets = art::ShippedLinesDrawnBy(art);
        EXPECT_FALSE(sheets.empty()) << art << " draws no sheet of the manifest";
        for (const ManifestEntry* e : sheets) {
            const Drawn d = Draw(*e);
            ASSERT_GT(d.CellCount(), 0u) << e->path;
            if (const auto plays = e->param("plays")) {
                EXPECT_EQ(samples::ParseInt(*plays).value_or(0), long(played.size())) << e->path;
            }
            for (uint32_t cell = 0; cell < d.CellCount(); ++cell) {
                if (played.count(cell) == 0) {
                    EXPECT_EQ(d.Count(cell), 0u) << e->path << " cell " << cell << " is never shown";
                } else {
                    EXPECT_GT(d.Count(cell), 12u) << e->path << " cell " << cell << " is shown but empty";
                }
            }
        }
    }
}

TEST_F(EffectSheets, OneShotEffectsRiseToAPeakAndFade)
{
    int checked = 0;
    for (const char* art : { "rising-cut", "ground-blast", "war-cry", "healing", "teleport", "blessing", "swiftness",
             "archer-boost", "level-up", "firework" }) {
        const auto& played = PlayedCells().at(art);
        for (const ManifestEntry* e : art::ShippedLinesDrawnBy(art)) {
            ++checked;
            const Drawn d = Draw(*e);
            std::vector<double> light;
            for (const uint32_t cell : played)
                light.push_back(d.Light(cell));
            const auto peak = std::max_element(light.begin(), light.end());
            const auto at = size_t(peak - light.begin());
            // The peak lies inside the life, not on its first or last cell...
            EXPECT_GT(at, 0u) << e->path;
            EXPECT_LT(at + 1, light.size()) << e->path;
            // ...the effect comes in weaker than it peaks and goes out far weaker.
            EXPECT_LT(light.front(), *peak * 0.9) << e->path;
            EXPECT_LT(light.back(), *peak * 0.5) << e->path;
        }
    }
    EXPECT_EQ(checked, 12);
}

TEST_F(EffectSheets, TwoDrawingsGiveTheSamePixels)
{
    for (const auto& [art, played] : PlayedCells())
        for (const ManifestEntry* e : art::ShippedLinesDrawnBy(art))
            EXPECT_EQ(Draw(*e).canvas.pixels, Draw(*e).canvas.pixels) << e->path;
}

TEST(ShotSheets, ArrowsPointSteeperDownAsTheyDrop)
{
    const auto sheets = art::ShippedLinesDrawnBy("archer-arrows");
    ASSERT_EQ(sheets.size(), 1u);
    const Drawn d = Draw(*sheets[0]);
    for (uint32_t row = 0; row < 3; ++row) {
        // Level (cell 2) is the flattest; rising (1) and each steeper drop (3-5) stand taller.
        uint32_t previous = d.Extent(row * 6 + 2).second;
        EXPECT_GT(d.Extent(row * 6 + 1).second, previous) << "row " << row;
        for (uint32_t col = 3; col <= 5; ++col) {
            const uint32_t tall = d.Extent(row * 6 + col).second;
            EXPECT_GT(tall, previous) << "row " << row << " cell " << col;
            previous = tall;
        }
    }
}

TEST(ShotSheets, ThrownToolsTurnAQuarterACellAndTheChainBoltGrows)
{
    for (const char* art : { "thrown-hammer", "thrown-knife" }) {
        const auto sheets = art::ShippedLinesDrawnBy(art);
        ASSERT_EQ(sheets.size(), 1u) << art;
        const Drawn d = Draw(*sheets[0]);
        for (uint32_t cell = 1; cell <= 4; ++cell) {
            const auto [w, h] = d.Extent(cell);
            // Upright in cells 1 and 3, lying in 2 and 4.
            if (cell % 2 == 1) {
                EXPECT_GT(h, w) << art << " cell " << cell;
            } else {
                EXPECT_GT(w, h) << art << " cell " << cell;
            }
        }
    }
    const auto bolt = art::ShippedLinesDrawnBy("chain-bolt");
    ASSERT_EQ(bolt.size(), 1u);
    const Drawn d = Draw(*bolt[0]);
    EXPECT_LT(d.Light(0), d.Light(1));
    EXPECT_LT(d.Light(1), d.Light(2));
}

// The game places some effects by a fixed offset from the point they belong to (the blast 217
// pixels left of the blow, a firework 118 left of its burst, the healing 50 left of the patient),
// so those sheets are twice that wide and their light is centred in the cell.
TEST_F(EffectSheets, EffectsPlacedByAnOffsetAreCentredOnIt)
{
    struct Case {
        const char* art;
        uint32_t offset;
    };
    for (const Case c : { Case { "ground-blast", 217 }, Case { "firework", 118 }, Case { "healing", 50 } }) {
        const auto sheets = art::ShippedLinesDrawnBy(c.art);
        ASSERT_FALSE(sheets.empty()) << c.art;
        for (const ManifestEntry* e : sheets) {
            const Drawn d = Draw(*e);
            EXPECT_EQ(d.cell.w, 2 * c.offset) << e->path;
            for (uint32_t cell = 0; cell < PlayedCells().at(c.art).size(); ++cell) {
                double sum = 0, weight = 0;
                d.EachLit(cell, [&](uint32_t x, uint32_t, uint32_t) {
                    sum += x;
                    weight += 1;
                });
                ASSERT_GT(weight, 0) << e->path << " cell " << cell;
                EXPECT_NEAR(sum / weight, d.cell.w / 2.0, d.cell.w * 0.06) << e->path << " cell " << cell;
            }
        }
    }
}

} // namespace
