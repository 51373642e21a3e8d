// PNG files come from the game's folders and archives: the reader must stay inside the bytes it
// is given, and what it accepts must be a whole picture of the size it reports.

#include "fuzz/fuzz_entry.h"
#include "platform/gfx/image_decode.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace plat::gfx::image;
    const std::span<const uint8_t> file(data, size);
    Decoded header;
    const bool known = decode_png(file, header, true);
    // The whole-file check reads every chunk and inflates the pixels: it too must stay inside the
    // bytes, and a file it vouches for must decode, as pictures it passes are decoded only later
    // and a picture refused then has lost its chance to be replaced by another file. It may refuse
    // what decodes (that is only read at once), never vouch for what does not.
    const bool whole = png_whole(file);
    Decoded full;
    if (!decode_png(file, full, false)) {
        if (whole)
            std::abort();
        return 0;
    }
    if (!known || full.width != header.width || full.height != header.height
        || full.pixels.size() != std::size_t(full.width) * full.height || !acceptable_size(full.width, full.height))
        std::abort();
    return 0;
}
