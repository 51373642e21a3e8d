/*
 * Checks the Shift-JIS lead byte ranges and reading one character from a terminated string and
 * from a view. It also walks a mixed text to its end.
 */
#include "engine/core/sjis_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each range end is tested along with its neighbours: 0x80 and 0xA0 around 0x81-0x9F, 0xDF and
// 0xFF around 0xE0-0xFE.
TEST(SjisText, LeadByteRanges)
{
    const struct {
        uint8_t byte;
        bool lead;
    } cases[] = { { 0x00, false }, { 0x5C, false }, { 0x80, false }, { 0x81, true }, { 0x9F, true }, { 0xA0, false },
        { 0xB1, false }, { 0xDF, false }, { 0xE0, true }, { 0xFE, true }, { 0xFF, false } };
    for (const auto& c : cases)
        EXPECT_EQ(IsSjisLeadByte(c.byte), c.lead) << static_cast<int>(c.byte);
}

TEST(SjisText, ReadsOneCharacter)
{
    const struct {
        std::string bytes;
        uint16_t code;
        uint32_t length;
    } cases[] = {
        { "\x82\xA0", 0x82A0, 2 }, { "\x95\x5C", 0x955C, 2 }, // the trail byte is a backslash
        { "\xB1", 0x00B1, 1 }, // half-width katakana
        { "\xFF", 0x00FF, 1 }, { "A", 0x0041, 1 }, { "", 0x0000, 1 }, // the terminator itself
        { "\x82", 0x0082, 1 }, // a lead byte before the terminator stands alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Preset to 0xFFFF, so a call that writes nothing is caught.
        uint16_t code = 0xFFFF;
        // For "" the terminator itself is read as a one-byte character: code 0, length 1.
        EXPECT_EQ(GetSjisCode(c.bytes.c_str(), &code), c.length);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(GetSjisCharCode(c.bytes.c_str()), c.code);
        // A null code pointer still gives the length.
        EXPECT_EQ(GetSjisCode(c.bytes.c_str(), nullptr), c.length);
    }
}

TEST(SjisText, BoundedReadStopsAtTheEndOfTheView)
{
    uint16_t code = 0xFFFF;
    const std::string text = "\x82\xA0";
    // A one-byte view ending on lead 0x82 gives that byte alone as the character.
    EXPECT_EQ(GetSjisCode(std::string_view(text).substr(0, 1), &code), 1u);
    EXPECT_EQ(code, 0x0082);
    EXPECT_EQ(GetSjisCode(std::string_view(text), &code), 2u);
    EXPECT_EQ(code, 0x82A0);
    // An empty view is the one case that returns 0, and it writes code 0.
    EXPECT_EQ(GetSjisCode(std::string_view(), &code), 0u);
    EXPECT_EQ(code, 0);
}

TEST(SjisText, WalkingAMixedText)
{
    // "表" (0x95 0x5C), "a", half-width "ｱ" (0xB1), "あ" (0x82 0xA0), then a lone lead byte at the end.
    const char text[] = "\x95\x5C"
                        "a\xB1\x82\xA0\x88";
    std::vector<uint16_t> codes;
    // The loop stops at the terminator, so the trailing lone 0x88 must be read as one byte and
    // never step past it.
    for (const char* p = text; *p;) {
        uint16_t code = 0;
        p += GetSjisCode(p, &code);
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<uint16_t> { 0x955C, 'a', 0xB1, 0x82A0, 0x88 }));
}

} // namespace
