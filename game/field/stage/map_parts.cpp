/*
 * Reads, parses, serialises and writes a field's fixed 8208-byte little-endian part file, and
 * clamps its header values for callers. ParseMapParts copies the input into a zero-filled buffer
 * of exactly the file size, so short or long input still yields a full image, and the length check
 * only decides the return value. SerializeMapParts writes the same offsets back, so a parsed image
 * round-trips with its reserved float and the entries past its count. LoadMapParts and
 * SaveMapParts join the two to the name that MapPartFileName builds.
 */
#include "game/field/stage/map_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "platform/os/file_replace.h"
#include "platform/os/le_bytes.h"
#include "platform/paths/paths.h"

// The shared global image. The functions here never touch it and work only on the image passed to
// them.
MapPartImage MapParts;

namespace {

// The editor never makes a picture wider than this; anything larger is a damaged file, and the
// camera arithmetic must stay far from overflow.
constexpr int32_t kLargestMapSide = 16384;

} // namespace

std::string MapPartFileName(int32_t stage, int32_t quest, int32_t field)
{
    // Built in two steps, as the editor and the loader have always named these files.
    char base[260];
    // Stage 1, quest 0, field 2 gives "resource\MAPDATA\stage01\field00_02". %02d pads to two
    // digits but never cuts, so larger numbers just lengthen the name.
    std::snprintf(base, sizeof base, "%sstage%02d\\field%02d_%02d", "resource\\MAPDATA\\", static_cast<int>(stage),
        static_cast<int>(quest), static_cast<int>(field));
    // The 8 spare bytes hold "P.pat" and its terminator even after a base that filled all 260
    // bytes, so the suffix is never cut.
    char name[sizeof base + 8];
    std::snprintf(name, sizeof name, "%sP.pat", base);
    return name;
}

bool ParseMapParts(std::span<const uint8_t> bytes, MapPartImage& image)
{
    // Reset first so nothing from an earlier image survives, including the parts past a short
    // input.
    image = MapPartImage {};
    std::array<uint8_t, kMapPartFileSize> whole {};
    // At most 8208 bytes are copied into a zeroed array, so every read below uses fixed offsets
    // without bounds checks. Extra bytes are ignored and missing ones read as zero. For example,
    // 38 bytes give the header, entry 0, and entry 1's type plus half of its x.
    std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
    const std::span<const uint8_t> in(whole);
    image.width = plat::le::get_f32(in, 0);
    image.reserved = plat::le::get_f32(in, 4);
    image.height = plat::le::get_f32(in, 8);
    image.count = plat::le::get_i32(in, 12);
    for (size_t i = 0; i < kMapPartEntries; ++i) {
        // Each entry is 16 bytes after the 16-byte header: entry 1 starts at 32 and entry 511 at
        // 8192, ending exactly at 8208.
        const size_t at = 16 + 16 * i;
        image.parts[i] = MapPart { plat::le::get_i32(in, at), plat::le::get_f32(in, at + 4),
            plat::le::get_f32(in, at + 8), plat::le::get_f32(in, at + 12) };
    }
    // Only the exact length counts as success; the image has already been filled either way.
    if (bytes.size() == kMapPartFileSize)
        return true;
    LogPrintRed("　エラー : マップパーツファイルが %u バイトです ( %u バイトのはず )",
        static_cast<unsigned>(bytes.size()), static_cast<unsigned>(kMapPartFileSize));
    LogNewLine();
    return false;
}

std::array<uint8_t, kMapPartFileSize> SerializeMapParts(const MapPartImage& image)
{
    std::array<uint8_t, kMapPartFileSize> bytes {};
    const std::span<uint8_t> out(bytes);
    plat::le::put_f32(out, 0, image.width);
    plat::le::put_f32(out, 4, image.reserved);
    plat::le::put_f32(out, 8, image.height);
    plat::le::put_i32(out, 12, image.count);
    for (size_t i = 0; i < kMapPartEntries; ++i) {
        const size_t at = 16 + 16 * i;
        const MapPart& part = image.parts[i];
        plat::le::put_i32(out, at, part.type);
        plat::le::put_f32(out, at + 4, part.x);
        plat::le::put_f32(out, at + 8, part.y);
        plat::le::put_f32(out, at + 12, part.z);
    }
    return bytes;
}

int32_t UsedMapPartCount(const MapPartImage& image)
{
    // A negative count gives 0 and anything over 512 gives 512, so loops over parts stay inside
    // the array.
    return std::clamp(image.count, 0, static_cast<int32_t>(kMapPartEntries));
}

int32_t MapSidePixels(float pixels)
{
    // NaN fails isfinite and is rejected before the compare; -0.0 passes and truncates to 0.
    if (!std::isfinite(pixels) || pixels < 0)
        return 0;
    // The clamp happens in float before the cast, so the conversion stays defined. Fractions
    // truncate: 1280.9 gives 1280 and 0.5 gives 0.
    return static_cast<int32_t>(std::min(pixels, static_cast<float>(kLargestMapSide)));
}

bool MapCoordinate(float value, int32_t& out)
{
    // On NaN or infinity, out is left as it was.
    if (!std::isfinite(value))
        return false;
    // 2147483520 is the largest float below 2^31, so the conversion stays defined.
    constexpr float kLimit = 2147483520.0f;
    // Clamp, then truncate towards zero: 12.9 gives 12, -12.9 gives -12, and 1e30 gives
    // 2147483520.
    out = static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
    return true;
}

bool LoadMapParts(MapPartImage& image, int32_t stage, int32_t quest, int32_t field)
{
    // Cleared before the read, so a missing file leaves an empty image.
    image = MapPartImage {};
    std::string bytes;
    // Any result other than FileWholeEnd::Read returns false with the image still zeroed.
    if (FileReadWhole(MapPartFileName(stage, quest, field).c_str(), kMapPartFileSize, bytes).end != FileWholeEnd::Read)
        return false;
    // A wrong length still fills the image as far as the bytes go, but the call returns false.
    return ParseMapParts(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), image);
}

bool SaveMapParts(const MapPartImage& image, int32_t stage, int32_t quest, int32_t field)
{
    // The save resolves the path, while the load passes the relative name straight to
    // FileReadWhole.
    const std::string path = plat::paths::resolve(MapPartFileName(stage, quest, field));
    const std::array<uint8_t, kMapPartFileSize> bytes = SerializeMapParts(image);
    // Success rests entirely on replace_file_whole. On failure the log names the resolved path.
    if (plat::os::replace_file_whole(path, bytes))
        return true;
    LogPrintRed("　エラー : %s を書き込めませんでした", path.c_str());
    LogNewLine();
    return false;
}
