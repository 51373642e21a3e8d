#include "platform/sjis/sjis.h"

#include <gtest/gtest.h>

using plat::sjis::from_utf8;
using plat::sjis::to_utf8;

namespace {
// Narrow literals are CP932 in this build, so the UTF-8 side is spelled in bytes.
const std::string kQuitCp932 = "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";
const std::string kQuitUtf8 = "\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F";
} // namespace

TEST(Sjis, QuestionRoundTrip)
{
    // The compiler turns the literal into the same CP932 bytes the data files hold.
    EXPECT_EQ(std::string("終了しますか？"), kQuitCp932);
    EXPECT_EQ(to_utf8(kQuitCp932), kQuitUtf8);
    EXPECT_EQ(from_utf8(kQuitUtf8), kQuitCp932);
    EXPECT_EQ(from_utf8(to_utf8(kQuitCp932)), kQuitCp932);
}

TEST(Sjis, TrailByte5CAndAsciiStayIntact)
{
    // 表 is 0x95 0x5C: the trail byte is a backslash in ASCII and must not split the character.
    EXPECT_EQ(to_utf8("\x95\x5C"), "\xE8\xA1\xA8");
    EXPECT_EQ(from_utf8("\xE8\xA1\xA8"), "\x95\x5C");
    EXPECT_EQ(to_utf8("a\\b/c~"), "a\\b/c~");
    EXPECT_EQ(to_utf8(""), "");
    // Half-width katakana are single bytes in CP932.
    EXPECT_EQ(to_utf8("\xB1"), "\xEF\xBD\xB1");
}

TEST(Sjis, BadInputIsReplacedNotFatal)
{
    const std::string replacement = "\xEF\xBF\xBD";
    // A lead byte cut off by the end of the string.
    EXPECT_EQ(to_utf8("ab\x82"), "ab" + replacement);
    // A lead byte followed by a byte that can't be a trail byte.
    EXPECT_EQ(to_utf8(std::string("\x82\x01z", 3)), replacement + "\x01z");
    // Broken UTF-8 and a character CP932 lacks (an emoji) each give one '?'.
    EXPECT_EQ(from_utf8("x\xC3"), "x?");
    EXPECT_EQ(from_utf8("\xF0\x9F\x98\x80!"), "?!");
    EXPECT_EQ(from_utf8("\xFF" + kQuitUtf8), "?" + kQuitCp932);
}
