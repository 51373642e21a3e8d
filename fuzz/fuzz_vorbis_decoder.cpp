// Music and voices come from files a player can replace. Whatever the bytes, the Ogg Vorbis glue
// opens them or says why, and a stream it opens decodes and seeks within its buffers, giving
// samples the mixer can take.

#include "fuzz/fuzz_entry.h"
#include "platform/audio/decoder.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace plat::audio;
    std::string error;
    auto decoder = open_vorbis_decoder(std::make_unique<MemoryReader>(std::span<const uint8_t>(data, size)), error);
    if (!decoder) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (decoder->channels() < 1 || decoder->channels() > 2 || decoder->rate() == 0)
        std::abort();
    std::array<float, 2 * 1024> pcm {};
    // Bounded: a tiny file may describe hours of audio.
    for (int pass = 0; pass < 2; ++pass) {
        for (int block = 0; block < 64; ++block) {
            const size_t frames = decoder->read(pcm.data(), 1024);
            if (frames > 1024)
                std::abort();
            for (size_t i = 0; i < frames * decoder->channels(); ++i)
                if (!(pcm[i] >= -1.0f && pcm[i] <= 1.0f))
                    std::abort();
            if (frames == 0)
                break;
        }
        decoder->seek(size % 4096);
    }
    return 0;
}
