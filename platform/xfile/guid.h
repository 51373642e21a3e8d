#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Template and object identifiers of .x files: the usual 128-bit identifier, written
// "3D82AB46-62DA-11CF-AB39-0020AF71E433" in text and as DWORD, WORD, WORD, 8 bytes in binary.
namespace plat::xfile {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4 {};

    bool operator==(const Guid&) const = default;

    // Accepts the 36-character form, letters in either case, optionally inside <> or {}.
    static std::optional<Guid> parse(std::string_view text);
    // Upper-case 36-character form without brackets.
    std::string text() const;
};

} // namespace plat::xfile
