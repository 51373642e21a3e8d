/*
 * Checks the name grid through NameGridCell alone. It tests the byte form of each cell on each
 * page, the first and last row of every column, and a few fixed cells and positions outside the
 * grid.
 */
#include "game/frontend/name_grid.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// These are the Shift-JIS lead-byte ranges, 0x81–0x9F and 0xE0–0xFC; every two-byte cell must
// start with one of them.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

TEST(NameGrid, KanaAndSymbolPagesHoldDoubleByteCharactersAndTheLetterPageSingleBytes)
{
    for (int32_t page = 0; page < kNameGridPages; ++page) {
        for (int32_t row = 0; row < kNameGridRows; ++row) {
            for (int32_t column = 0; column < kNameGridColumns; ++column) {
                const char* cell = NameGridCell(page, row, column);
                const size_t length = std::strlen(cell);
                if (length == 0)
                    continue;
                if (page < 2) {
                    ASSERT_EQ(length, 2u) << page << " " << row << " " << column;
                    EXPECT_TRUE(IsLeadByte(static_cast<unsigned char>(cell[0])));
                } else {
                    ASSERT_EQ(length, 1u) << row << " " << column;
                    // Requiring a byte greater than a space means no cell on the letter page is
                    // blank or a control byte.
                    EXPECT_GT(cell[0], ' ');
                }
            }
        }
    }
}

TEST(NameGrid, EveryColumnStartsWithACharacterAndTheLastRowIsNeverFilled)
{
    for (int32_t page = 0; page < kNameGridPages; ++page) {
        for (int32_t column = 0; column < kNameGridColumns; ++column) {
            // A filled row 0 in every column is what lets a cursor that skips empty cells come to
            // rest. The last row, which the cursor never reaches, must stay empty.
            EXPECT_NE(NameGridCell(page, 0, column)[0], '\0') << page << " " << column;
            EXPECT_EQ(NameGridCell(page, kNameGridRows - 1, column)[0], '\0') << page << " " << column;
        }
    }
}

TEST(NameGrid, KnownCellsAndPositionsOutsideTheGrid)
{
    struct Case {
        int32_t page, row, column;
        const char* expected;
    };
    // The last four cases each sit one step outside a bound: page -1, page 3, row 17 and column
    // 10.
    const Case cases[] = {
        { 0, 0, 0, "あ" },
        { 0, 3, 6, "" }, // the gap between や and ゆ
        { 1, 4, 9, "ン" },
        { 1, 7, 5, "ッ" },
        { 2, 2, 5, "z" },
        { 2, 6, 0, "" },
        { 2, 8, 9, "/" },
        { 2, 10, 1, "~" },
        { -1, 0, 0, "" },
        { 3, 0, 0, "" },
        { 0, 17, 0, "" },
        { 0, 0, 10, "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(NameGridCell(c.page, c.row, c.column), c.expected) << c.page << " " << c.row << " " << c.column;
}

} // namespace
