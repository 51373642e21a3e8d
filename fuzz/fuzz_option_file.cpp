// "Save/OptinoData.bin" is a file a player can edit or damage: any bytes give a record whose
// volumes and switches are in range, and a file that loads cleanly writes back byte for byte.

#include "fuzz/fuzz_entry.h"
#include "game/framework/option_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

bool InRange(const OptinoData& data)
{
    const auto volume = [](int32_t v) { return v >= 0 && v <= kOptionMaxVolume; };
    const auto flag = [](int32_t v) { return v == 0 || v == 1; };
    return volume(data.musicVolume) && volume(data.seVolume) && flag(data.autoFire) && flag(data.invincible)
        && flag(data.drawHitBoxes) && flag(data.mapEdit) && flag(data.slowPlay);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    OptinoData record;
    const bool clean = ParseOptionFile(std::span<const unsigned char>(data, size), record);
    if (!InRange(record))
        std::abort();
    if (clean) {
        const auto bytes = SerializeOptionFile(record);
        if (size < bytes.size() || !std::equal(bytes.begin(), bytes.end(), data))
            std::abort();
    }
    return 0;
}
