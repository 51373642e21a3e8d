// Map part files come with the game's data and are written by the map editor: any bytes must
// give a usable part image, sane picture sides and a count inside the table, and a whole file
// must write back exactly as it was read.

#include "fuzz/fuzz_entry.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/stage/map_parts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    MapPartImage image;
    const bool whole = ParseMapParts(bytes, image);
    if (whole != (size == kMapPartFileSize))
        std::abort();
    if (whole) {
        const auto back = SerializeMapParts(image);
        if (!std::equal(back.begin(), back.end(), bytes.begin()))
            std::abort();
    }
    for (const float side : { image.width, image.height }) {
        const int32_t pixels = MapSidePixels(side);
        if (pixels < 0 || pixels > 16384)
            std::abort();
    }
    const int32_t count = UsedMapPartCount(image);
    if (count < 0 || count > static_cast<int32_t>(kMapPartEntries))
        std::abort();
    SpawnQueue = {};
    for (int32_t i = 0; i < count; ++i) {
        const MapPart& part = image.parts[static_cast<size_t>(i)];
        int32_t x = 0, y = 0, z = 0;
        if (MapCoordinate(part.x, x) && MapCoordinate(part.y, y) && MapCoordinate(part.z, z))
            QueueSpawn(part.type, part.x, part.y, part.z);
    }
    return 0;
}
