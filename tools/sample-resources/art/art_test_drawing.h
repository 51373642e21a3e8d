#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_sheet.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

// For the art tests: the shipped manifest's lines, and a line drawn through its registered drawer,
// as the generator does.
namespace art {

// The lines of the manifest in the source tree TESSALY_SOURCE_DIR names (ctest sets it), read
// once: every art test draws from the same few hundred lines.
inline const std::vector<samples::ManifestEntry>& ShippedLines()
{
    static const std::vector<samples::ManifestEntry> lines = [] {
        const char* root = std::getenv("TESSALY_SOURCE_DIR");
        std::ifstream in(std::string(root ? root : ".") + "/tools/sample-resources/manifest.txt");
        const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::vector<samples::ManifestEntry> entries;
        std::string error;
        if (!samples::ParseManifest(text, entries, error)) {
            ADD_FAILURE() << "the shipped manifest does not parse: " << error;
            entries.clear();
        }
        return entries;
    }();
    // Said in every test that reads it, not only the first: an empty list would pass loops quietly.
    EXPECT_FALSE(lines.empty()) << "no shipped manifest: TESSALY_SOURCE_DIR must name the source tree";
    return lines;
}

// Every shipped line drawn by `drawer`, in manifest order.
inline std::vector<const samples::ManifestEntry*> ShippedLinesDrawnBy(const std::string& drawer)
{
    std::vector<const samples::ManifestEntry*> found;
    for (const samples::ManifestEntry& e : ShippedLines())
        if (e.param("art") == drawer)
            found.push_back(&e);
    return found;
}

// The shipped line of the file at `path`, written as the manifest writes it; null (and a failure)
// when the manifest has none.
inline const samples::ManifestEntry* ShippedLine(const std::string& path)
{
    for (const samples::ManifestEntry& e : ShippedLines())
        if (e.path == path)
            return &e;
    ADD_FAILURE() << "no shipped line makes " << path;
    return nullptr;
}

struct DrawnLine {
    samples::Canvas canvas;
    samples::Size2 cells, cell;

    uint32_t CellCount() const { return cells.w * cells.h; }
};

// Empty (no cells) when the line's grid does not parse.
inline DrawnLine DrawLine(const samples::ManifestEntry& e, std::vector<std::string> cell_texts = {})
{
    DrawnLine d;
    const auto cells = samples::ParseSize(e.param("cells").value_or("1x1"));
    const auto cell = e.param("cell") ? samples::ParseSize(*e.param("cell")) : std::nullopt;
    const auto size = e.param("size") ? samples::ParseSize(*e.param("size")) : std::nullopt;
    if (!cells || (e.param("cell") ? !cell : !size)) {
        ADD_FAILURE() << e.path << " has no cell grid to draw";
        return d;
    }
    d.cells = *cells;
    d.cell = cell ? *cell : samples::Size2 { size->w / cells->w, size->h / cells->h };
    const SheetDrawer drawer = Drawers().Find(e.param("art").value_or(""));
    EXPECT_NE(drawer, nullptr) << e.path;
    ArtSheet sheet(d.cells.w, d.cells.h, d.cell.w, d.cell.h);
    if (drawer)
        drawer(sheet, { e, std::move(cell_texts) });
    sheet.ToCanvas(d.canvas);
    return d;
}

// The same, into a test's own view of the pixels: a struct derived from DrawnLine that adds only
// member functions.
template <typename View> View DrawLineAs(const samples::ManifestEntry& e, std::vector<std::string> cell_texts = {})
{
    View view;
    static_cast<DrawnLine&>(view) = DrawLine(e, std::move(cell_texts));
    return view;
}

} // namespace art
