#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Builds LAG image archives (the format is described in engine/render2d/lag_format.h). The engine
// only reads them; tests and the fuzz corpus make theirs with this.
namespace lag {

struct Entry {
    std::string name; // up to 16 bytes; a 16-byte name is stored without a terminator
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 1; // 0-7; with bit 2 set the texels are LZSS-compressed here
    std::vector<uint8_t> texels; // raw texels of the layout (format & 3)
    // When set, stored as the entry's data as given (no compression), for damaged archives.
    bool verbatim = false;
    // When not zero, written as dataSize instead of the data's true size.
    uint32_t claimedSize = 0;
};

std::vector<uint8_t> Build(std::span<const Entry> entries);

// An entry of format 1 (bytes blue, green, red, alpha) from ARGB pixels, top row first.
Entry FromArgb(
    const std::string& name, uint32_t width, uint32_t height, std::span<const uint32_t> argb, bool compressed = false);

// Writes the archive; false when the file cannot be written.
bool WriteFile(const std::string& path, std::span<const Entry> entries);

} // namespace lag
