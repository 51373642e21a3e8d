// The opening's lettered strips scroll along their slopes, each drawn three times a period apart,
// layer 01 first. As the opening loops, every layer comes to stand at every place of its period
// with every other layer anywhere in its own, so the words a layer letters must stay clear of
// whatever any layer drawn after it can show, wherever each of them stands. The press-a-button
// picture blinks over them all, so no words may pass under it either.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/frontend/opening_scene.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_test_drawing.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 480;

// Per row of a strip picture, the columns from the first to the last pixel of a kind (empty
// when first > last).
struct RowSpan {
    int first = 1, last = 0;
};

struct StripSpans {
    std::vector<RowSpan> solid; // opaque: the words and their outlines
    std::vector<RowSpan> shown; // anything drawn at all
};

StripSpans SpansOf(const art::DrawnLine& d)
{
    StripSpans s;
    s.solid.resize(d.cell.h);
    s.shown.resize(d.cell.h);
    for (uint32_t y = 0; y < d.cell.h; ++y)
        for (uint32_t x = 0; x < d.cell.w; ++x) {
            const uint32_t alpha = d.canvas.pixels[size_t(y) * d.canvas.width + x] >> 24;
            for (auto [spans, on] : { std::pair { &s.solid, alpha >= 0xF8 }, std::pair { &s.shown, alpha > 0 } }) {
                RowSpan& r = (*spans)[y];
                if (!on)
                    continue;
                if (r.first > r.last)
                    r = { int(x), int(x) };
                else
                    r.last = int(x);
            }
        }
    return s;
}

// The screen's pixels a layer can cover at any scroll: each row's spans, laid down at each of
// its three places for every scroll of its period, counted through a difference array per row.
class Reach {
public:
    Reach()
        : marks_(size_t(kScreenH) * (kScreenW + 1), 0)
    {
    }
    void Add(int32_t group, size_t layer, const std::vector<RowSpan>& rows)
    {
        for (int32_t pos = 0; pos < OpeningLayerPeriod(layer); ++pos)
            for (const OpeningLayerSpot& spot : OpeningLayerSpots(group, layer, pos))
                for (size_t r = 0; r < rows.size(); ++r) {
                    const int y = spot.y + int(r);
                    if (rows[r].first > rows[r].last || y < 0 || y >= kScreenH)
                        continue;
                    const int x0 = std::max(spot.x + rows[r].first, 0);
                    const int x1 = std::min(spot.x + rows[r].last + 1, kScreenW);
                    if (x0 >= x1)
                        continue;
                    marks_[size_t(y) * (kScreenW + 1) + size_t(x0)] += 1;
                    marks_[size_t(y) * (kScreenW + 1) + size_t(x1)] -= 1;
                }
    }
    // Every covered pixel, row after row.
    std::vector<bool> Covered() const
    {
        std::vector<bool> on(size_t(kScreenW) * kScreenH);
        for (int y = 0; y < kScreenH; ++y) {
            int64_t depth = 0;
            for (int x = 0; x < kScreenW; ++x) {
                depth += marks_[size_t(y) * (kScreenW + 1) + size_t(x)];
                on[size_t(y) * kScreenW + size_t(x)] = depth > 0;
            }
        }
        return on;
    }

private:
    std::vector<int64_t> marks_;
};

// The screen's pixels the press-a-button picture shows: the opening draws it centred, its foot
// on row 448.
std::vector<bool> PressButtonShown()
{
    std::vector<bool> on(size_t(kScreenW) * kScreenH);
    const samples::ManifestEntry* line = art::ShippedLine("resource\\BMP\\TITLE\\TITLE02.png");
    EXPECT_NE(line, nullptr);
    if (line == nullptr)
        return on;
    const art::DrawnLine press = art::DrawLine(*line);
    const int left = kScreenW / 2 - int(press.cell.w) / 2, top = 448 - int(press.cell.h);
    for (uint32_t y = 0; y < press.cell.h; ++y)
        for (uint32_t x = 0; x < press.cell.w; ++x) {
            const int sx = left + int(x), sy = top + int(y);
            if (sx >= 0 && sx < kScreenW && sy >= 0 && sy < kScreenH
                && (press.canvas.pixels[size_t(y) * press.canvas.width + x] >> 24) != 0)
                on[size_t(sy) * kScreenW + size_t(sx)] = true;
        }
    return on;
}

class OpeningStrips : public ::testing::Test {
protected:
    void TearDown() override { art::ReleaseFontCaches(); }
};

TEST_F(OpeningStrips, NoLayerCoversTheWordsOfAnEarlierOne)
{
    int lettered_layers = 0;
    for (int32_t group = 0; group < kOpeningGroups; ++group) {
        std::vector<std::vector<bool>> words, shown;
        for (size_t layer = 0; layer < size_t(kOpeningLayers); ++layer) {
            char path[64];
            std::snprintf(path, sizeof path, "resource\\BMP\\Opening\\%c_%02d.png", 'a' + group, int(layer) + 1);
            const samples::ManifestEntry* line = art::ShippedLine(path);
            ASSERT_NE(line, nullptr);
            const art::DrawnLine strip = art::DrawLine(*line);
            ASSERT_EQ(int32_t(strip.cell.w), OpeningLayerPeriod(layer)) << path << " is not one period wide";
            const StripSpans spans = SpansOf(strip);
            Reach lettered, drawn;
            lettered.Add(group, layer, spans.solid);
            drawn.Add(group, layer, spans.shown);
            words.push_back(lettered.Covered());
            shown.push_back(drawn.Covered());
            int on_screen = 0;
            for (const bool on : words.back())
                on_screen += on ? 1 : 0;
            lettered_layers += on_screen > 2000 ? 1 : 0;
        }
        // The press-a-button picture, drawn after every layer, as one more that never moves.
        shown.push_back(PressButtonShown());
        for (size_t earlier = 0; earlier < words.size(); ++earlier)
            for (size_t later = earlier + 1; later < shown.size(); ++later) {
                int covered = 0, first = -1;
                for (size_t i = 0; i < words[earlier].size(); ++i)
                    if (words[earlier][i] && shown[later][i]) {
                        ++covered;
                        first = first < 0 ? int(i) : first;
                    }
                const std::string over = later < words.size() ? "layer " + std::to_string(later + 1)
                                                              : std::string("the press-a-button picture");
                EXPECT_EQ(covered, 0) << "group " << char('a' + group) << ": " << over
                                      << " can cover the words of layer " << earlier + 1 << ", first at ("
                                      << first % kScreenW << ", " << first / kScreenW << ")";
            }
    }
    // Each group still tells its story on the screen.
    EXPECT_GE(lettered_layers, 2 * kOpeningGroups);
}

} // namespace
