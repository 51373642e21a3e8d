// Music and voices come from files a player can replace. Whatever the bytes, the Ogg Vorbis glue
// opens them or says why, and a stream it opens decodes and seeks within its buffers, giving
// samples the mixer can take.

#include "fuzz/decoder_exercise.h"
#include "fuzz/fuzz_entry.h"
#include "platform/audio/decoder.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace plat::audio;
    std::string error;
    auto decoder = open_vorbis_decoder(std::make_unique<MemoryReader>(std::span<const uint8_t>(data, size)), error);
    return ExerciseDecoder(decoder, error, size, 1024, true);
}
