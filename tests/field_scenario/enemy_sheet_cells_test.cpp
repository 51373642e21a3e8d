// The enemy rows are authored against the sample set's enemy sheets: every cell a row shows must
// exist on the sheet the draw takes it from, so a sheet made smaller in the manifest (or a row
// given a cell past its sheet) shows up here rather than as an empty sprite in the game.
#include "game/field/interface/field_sprites.h"
#include "game/field/records/enemy_anim_table.h"
#include "tests/support/game_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

// Cell count of every picture in the manifest given as "cells=CxR".
std::map<std::string, int> ManifestCellCounts()
{
    std::ifstream in(scenario::SourceFolder() / "tools" / "sample-resources" / "manifest.txt");
    std::map<std::string, int> counts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t at = line.find(" cells=");
        int cols = 0;
        int rows = 0;
        if (at != std::string::npos && std::sscanf(line.c_str() + at, " cells=%dx%d", &cols, &rows) == 2)
            counts[line.substr(0, line.find(' '))] = cols * rows;
    }
    return counts;
}

std::string SheetName(int32_t type)
{
    if (type == kLastSheetEnemyType)
        return "resource\\BMP\\charctor\\test_doll.png";
    char name[64];
    std::snprintf(name, sizeof name, "resource\\BMP\\charctor\\enemy%02d.png", type);
    return name;
}

// The highest cell a type's rows may show; 0 when it has no sheet at all.
int32_t LastCell(const std::map<std::string, int>& counts, int32_t type)
{
    if (type >= 1000)
        return 4; // the breakables' own four cells; the draw adds each one's offset
    const auto sheet = counts.find(SheetName(type));
    if (sheet == counts.end())
        return 0;
    int32_t cells = sheet->second;
    if (type == 52) {
        const auto second = counts.find("resource\\BMP\\charctor\\enemy52b.png");
        cells += second != counts.end() ? second->second : 0;
    }
    return cells - 1;
}

TEST(EnemySheetCells, EveryCellARowShowsLiesOnItsSheet)
{
    const std::map<std::string, int> counts = ManifestCellCounts();
    ASSERT_FALSE(counts.empty());
    int32_t checkedTypes = 0;
    for (int32_t type = kFirstEnemyType; type <= 1003; ++type) {
        if (type > kLastSheetEnemyType && type < 1000)
            continue;
        const int32_t last = LastCell(counts, type);
        if (last == 0)
            continue; // drawn by no sheet (36, 53)
        ++checkedTypes;
        for (int32_t r = 0; r < kEnemyAnimRows; ++r) {
            const int32_t* row = EnemyAnimRow(type, r);
            ASSERT_NE(row, nullptr) << type;
            for (int f = 0; f < kAnimFrames && row[kAnimFrames + f] >= 0; ++f) {
                EXPECT_GE(row[kAnimFrames + f], 1) << "type " << type << " row " << r << " frame " << f;
                EXPECT_LE(row[kAnimFrames + f], last) << "type " << type << " row " << r << " frame " << f;
            }
        }
    }
    EXPECT_EQ(checkedTypes, 32 + 4);
    // The chargers' hit opens on cells 14 and 15: their sheets must hold them.
    for (int32_t type : { 46, 56, 57 })
        EXPECT_GE(LastCell(counts, type), 15) << type;
    EXPECT_EQ(LastCell(counts, 52), 23);
}

} // namespace
