/*
 * Converts identifiers between the 36-character text form and the four fields of Guid. parse reads
 * fixed-length runs of hex digits separated by dashes, and text writes the same layout back in
 * upper case with snprintf.
 */
#include "platform/xfile/guid.h"

#include <cstdio>

namespace plat::xfile {

namespace {

    // Gives the value of one hex digit in either case, or -1 for any other character.
    int hex_digit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Reads count hex digits from text at pos into value.
    bool hex_run(std::string_view text, size_t& pos, size_t count, uint64_t& value)
    {
        value = 0;
        // The length is checked before any character is read, so a short text fails instead of
        // indexing past its end. On failure pos is left unmoved, though value may hold a partial
        // result.
        if (pos + count > text.size())
            return false;
        for (size_t i = 0; i < count; ++i) {
            int d = hex_digit(text[pos + i]);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<uint64_t>(d);
        }
        pos += count;
        return true;
    }

} // namespace

std::optional<Guid> Guid::parse(std::string_view text)
{
    // Brackets are stripped only when both ends form a matching pair; "<...}" stays 38 long and is
    // refused by the next check.
    if (text.size() == 38
        && ((text.front() == '<' && text.back() == '>') || (text.front() == '{' && text.back() == '}')))
        text = text.substr(1, 36);
    if (text.size() != 36)
        return std::nullopt;
    Guid id;
    size_t pos = 0;
    uint64_t v = 0;
    // pos advances even when the character is not a dash, but that case ends the parse, so the
    // moved position is never used.
    auto dash = [&] { return pos < text.size() && text[pos++] == '-'; };
    if (!hex_run(text, pos, 8, v))
        return std::nullopt;
    id.data1 = static_cast<uint32_t>(v);
    if (!dash() || !hex_run(text, pos, 4, v))
        return std::nullopt;
    id.data2 = static_cast<uint16_t>(v);
    if (!dash() || !hex_run(text, pos, 4, v))
        return std::nullopt;
    id.data3 = static_cast<uint16_t>(v);
    if (!dash())
        return std::nullopt;
    // The last group is 2 bytes, a dash, then 6 bytes; the dash is checked before byte 2, so
    // "AB39-0020AF71E433" fills data4[0] through data4[7].
    for (size_t i = 0; i < 8; ++i) {
        if (i == 2 && !dash())
            return std::nullopt;
        if (!hex_run(text, pos, 2, v))
            return std::nullopt;
        id.data4[i] = static_cast<uint8_t>(v);
    }
    return id;
}

std::string Guid::text() const
{
    // 36 characters plus the terminator fit in 40.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1, data2, data3,
        data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buffer;
}

} // namespace plat::xfile
