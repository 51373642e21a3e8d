/*
 * Checks name normalisation against a table of cases and the buffer's length limit. Also checks
 * the CRC against zlib's crc32 on fixed and random inputs, and that every spelling of one path
 * shares a CRC.
 */
#include "engine/core/file_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <zlib.h>

namespace {

// Returns a marker string instead of the buffer when normalisation fails, so a failed case shows
// in the comparison.
std::string Normalised(std::string_view name)
{
    std::array<char, kFilePathSize> out {};
    if (!NormalizeFileName(out, name))
        return "<too long>";
    return out.data();
}

uint32_t ZlibCrc(std::string_view bytes)
{
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

TEST(FileName, Normalises)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        { "resource/bmp/a.png", "RESOURCE\\BMP\\A.PNG" },
        { "RESOURCE\\BMP\\A.PNG", "RESOURCE\\BMP\\A.PNG" },
        { "Save//x_1.sav", "SAVE\\\\X_1.SAV" }, // doubled separators stay: the archive is exact
        // Trail bytes that look like '\' or a letter belong to their character.
        { "\x83\x5C/a", "\x83\x5C\\A" },
        { "\x82\x61\x82\x62.txt", "\x82\x61\x82\x62.TXT" },
        { "\xE0\x61/\xFE\x61", "\xE0\x61\\\xFE\x61" },
        // Half-width katakana and 0xFF are single bytes; the next byte is read on its own.
        { "\xB1"
          "a",
            "\xB1"
            "A" },
        { "\xFF"
          "a",
            "\xFF"
            "A" },
        // A lead byte at the very end is copied as one byte.
        { "ab\x82", "AB\x82" },
        { "", "" },
    };
    // Each case prints its input when it fails.
    for (const Case& c : cases)
        EXPECT_EQ(Normalised(c.in), c.out) << c.in;
}

TEST(FileName, LongestNameFitsTheBufferAndLongerFails)
{
    // 259 characters plus the terminator fill all 260 bytes exactly.
    EXPECT_EQ(Normalised(std::string(kFilePathSize - 1, 'a')), std::string(kFilePathSize - 1, 'A'));
    std::array<char, kFilePathSize> out {};
    out.fill('x');
    EXPECT_FALSE(NormalizeFileName(out, std::string(kFilePathSize, 'a')));
    // The buffer is cleared before the length check, so the failure leaves it empty rather than
    // holding x.
    EXPECT_EQ(out[0], '\0');
}

TEST(FileName, CrcMatchesZlib)
{
    EXPECT_EQ(FileCrc32("", 0), 0u);
    for (const char* text : { "a", "RESOURCE\\BMP\\A.PNG", "123456789", "\x83\x5C\\\xFF" })
        EXPECT_EQ(FileCrc32(text, std::strlen(text)), ZlibCrc(text)) << text;
    // A fixed seed keeps the random inputs the same on every run; lengths run from 0 to 299.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 300, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        EXPECT_EQ(FileCrc32(bytes.data(), bytes.size()), ZlibCrc(bytes));
    }
}

TEST(FileName, SpellingsOfOnePathShareTheCrc)
{
    uint32_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(FileNameCrc("resource/bmp/a.png", &a));
    ASSERT_TRUE(FileNameCrc("RESOURCE\\BMP\\A.PNG", &b));
    ASSERT_TRUE(FileNameCrc("Resource\\Bmp/A.png", &c));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(a, ZlibCrc("RESOURCE\\BMP\\A.PNG"));
    // A name that cannot normalise gives no CRC.
    EXPECT_FALSE(FileNameCrc(std::string(kFilePathSize, 'a'), &a));
}

} // namespace
