// The engine's own WAV path walks the chunks of effect files from the game's folders and archives:
// whatever the sizes say, every span it hands on lies inside the file and holds whole PCM data.

#include "engine/core/zoro_sound.h"
#include "fuzz/fuzz_entry.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::span<const uint8_t> file(data, size);
    ZoroSoundWav wav;
    std::string error;
    if (!ZoroSound_ParseWav(file, wav, error))
        return 0;
    const uint8_t* end = data + size;
    if (wav.formatTag != 1 || wav.samples.data() < data || wav.samples.data() + wav.samples.size() > end)
        std::abort();
    volatile uint8_t sum = 0;
    for (const uint8_t byte : wav.samples)
        sum = static_cast<uint8_t>(sum + byte);
    return 0;
}
