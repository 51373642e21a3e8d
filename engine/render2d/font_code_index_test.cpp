#include "engine/render2d/font_code_index.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(FontCodeIndex, MapsEachRangeToItsSlots)
{
    struct Case {
        uint16_t code;
        uint16_t slot;
    };
    const Case cases[] = {
        { 0x00, 0x0000 },
        { 0x41, 0x0041 }, // ASCII
        { 0xB1, 0x00B1 }, // half-width katakana
        { 0xDF, 0x00DF },
        { 0xFF, 0x00FF },
        { 0x8140, 0x00FF }, // the full-width space shares its slot with the byte 0xFF
        { 0x82A0, 0x025F },
        { 0x889F, 0x085E }, // first level-1 kanji
        { 0x9872, 0x1831 }, // last level-1 kanji
        { 0x989F, 0x185E }, // first level-2 kanji
        { 0x9FFC, 0x1FBB },
        { 0xE040, 0x1FBE }, // lead byte 0xE0 follows 0x9F
        { 0xEAA4, 0x2A22 }, // last level-2 kanji
        { 0xEEFC, 0x2E7A },
        { 0xFA40, 0x301D }, // lead byte 0xFA follows 0xEE
        { 0xFC4B, 0x3228 }, // last character of the table
        { 0xFC4F, 0x322C }, // one past the table: lookups refuse it
        { 0x8000, kFontNoGlyph },
        { 0x8040, kFontNoGlyph },
        { 0xA040, kFontNoGlyph }, // no lead byte between 0xA0 and 0xDF: 0xA040-0xC081 is no code
        { 0xC081, kFontNoGlyph },
        { 0xFC50, kFontNoGlyph },
        { 0xFD40, kFontNoGlyph },
        { 0xFFFF, kFontNoGlyph },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeToIndex(c.code), c.slot) << std::hex << c.code;
}

// Every code of the intended ranges (lead bytes 0x81-0x9F, 0xE0-0xEE, 0xFA-0xFC with trail
// bytes 0x40-0xFC, up to 0xFC4B) gets its own slot inside the table, and no two share one. Single bytes
// are left out: the byte 0xFF and the full-width space collide by design, and 0xFF is no
// character.
TEST(FontCodeIndex, ValidDoubleByteCodesGetDistinctSlotsInsideTheTable)
{
    std::vector<uint16_t> owner(kFontIndexSize, 0);
    for (uint16_t code = 0; code <= 0xFE; ++code)
        owner[CodeToIndex(code)] = code == 0 ? 0xFFFF : code;
    auto visit_lead = [&](unsigned lead, unsigned last_trail = 0xFC) {
        for (unsigned trail = 0x40; trail <= last_trail; ++trail) {
            if (trail == 0x7F)
                continue;
            uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
            uint16_t slot = CodeToIndex(code);
            ASSERT_LT(slot, kFontIndexSize) << std::hex << code;
            ASSERT_EQ(owner[slot], 0) << std::hex << code << " collides with " << owner[slot];
            owner[slot] = code;
        }
    };
    for (unsigned lead = 0x81; lead <= 0x9F; ++lead)
        visit_lead(lead);
    for (unsigned lead = 0xE0; lead <= 0xEE; ++lead)
        visit_lead(lead);
    visit_lead(0xFA);
    visit_lead(0xFB);
    visit_lead(0xFC, 0x4B); // the code page ends at 0xFC4B
}

} // namespace
