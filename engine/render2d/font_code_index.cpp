#include "engine/render2d/font_code_index.h"

uint16_t CodeToIndex(uint16_t code)
{
    if (code <= 0x00FF)
        return code;
    // Unsigned 16-bit differences: a code below a range's base wraps to a large value and
    // fails that range's bound.
    auto in_range = [code](uint16_t base, uint16_t last, uint16_t& slot) {
        slot = static_cast<uint16_t>(code - base);
        return slot <= last;
    };
    uint16_t slot = 0;
    if (in_range(0x8041, 0x1FBE, slot)) // lead bytes 0x81-0x9F; 0x8140 lands on 0x00FF
        return slot;
    if (in_range(0xC082, 0x2E7D, slot)) // lead bytes 0xE0-0xEE; 0xE040 follows 0x9FFC
        return slot;
    if (in_range(0xCA23, 0x322C, slot)) // lead bytes 0xFA-0xFC; 0xFA40 follows 0xEEFC
        return slot;
    return kFontNoGlyph;
}
