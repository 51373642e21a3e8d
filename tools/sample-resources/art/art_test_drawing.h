#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_sheet.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

// For the art tests: a manifest line drawn through its registered drawer, as the generator does.
namespace art {

struct DrawnLine {
    samples::Canvas canvas;
    samples::Size2 cells, cell;
};

inline DrawnLine DrawLine(const samples::ManifestEntry& e, std::vector<std::string> cell_texts = {})
{
    DrawnLine d;
    d.cells = samples::ParseSize(e.param("cells").value_or("1x1")).value();
    if (auto cell = e.param("cell"))
        d.cell = samples::ParseSize(*cell).value();
    else {
        const samples::Size2 size = samples::ParseSize(e.param("size").value()).value();
        d.cell = { size.w / d.cells.w, size.h / d.cells.h };
    }
    const SheetDrawer drawer = Drawers().Find(e.param("art").value_or(""));
    EXPECT_NE(drawer, nullptr) << e.path;
    ArtSheet sheet(d.cells.w, d.cells.h, d.cell.w, d.cell.h);
    if (drawer)
        drawer(sheet, { e, std::move(cell_texts) });
    sheet.ToCanvas(d.canvas);
    return d;
}

} // namespace art
