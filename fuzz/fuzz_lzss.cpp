// LZSS blocks and headerless streams come from files and archives: the decoders must stay inside
// their input and output whatever the bytes, and the encoder's output must decode to its input.

#include "engine/core/lzss.h"
#include "engine/core/lzss_encoder.h"
#include "fuzz/fuzz_entry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Larger claimed sizes are legal but only cost memory here.
constexpr int32_t kMaxOutput = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // A whole block, as the file system hands it over, into an output of exactly its size and
    // into one a byte short.
    const int32_t decoded = LzssGetSize(data, size);
    if (decoded > 0 && decoded <= kMaxOutput) {
        std::vector<uint8_t> out(static_cast<std::size_t>(decoded));
        LzssDecode(data, size, out.data(), out.size());
        if (LzssDecode(data, size, out.data(), out.size() - 1))
            std::abort();
    }

    // A headerless stream whose output size is taken from the first two bytes.
    if (size >= 2) {
        const std::size_t outSize = data[0] | (data[1] << 8);
        std::vector<uint8_t> out(outSize);
        LzssDecodeStream(data + 2, size - 2, out.data(), out.size());
    }

    // The encoder round trip.
    if (size > 0) {
        const std::vector<uint8_t> block = LzssEncodeBlock({ data, size });
        std::vector<uint8_t> back(size);
        if (!LzssDecode(block.data(), block.size(), back.data(), back.size())
            || std::memcmp(back.data(), data, size) != 0)
            std::abort();
    }
    return 0;
}
