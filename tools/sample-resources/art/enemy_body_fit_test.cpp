// The enemy table's body heights against the bodies the enemy sheets draw: the field puts an
// enemy's HP bar at a fixed distance over the top of its body box, and hits land where the box
// is, so a box twice the drawn body leaves the bar floating far above a small creature and lets
// blows over its head land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/art/creature_rows.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

// Column 11 of the shipped EnemyData.csv (the half height of both body boxes), by type.
std::map<int, int> ShippedHalfHeights()
{
    const char* root = std::getenv("TESSALY_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tools/sample-resources/data/EnemyData.csv");
    std::map<int, int> rows;
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        int column = 0, type = -1;
        while (std::getline(fields, field, ',')) {
            if (column == 0)
                type = std::atoi(field.c_str());
            if (column == 11)
                rows[type] = std::atoi(field.c_str());
            ++column;
        }
    }
    return rows;
}

// How far above the ground line the tallest standing cell of the sheet reaches (the idle row:
// the body at rest, its breath included), in pixels; a faint edge of anti-aliasing does not count.
int IdleBodyHeight(const art::DrawnLine& d, int type)
{
    const auto roles = art::EnemyCellRoles(type, int(d.CellCount()));
    const int ground = int(std::lround(art::EnemyGroundY(d.cell.h)));
    int tallest = 0;
    for (uint32_t i = 1; i < d.CellCount(); ++i) {
        if (roles[i].row < 0 || art::ActOf(roles[i]) != art::Act::Idle)
            continue;
        const uint32_t x0 = i % d.cells.w * d.cell.w, y0 = i / d.cells.w * d.cell.h;
        for (uint32_t y = 0; y < d.cell.h; ++y) {
            bool body = false;
            for (uint32_t x = 0; x < d.cell.w && !body; ++x) {
                const uint32_t p = d.canvas.pixels[size_t(y0 + y) * d.canvas.width + x0 + x];
                body = p != samples::kColourKey && (p >> 24) >= 0x80;
            }
            if (body) {
                tallest = std::max(tallest, ground - int(y));
                break;
            }
        }
    }
    return tallest;
}

TEST(EnemyBodies, TheTablesHalfHeightsFitTheDrawnBodies)
{
    const std::map<int, int> halfHeights = ShippedHalfHeights();
    ASSERT_FALSE(halfHeights.empty()) << "no shipped EnemyData.csv: TESSALY_SOURCE_DIR must name the source tree";
    int checked = 0;
    for (const samples::ManifestEntry* e : art::ShippedLinesDrawnBy("enemy")) {
        if (e->param("first"))
            continue; // a second sheet of a type goes on with its later rows
        const int type = int(samples::ParseInt(e->param("type").value_or("")).value_or(0));
        const auto row = halfHeights.find(type);
        ASSERT_NE(row, halfHeights.end()) << "type " << type << " is drawn but has no row";
        const int body = IdleBodyHeight(art::DrawLine(*e), type);
        ASSERT_GT(body, 0) << "type " << type;
        // The box reaches twice its half height above the ground: within an eighth of the body,
        // or 4 pixels for the smallest.
        const int box = 2 * row->second;
        EXPECT_LE(std::abs(box - body), std::max(4, body / 8))
            << "type " << type << ": a body " << body << " pixels tall, a box of " << box;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

} // namespace
