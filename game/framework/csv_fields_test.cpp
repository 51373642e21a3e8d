#include "game/framework/csv_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

TEST(CsvFields, IntegerFields)
{
    struct Row {
        const char* line;
        int32_t n;
        bool found;
        int32_t value;
    };
    const Row rows[] = {
        { "12,abc", 0, true, 12 },
        { "12,abc", 1, true, 0 }, // not a number
        { "12,abc", 2, false, -7 }, // missing field leaves out alone
        { "3.9,x", 0, true, 3 },
        { "-3.9,x", 0, true, -3 },
        { "1,2,  42xyz\n", 2, true, 42 },
        { "1,9999999999", 1, true, std::numeric_limits<int32_t>::max() },
        { "1,-9999999999", 1, true, std::numeric_limits<int32_t>::min() },
        { "1,1e300", 1, true, std::numeric_limits<int32_t>::max() },
        { "1,nan", 1, true, 0 },
        { "2147483647", 0, true, 2147483647 },
        { "-2147483648", 0, true, -2147483647 - 1 },
    };
    for (const Row& row : rows) {
        int32_t out = -7;
        EXPECT_EQ(ReadCsvInt(&out, row.line, row.n), row.found) << row.line << " #" << row.n;
        EXPECT_EQ(out, row.value) << row.line << " #" << row.n;
    }
}

TEST(CsvFields, FloatFields)
{
    float out = -1.0f;
    EXPECT_TRUE(ReadCsvFloat(&out, "a,2.5,c", 1));
    EXPECT_FLOAT_EQ(out, 2.5f);
    EXPECT_TRUE(ReadCsvFloat(&out, "a,2.5,-0.25", 2));
    EXPECT_FLOAT_EQ(out, -0.25f);
    out = 9.0f;
    EXPECT_FALSE(ReadCsvFloat(&out, "a,2.5", 2));
    EXPECT_FLOAT_EQ(out, 9.0f);
}

// The number as written, whole digits beyond a float's and values beyond the i32 range included,
// so that a reader can tell a value out of its range from one at its edge.
TEST(CsvFields, NumberFieldsAsWritten)
{
    double out = -1;
    EXPECT_TRUE(ReadCsvNumber(&out, "1,2147483647", 1));
    EXPECT_EQ(out, 2147483647.0);
    EXPECT_TRUE(ReadCsvNumber(&out, "1,3000000000,x", 1));
    EXPECT_EQ(out, 3000000000.0);
    EXPECT_TRUE(ReadCsvNumber(&out, "1,-2.5", 1));
    EXPECT_EQ(out, -2.5);
    EXPECT_TRUE(ReadCsvNumber(&out, "1,abc", 1));
    EXPECT_EQ(out, 0.0);
    out = 9;
    EXPECT_FALSE(ReadCsvNumber(&out, "1,2", 2));
    EXPECT_EQ(out, 9.0);
}

TEST(CsvFields, StringFieldEnds)
{
    struct Row {
        const char* line;
        int32_t n;
        const char* field;
    };
    const Row rows[] = {
        { "12,abc", 1, "abc" }, // last field without a line break: to the end of the text
        { "12,abc\nnext", 1, "abc" }, // no comma after it: the line break ends it
        { "x,,y", 1, "" },
        { "first,second", 0, "first" },
    };
    for (const Row& row : rows) {
        char out[32];
        std::memset(out, '#', sizeof out);
        ASSERT_TRUE(ReadCsvString(out, sizeof out, row.line, row.n)) << row.line;
        EXPECT_STREQ(out, row.field) << row.line;
    }
    char out[8] = "keep";
    EXPECT_FALSE(ReadCsvString(out, sizeof out, "12,abc", 2));
    EXPECT_STREQ(out, "keep");
    EXPECT_FALSE(ReadCsvString(out, 0, "12,abc", 0));
}

TEST(CsvFields, StringFieldNeverWritesPastTheBuffer)
{
    // A guard byte after the buffer proves the size is respected.
    char buffer[6];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(ReadCsvString(buffer, 5, "0,abcdefgh,1", 1));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], '#');

    // A two-byte character that would not fit whole is left out, not split.
    const std::string line = std::string("0,ab") + "\x82\xa0" + "c";
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(ReadCsvString(buffer, 4, line.c_str(), 1));
    EXPECT_STREQ(buffer, "ab");
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(ReadCsvString(buffer, 5, line.c_str(), 1));
    EXPECT_EQ(std::string(buffer), std::string("ab\x82\xa0"));
}
