#include "engine/core/sjis_text.h"

bool IsSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE); }

uint32_t GetSjisCode(std::string_view text, uint16_t* code)
{
    if (text.empty()) {
        if (code)
            *code = 0;
        return 0;
    }
    const auto lead = static_cast<uint8_t>(text[0]);
    if (IsSjisLeadByte(lead) && text.size() >= 2 && text[1] != '\0') {
        if (code)
            *code = static_cast<uint16_t>((lead << 8) | static_cast<uint8_t>(text[1]));
        return 2;
    }
    if (code)
        *code = lead;
    return 1;
}

uint32_t GetSjisCode(const char* p, uint16_t* code)
{
    // Only the lead byte decides whether the next byte is read, so at most two bytes are touched
    // and never the one after a terminator.
    const std::size_t available = IsSjisLeadByte(static_cast<uint8_t>(p[0])) ? 2 : 1;
    return GetSjisCode(std::string_view(p, available), code);
}

uint16_t GetSjisCharCode(const char* p)
{
    uint16_t code = 0;
    GetSjisCode(p, &code);
    return code;
}
