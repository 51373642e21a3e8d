#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "game/frontend/name_grid.h"
#include "game/frontend/stage_board_layout.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

// The shipped manifest's picture lines.
std::vector<samples::ManifestEntry> ShippedPictures()
{
    std::vector<samples::ManifestEntry> pictures;
    for (const samples::ManifestEntry& e : art::ShippedLines())
        if (e.kind == "picture")
            pictures.push_back(e);
    EXPECT_FALSE(pictures.empty());
    return pictures;
}

std::vector<std::string> CellTexts(const samples::ManifestEntry& e)
{
    std::vector<std::string> texts;
    std::stringstream in(e.param("cells-text").value_or(""));
    for (std::string t; std::getline(in, t, '|');)
        texts.push_back(t);
    return texts;
}

struct Drawn : art::DrawnLine {
    std::vector<uint32_t> Cell(uint32_t i) const
    {
        std::vector<uint32_t> px;
        const uint32_t x0 = i % cells.w * cell.w, y0 = i / cells.w * cell.h;
        for (uint32_t y = 0; y < cell.h; ++y)
            for (uint32_t x = 0; x < cell.w; ++x)
                px.push_back(canvas.pixels[size_t(y0 + y) * canvas.width + x0 + x]);
        return px;
    }
};

Drawn Draw(const samples::ManifestEntry& e) { return art::DrawLineAs<Drawn>(e, CellTexts(e)); }

