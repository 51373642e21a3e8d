/*
 * Turns a top-row-first ARGB pixel buffer into the bytes of a PNG or a 24-bit BMP file in memory.
 * The PNG path unpacks each row into RGB or RGBA bytes and streams all rows through one zlib
 * deflate stream. It then wraps the result in IHDR, IDAT and IEND chunks, each framed with its
 * length and CRC. The BMP path writes a fixed 54-byte header and fills padded rows bottom-up. Both
 * first require the pixel count to equal width times height and throw invalid_argument otherwise.
 */
#include "tools/sample-resources/image_encoders.h"

#include "platform/os/le_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace samples {
namespace {

    // Writes the most significant byte first, the order PNG uses for its integer fields.
    void put_be32(std::vector<uint8_t>& out, uint32_t v)
    {
        out.push_back(static_cast<uint8_t>(v >> 24));
        out.push_back(static_cast<uint8_t>(v >> 16));
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }

    // The length covers the data only, while the CRC covers type plus data but not the length,
    // which is why start is taken after the length is written. An empty span gives a 12-byte
    // chunk, as IEND uses.
    void put_chunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data)
    {
        put_be32(out, static_cast<uint32_t>(data.size()));
        size_t start = out.size();
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), data.begin(), data.end());
        // crc32 with a null buffer returns the starting CRC value, to which the chunk bytes are
        // then added.
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
        put_be32(out, static_cast<uint32_t>(crc));
    }

} // namespace

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, std::span<const uint32_t> argb)
{
    // The product is taken in size_t, and a zero width or height with an empty span passes.
    if (argb.size() != size_t(width) * height)
        throw std::invalid_argument("EncodePng: pixel count does not match the size");
    // Alpha is the top byte, and a single pixel below 0xFF switches the whole image to four
    // channels. An empty buffer counts as opaque.
    bool opaque = std::all_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    uint32_t channels = opaque ? 3 : 4;

    // Rows are deflated one at a time, so no copy of the whole picture is made. Every row uses
    // filter 0 (none) and the fastest level: flat placeholder colours compress well as is.
    z_stream z {};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("EncodePng: deflate failed");
    std::vector<uint8_t> packed;
    // One filter byte plus the pixel bytes, so width 10 in RGBA gives 41 bytes.
    std::vector<uint8_t> row(size_t(width) * channels + 1);
    std::array<uint8_t, 65536> chunk;
    // Runs height + 1 times: the extra pass feeds no input and calls deflate with Z_FINISH to
    // flush what is still buffered and close the stream.
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) {
            uint8_t* out = row.data();
            *out++ = 0;
            const uint32_t* in = argb.data() + size_t(y) * width;
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t p = in[x];
                out[0] = static_cast<uint8_t>(p >> 16);
                out[1] = static_cast<uint8_t>(p >> 8);
                out[2] = static_cast<uint8_t>(p);
                if (!opaque)
                    out[3] = static_cast<uint8_t>(p >> 24);
                out += channels;
            }
        }
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status = Z_OK;
        // A full output buffer means deflate may hold more, so the loop repeats. On the final pass
        // it also repeats until deflate reports the stream's end.
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            // Keeps only the bytes deflate wrote: the buffer size minus what is still free.
            packed.insert(packed.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    // Releases zlib's state; every compressed byte is already in packed.
    deflateEnd(&z);

    std::vector<uint8_t> out = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    ihdr.push_back(8); // bits per channel
    ihdr.push_back(opaque ? 2 : 6); // colour type: RGB or RGBA
    ihdr.push_back(0); // deflate
    ihdr.push_back(0); // adaptive filtering
    ihdr.push_back(0); // no interlace
    put_chunk(out, "IHDR", ihdr);
    // All compressed data goes into a single IDAT chunk, whatever its size.
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> EncodeBmp(uint32_t width, uint32_t height, std::span<const uint32_t> argb)
{
    if (argb.size() != size_t(width) * height)
        throw std::invalid_argument("EncodeBmp: pixel count does not match the size");
    // Rows are padded to a multiple of 4 bytes, so width 5 gives 15 bytes rounded up to 16.
    uint32_t stride = (width * 3 + 3) & ~3u;
    uint32_t image_size = stride * height;
    std::vector<uint8_t> out;
    // 54 is the 14-byte file header plus the 40-byte info header.
    out.reserve(54 + image_size);
    out.push_back('B');
    out.push_back('M');
    plat::le::append_u32(out, 54 + image_size);
    // Two reserved 16-bit fields, both zero.
    plat::le::append_u32(out, 0);
    plat::le::append_u32(out, 54); // pixel data offset
    plat::le::append_u32(out, 40); // BITMAPINFOHEADER
    plat::le::append_u32(out, width);
    plat::le::append_u32(out, height); // positive: bottom-up
    plat::le::append_u16(out, 1); // planes
    plat::le::append_u16(out, 24); // bits per pixel
    plat::le::append_u32(out, 0); // BI_RGB
    plat::le::append_u32(out, image_size);
    plat::le::append_u32(out, 2835); // 72 dpi
    plat::le::append_u32(out, 2835);
    plat::le::append_u32(out, 0);
    plat::le::append_u32(out, 0);
    // Zero-filling here also sets every row's padding bytes.
    out.resize(54 + size_t(image_size), 0);
    for (uint32_t row = 0; row < height; ++row) {
        // Output row 0 is the picture's bottom, so with height 3 the output rows 0, 1 and 2 read
        // source rows 2, 1 and 0.
        const uint32_t* in = argb.data() + size_t(height - 1 - row) * width;
        uint8_t* dst = out.data() + 54 + size_t(stride) * row;
        for (uint32_t x = 0; x < width; ++x) {
            // BMP stores blue, green, red; the alpha byte is never read.
            dst[0] = static_cast<uint8_t>(in[x]);
            dst[1] = static_cast<uint8_t>(in[x] >> 8);
            dst[2] = static_cast<uint8_t>(in[x] >> 16);
            dst += 3;
        }
    }
    return out;
}

} // namespace samples
