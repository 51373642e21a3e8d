// TGA files come from the game's folders and archives: the reader must stay inside the bytes it
// is given, and what it accepts must be a whole picture of the size it reports.

#include "fuzz/fuzz_entry.h"
#include "platform/gfx/image_decode.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace plat::gfx::image;
    const std::span<const uint8_t> file(data, size);
    Decoded header;
    const bool known = decode_tga(file, header, true);
    // A file found whole without decoding is left to be decoded later: it must then read.
    const bool whole = tga_uncompressed_whole(file);
    Decoded full;
    if (!decode_tga(file, full, false)) {
        if (whole)
            std::abort();
        return 0;
    }
    // Its run-length form, kept while it waits, must read as the same picture.
    const std::span<const uint8_t> packed_file = tga_runs_of(file);
    const std::vector<uint8_t> runs(packed_file.begin(), packed_file.end());
    Decoded packed;
    if (!runs.empty() && (!decode_tga(runs, packed, false) || packed.pixels != full.pixels))
        std::abort();
    if (!known || full.width != header.width || full.height != header.height
        || full.pixels.size() != std::size_t(full.width) * full.height || !acceptable_size(full.width, full.height))
        std::abort();
    return 0;
}
