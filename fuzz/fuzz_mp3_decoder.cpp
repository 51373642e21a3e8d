// Music may be MP3 from a file a player can replace. Whatever the bytes, the MP3 glue opens them
// or says why, and a stream it opens decodes and seeks within its buffers.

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
    auto decoder = open_mp3_decoder(std::make_unique<MemoryReader>(std::span<const uint8_t>(data, size)), error);
    return ExerciseDecoder(decoder, error, size, 1152, false);
}
