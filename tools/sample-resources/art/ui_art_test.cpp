#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/ui_frame.h"
#include "tools/sample-resources/art/ui_parts.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

// The shipped manifest's picture lines.
std::vector<samples::ManifestEntry> ShippedPictures()
{
    const char* root = std::getenv("TESSALY_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/tools/sample-resources/manifest.txt");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<samples::ManifestEntry> entries;
    std::string error;
    EXPECT_TRUE(samples::ParseManifest(text.str(), entries, error)) << error;
    std::vector<samples::ManifestEntry> pictures;
    for (auto& e : entries)
        if (e.kind == "picture")
            pictures.push_back(std::move(e));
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

struct Drawn {
    samples::Canvas canvas;
    samples::Size2 cells, cell;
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

// Draws a manifest line through its registered drawer, as the generator does.
Drawn Draw(const samples::ManifestEntry& e)
{
    Drawn d;
    d.cells = samples::ParseSize(e.param("cells").value_or("1x1")).value();
    if (auto cell = e.param("cell"))
        d.cell = samples::ParseSize(*cell).value();
    else {
        const samples::Size2 size = samples::ParseSize(e.param("size").value()).value();
        d.cell = { size.w / d.cells.w, size.h / d.cells.h };
    }
    const art::SheetDrawer drawer = art::Drawers().Find(e.param("art").value_or(""));
    EXPECT_NE(drawer, nullptr) << e.path;
    art::ArtSheet sheet(d.cells.w, d.cells.h, d.cell.w, d.cell.h);
    if (drawer)
        drawer(sheet, { e, CellTexts(e) });
    sheet.ToCanvas(d.canvas);
    return d;
}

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
        const bool framed
            = drawer == "frame" || (drawer == "menu-text" && e.param("plate").value_or("frame") == "frame");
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