TEST(InterfaceArt, EveryCellsTextEntryIsLetteredAndToldApartFromTheOthers)
{
    int checked = 0;
    for (const samples::ManifestEntry& e : ShippedPictures()) {
        const std::vector<std::string> texts = CellTexts(e);
        if (texts.empty())
            continue;
        ASSERT_TRUE(e.param("art").has_value()) << e.path << " has menu texts but no drawer letters them";
        const Drawn d = Draw(e);
        for (uint32_t i = 0; i < texts.size() && i < d.cells.w * d.cells.h; ++i) {
            if (!art::IsLetteredText(texts[i]))
                continue;
            const std::vector<uint32_t> px = d.Cell(i);
            const bool drawn = std::any_of(
                px.begin(), px.end(), [](uint32_t p) { return p != samples::kColourKey && (p >> 24) != 0; });
            EXPECT_TRUE(drawn) << e.path << " cell " << i << " (" << texts[i] << ") is empty";
            for (uint32_t j = 0; j < texts.size() && j < d.cells.w * d.cells.h; ++j)
                if (j != i && art::IsLetteredText(texts[j]) && texts[j] != texts[i]) {
                    EXPECT_NE(px, d.Cell(j)) << e.path << " cells " << i << " and " << j << " look the same";
                }
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
    art::ReleaseFontCaches();
}

// Every framed panel of the set has the one frame's border: its outer ring matches a frame drawn
// by the frame routine at the same size.
TEST(InterfaceArt, PanelsShareTheOneFrame)
{
    int checked = 0;
    for (const samples::ManifestEntry& e : ShippedPictures()) {
        const std::string drawer = e.param("art").value_or("");
        const bool framed = drawer == "frame" || drawer == "character-card" || drawer == "points-page"
            || (drawer == "menu-text" && e.param("plate").value_or("frame") == "frame");
        if (!framed)
            continue;
        const Drawn d = Draw(e);
        art::ArtSheet reference(1, 1, d.cell.w, d.cell.h);
        const std::string look = e.param("look").value_or("normal");
        const art::FrameLook frame_look = look == "selected" ? art::FrameLook::Selected
            : look == "trough"                               ? art::FrameLook::Trough
                                                             : art::FrameLook::Normal;
        reference.DrawCell(0, [&](cairo_t* cr) { art::DrawFrame(cr, 0, 0, d.cell.w, d.cell.h, frame_look); });
        samples::Canvas want;
        reference.ToCanvas(want);
        const std::vector<uint32_t> got = d.Cell(0);
        for (uint32_t y = 0; y < d.cell.h; ++y)
            for (uint32_t x = 0; x < d.cell.w; ++x) {
                const bool ring = x < 2 || y < 2 || x >= d.cell.w - 2 || y >= d.cell.h - 2;
                if (ring) {
                    ASSERT_EQ(got[size_t(y) * d.cell.w + x], want.pixels[size_t(y) * d.cell.w + x])
                        << e.path << " at " << x << "," << y;
                }
            }
        ++checked;
    }
    EXPECT_GT(checked, 15);
    art::ReleaseFontCaches();
}

// The shipped line drawn by a drawer (the first, for drawers of several sheets).
samples::ManifestEntry LineDrawnBy(const std::string& drawer, const std::string& path_part = "")
{
    for (samples::ManifestEntry& e : ShippedPictures())
        if (e.param("art").value_or("") == drawer && e.path.find(path_part) != std::string::npos)
            return e;
    ADD_FAILURE() << "no picture is drawn by " << drawer;
    return {};
}

uint32_t Pixel(const Drawn& d, uint32_t x, uint32_t y) { return d.canvas.pixels[size_t(y) * d.canvas.width + x]; }

double Brightness(uint32_t p) { return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0; }

// The roads of the map are the board's graph: every pair of stages a direction leads between,
// each once, and nothing else.
TEST(QuestBoardArt, RoadsAreTheBoardsGraph)
{
    std::set<std::pair<int, int>> links;
    for (int a = 0; a < kBoardStageCount; ++a)
        for (const int8_t b : kBoardStageGraph[static_cast<size_t>(a)])
            if (b >= 0)
                links.insert({ std::min<int>(a, b), std::max<int>(a, b) });
    std::set<std::pair<int, int>> roads;
    for (const art::BoardRoad& r : art::BoardRoads()) {
        EXPECT_LT(r.from, r.to);
        EXPECT_TRUE(roads.insert({ r.from, r.to }).second) << r.from << "-" << r.to << " twice";
    }
    EXPECT_EQ(roads, links);
}

// On the drawn map every stage stands on land (not the sea's blue) and every road is drawn
// along its course (its middle is the road's light tone, not the land's green).
TEST(QuestBoardArt, StagesStandOnLandJoinedByTheirRoads)
{
    const Drawn d = Draw(LineDrawnBy("quest-map"));
    ASSERT_EQ(d.canvas.width, 1280u);
    const auto at = [&](art::Pt p) {
        return Pixel(d, static_cast<uint32_t>(p.x - kBoardMapLeft), static_cast<uint32_t>(p.y - kBoardMapTop));
    };
    for (int stage = 0; stage < kBoardStageCount; ++stage) {
        const BoardPoint p = kBoardStagePositions[static_cast<size_t>(stage)];
        // Beside the marker, where the map shows.
        const uint32_t px = at({ p.x + 20.0, p.y + 2.0 });
        const bool sea = (px & 0xFF) > (px >> 16 & 0xFF) + 40 && (px & 0xFF) > (px >> 8 & 0xFF);
        EXPECT_FALSE(sea) << "stage " << stage << " lies in the sea: " << std::hex << px;
    }
    for (const art::BoardRoad& r : art::BoardRoads()) {
        // Along the road's middle (its ends run under the town and the markers; the old trail
        // to the last stage is dotted), several points show the road's light tone.
        int lit = 0;
        for (double t = 0.3; t <= 0.8; t += 0.05) {
            const uint32_t px = at(art::BoardRoadPoint(r, t));
            lit += Brightness(px) > 140 && (px >> 16 & 0xFF) >= (px >> 8 & 0xFF) ? 1 : 0;
        }
        EXPECT_GE(lit, 3) << "road " << r.from << "-" << r.to << " is not drawn along its course";
    }
    art::ReleaseFontCaches();
}

// The party's figures: a row per job, a column per step; every cell drawn, the steps of a walk
// differ, and no two jobs look alike.
TEST(QuestBoardArt, EveryJobWalksInItsOwnLook)
{
    const Drawn d = Draw(LineDrawnBy("board-walkers"));
    for (uint32_t job = 0; job < 7; ++job)
        for (uint32_t step = 0; step < 4; ++step) {
            const std::vector<uint32_t> cell = d.Cell(job * 4 + step);
            EXPECT_GT(std::count_if(cell.begin(), cell.end(), [](uint32_t p) { return p != samples::kColourKey; }), 200)
                << "job " << job << " step " << step;
            if (step > 0) {
                EXPECT_NE(cell, d.Cell(job * 4 + step - 1)) << "job " << job << " stands still at step " << step;
            }
            if (job > 0) {
                EXPECT_NE(cell, d.Cell((job - 1) * 4 + step)) << "jobs " << job - 1 << " and " << job;
            }
        }
}

// The name entry's window holds a key for every cell the cursor can reach, where the scene
// writes the characters (window at (334, 18), characters from (344, 30), 25 apart, 12 more after
// the fifth column): each key's middle stands out from the window's plain fill between keys.
TEST(NewCharacterArt, NameGridWindowHasAKeyUnderEveryCharacter)
{
    const samples::ManifestEntry line = LineDrawnBy("name-grid-window");
    const Drawn d = Draw(line);
    for (int row = 0; row < kNameGridReachableRows; ++row)
        for (int column = 0; column < kNameGridColumns; ++column) {
            const uint32_t x = 10 + 25 * column + 12 * (column / 5), y = 12 + 25 * row;
            ASSERT_LE(x + 25, d.canvas.width) << "column " << column << " falls outside the window";
            ASSERT_LE(y + 25, d.canvas.height) << "row " << row << " falls outside the window";
            const uint32_t gap = Pixel(d, 10 + 25 * 5 + 6, y + 12); // the gap between the halves
            EXPECT_NE(Pixel(d, x + 12, y + 12), gap) << "no key at row " << row << " column " << column;
        }
}

// The overwrite question's choices lie where the yes / no cursor lands (55 and 80 pixels down,
// 25 high, right of the cursor's 24 pixels from x 16): lettered there, so the picture reaches
// below the second row.
TEST(NewCharacterArt, OverwriteChoicesSitBesideTheirCursor)
{
    const Drawn d = Draw(LineDrawnBy("prompt", "s2"));
    ASSERT_GE(d.canvas.height, 105u);
    for (const uint32_t top : { 55u, 80u }) {
        int lit = 0;
        for (uint32_t y = top; y < top + 25; ++y)
            for (uint32_t x = 40; x < 100; ++x)
                lit += Brightness(Pixel(d, x, y)) > 200 ? 1 : 0;
        EXPECT_GT(lit, 20) << "nothing lettered in the row from y " << top;
    }
    art::ReleaseFontCaches();
}

// The result screen stretches its panel five times in height: the panel's band has its side
// rims on every row and no rounded corner to smear.
TEST(ResultArt, PanelBandStretchesWithoutCorners)
{
    const Drawn d = Draw(LineDrawnBy("result-parts"));
    for (uint32_t y = 1; y + 1 < d.cell.h; ++y) {
        EXPECT_EQ(Pixel(d, 0, y) >> 24, 0xFFu) << "row " << y;
        EXPECT_EQ(Pixel(d, 0, y), Pixel(d, 0, d.cell.h / 2)) << "the left rim changes at row " << y;
    }
    art::ReleaseFontCaches();
}

TEST(InterfaceArt, MenuWordsReadAsWords)
{
    const std::pair<const char*, const char*> cases[] = {
        { "LOAD_GAME", "Load Game" },
        { "STAGE_1", "Stage 1" },
        { "OK", "OK" },
        { "SWORDMAN", "Swordman" },
        { "", "" },
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(art::MenuWord(in), want) << in;
}

TEST(InterfaceArt, EachPlayerHasItsOwnColour)
{
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            const art::Rgb ca = art::PlayerColour(a), cb = art::PlayerColour(b);
            EXPECT_TRUE(ca.r != cb.r || ca.g != cb.g || ca.b != cb.b) << a << " " << b;
        }
}

} // namespace
