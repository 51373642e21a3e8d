#include "game/framework/option_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "platform/os/file_replace.h"

namespace {

constexpr size_t kFieldCount = kOptionFileSize / 4;

std::array<int32_t*, kFieldCount> Fields(OptinoData& d)
{
    return { &d.musicVolume, &d.seVolume, &d.third, &d.autoFire, &d.invincible, &d.drawHitBoxes, &d.mapEdit,
        &d.slowPlay };
}

// Highest value each field may hold; the lowest is 0. The third value is never read, so it is
// carried as it came.
constexpr std::array<int32_t, kFieldCount> kFieldMax = { kOptionMaxVolume, kOptionMaxVolume, -1, 1, 1, 1, 1, 1 };

} // namespace

bool ParseOptionFile(std::span<const unsigned char> bytes, OptinoData& data)
{
    bool clean = true;
    if (bytes.size() < kOptionFileSize) {
        LogPrintRed("　エラー : %s が %u バイトしかありません", kOptionFileName, static_cast<unsigned>(bytes.size()));
        LogNewLine();
        clean = false;
    }
    const auto fields = Fields(data);
    const size_t whole = std::min(bytes.size(), kOptionFileSize) / 4;
    for (size_t i = 0; i < whole; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
        int32_t value = static_cast<int32_t>(v);
        if (kFieldMax[i] >= 0 && (value < 0 || value > kFieldMax[i])) {
            const int32_t clamped = std::clamp(value, 0, kFieldMax[i]);
            LogPrintRed("　エラー : %s の値 %d を %d にしました ( 位置 %u )", kOptionFileName, value, clamped,
                static_cast<unsigned>(i * 4));
            LogNewLine();
            value = clamped;
            clean = false;
        }
        *fields[i] = value;
    }
    return clean;
}

std::array<unsigned char, kOptionFileSize> SerializeOptionFile(const OptinoData& data)
{
    OptinoData copy = data;
    std::array<unsigned char, kOptionFileSize> bytes {};
    size_t at = 0;
    for (const int32_t* field : Fields(copy))
        for (int b = 0; b < 4; ++b)
            bytes[at++] = static_cast<unsigned char>(static_cast<uint32_t>(*field) >> (8 * b));
    return bytes;
}

bool ReadOptionFileAt(OptinoData& data, const std::string& path)
{
    // The record is the file's first 32 bytes, however long the file: whatever follows is not
    // ours, and refusing it would lose the player's settings when the defaults are written at exit.
    std::string bytes;
    if (FileReadHead(path.c_str(), kOptionFileSize, bytes).end != FileWholeEnd::Read)
        return false;
    return ParseOptionFile(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), data);
}

bool WriteOptionFileAt(const OptinoData& data, const std::string& path)
{
    return static_cast<bool>(plat::os::replace_file_whole(path, SerializeOptionFile(data)));
}
