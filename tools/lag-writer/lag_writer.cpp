#include "tools/lag-writer/lag_writer.h"

#include "engine/core/lzss_encoder.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace lag {
namespace {

    void Put32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

} // namespace

std::vector<uint8_t> Build(std::span<const Entry> entries)
{
    std::vector<uint8_t> out { 'L', 'A', 'G', 0, 0, 0, 0, 0 };
    for (const Entry& entry : entries) {
        std::vector<uint8_t> data = entry.texels;
        if (!entry.verbatim && entry.format >= 4 && entry.format <= 7)
            data = LzssEncodeStream(entry.texels);
        uint8_t name[16] {};
        std::memcpy(name, entry.name.data(), std::min<size_t>(entry.name.size(), sizeof name));
        out.insert(out.end(), name, name + sizeof name);
        Put32(out, entry.width);
        Put32(out, entry.height);
        Put32(out, entry.format);
        Put32(out, entry.claimedSize ? entry.claimedSize : static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

Entry FromArgb(
    const std::string& name, uint32_t width, uint32_t height, std::span<const uint32_t> argb, bool compressed)
{
    Entry entry { name, width, height, compressed ? 5u : 1u, {}, false, 0 };
    entry.texels.reserve(argb.size() * 4);
    for (const uint32_t pixel : argb)
        for (int k = 0; k < 4; ++k)
            entry.texels.push_back(static_cast<uint8_t>(pixel >> (8 * k)));
    return entry;
}

bool WriteFile(const std::string& path, std::span<const Entry> entries)
{
    const std::vector<uint8_t> bytes = Build(entries);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace lag
