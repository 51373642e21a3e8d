/*
 * Turns file names into one canonical spelling and hashes them with a CRC-32 whose 256-entry table
 * is built at compile time, so archive lookups match any spelling of a path.
 */
#include "engine/core/file_name.h"

#include "engine/core/sjis_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

} // namespace

bool NormalizeFileName(std::span<char, kFilePathSize> out, std::string_view name)
{
    std::fill(out.begin(), out.end(), '\0');
    name = name.substr(0, name.find('\0'));
    // The terminator needs a byte, so 259 characters fit and 260 fail; out is already zeroed
    // either way.
    if (name.size() >= out.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A lead byte with no byte after it falls through and is copied alone.
        if (IsSjisLeadByte(static_cast<uint8_t>(c)) && i + 1 < name.size()) {
            out[i] = c;
            out[i + 1] = name[i + 1];
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == '/') {
            out[i] = '\\';
        } else {
            out[i] = c;
        }
    }
    return true;
}

uint32_t FileCrc32(const void* bytes, std::size_t length)
{
    if (length == 0)
        return 0;
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool FileNameCrc(std::string_view name, uint32_t* crc)
{
    std::array<char, kFilePathSize> normalised {};
    if (!NormalizeFileName(normalised, name))
        return false;
    *crc = FileCrc32(normalised.data(), std::strlen(normalised.data()));
    return true;
}
