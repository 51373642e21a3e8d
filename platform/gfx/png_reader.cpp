#include "platform/gfx/image_decode.h"

#include <png.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace plat::gfx::image {

namespace {

    uint32_t be32(std::span<const uint8_t> file, size_t at)
    {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
    }

    // Whether every chunk ahead of the pixels lies within the file. The reader allocates (and
    // clears) a chunk's stated length before it finds the bytes missing, and only warns when that
    // length passes its limit: a header claiming a gigabyte cost a tiny file seconds and that
    // much memory before its refusal.
    bool chunks_before_pixels_within(std::span<const uint8_t> file)
    {
        for (size_t at = 8; file.size() - at >= 8;) {
            const uint32_t length = be32(file, at);
            const uint8_t* type = file.data() + at + 4;
            if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
                return true; // the pixels are read as a stream, never held whole
            if (length > file.size() - at - 8 || file.size() - at - 8 - length < 4)
                return false;
            at += 12 + size_t(length);
        }
        return true; // a header cut short: the reader refuses it before allocating anything
    }

} // namespace

bool decode_png(std::span<const uint8_t> file, Decoded& out, bool header_only)
{
    if (file.size() < 8 || !chunks_before_pixels_within(file))
        return false;
    png_image img {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, file.data(), file.size()))
        return false;
    out.width = img.width;
    out.height = img.height;
    out.alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    out.file_format = ImageFileFormat::Png;
    if (!acceptable_size(img.width, img.height)) {
        png_image_free(&img);
        return false;
    }
    if (header_only) {
        png_image_free(&img);
        return true;
    }
    // BGRA bytes are ARGB words on a little-endian machine.
    img.format = PNG_FORMAT_BGRA;
    out.pixels.assign(size_t(img.width) * img.height, 0);
    if (!png_image_finish_read(&img, nullptr, out.pixels.data(), int32_t(img.width * 4), nullptr)) {
        png_image_free(&img);
        out.pixels.clear();
        return false;
    }
    return true;
}

namespace {

    // The bytes of one row before filtering, its filter byte aside; 0 for a header no reader takes:
    // grey comes in 1, 2, 4, 8 or 16 bits, a palette index in up to 8, every other kind in 8 or 16.
    size_t row_bytes(uint32_t width, uint8_t depth, uint8_t colour)
    {
        static constexpr uint8_t kChannels[7] = { 1, 0, 3, 1, 2, 0, 4 };
        if (colour >= sizeof kChannels || kChannels[colour] == 0)
            return 0;
        const bool depth_known = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        const bool depth_fits = colour == 0 || (colour == 3 ? depth <= 8 : depth >= 8);
        if (!depth_known || !depth_fits)
            return 0;
        return (size_t(width) * kChannels[colour] * depth + 7) / 8;
    }

    // A chunk the reader must understand to read the picture (its name's first letter a capital)
    // that is none of the four it knows: it refuses the file.
    bool unknown_critical(const uint8_t* type)
    {
        if (type[0] & 0x20)
            return false;
        for (const char* known : { "IHDR", "PLTE", "IDAT", "IEND" })
            if (std::memcmp(type, known, 4) == 0)
                return false;
        return true;
    }

    bool letters(const uint8_t* type)
    {
        return std::all_of(type, type + 4, [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    }

    // The zlib sum of the inflated bytes (the check value at the stream's end), kept here rather
    // than by zlib: its own loop takes a byte at a time and was as dear as the inflating itself.
    // Here sixteen lanes run side by side over a block: each keeps the sum of its bytes and the
    // running total of that sum, from which the block's weighted sum follows (a byte i places
    // before the block's end weighs i + 1).
    class PixelSum {
    public:
        void add(std::span<const uint8_t> bytes)
        {
            size_t at = 0;
            while (bytes.size() - at >= kLanes) {
                const size_t n = std::min(kBlock, (bytes.size() - at) / kLanes * kLanes);
                std::array<uint32_t, kLanes> lane {}, running {};
                add_lanes(bytes.subspan(at, n), lane, running);
                uint64_t plain = 0, weighted = 0;
                for (size_t k = 0; k < kLanes; ++k) {
                    plain += lane[k];
                    weighted += kLanes * uint64_t(running[k]) - k * uint64_t(lane[k]);
                }
                high_ = uint32_t((high_ + uint64_t(n) * low_ + weighted) % kBase);
                low_ = uint32_t((low_ + plain) % kBase);
                at += n;
            }
            for (; at < bytes.size(); ++at) {
                low_ = (low_ + bytes[at]) % kBase;
                high_ = (high_ + low_) % kBase;
            }
        }
        uint32_t value() const { return high_ << 16 | low_; }

    private:
        static constexpr uint32_t kBase = 65521;
        static constexpr size_t kLanes = 16;
        static constexpr size_t kBlock = 4096; // keeps every lane's running total far inside 32 bits

        using Lanes = std::array<uint32_t, kLanes>;
        // `bytes` holds whole groups of sixteen.
        static void add_lanes(std::span<const uint8_t> bytes, Lanes& lane, Lanes& running)
        {
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            __m128i l[4] = { zero, zero, zero, zero }, r[4] = { zero, zero, zero, zero };
            for (size_t group = 0; group < bytes.size(); group += kLanes) {
                const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + group));
                const __m128i low = _mm_unpacklo_epi8(octets, zero), high = _mm_unpackhi_epi8(octets, zero);
                l[0] = _mm_add_epi32(l[0], _mm_unpacklo_epi16(low, zero));
                l[1] = _mm_add_epi32(l[1], _mm_unpackhi_epi16(low, zero));
                l[2] = _mm_add_epi32(l[2], _mm_unpacklo_epi16(high, zero));
                l[3] = _mm_add_epi32(l[3], _mm_unpackhi_epi16(high, zero));
                for (int q = 0; q < 4; ++q)
                    r[q] = _mm_add_epi32(r[q], l[q]);
            }
            for (int q = 0; q < 4; ++q) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(lane.data() + 4 * q), l[q]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(running.data() + 4 * q), r[q]);
            }
#else
            for (size_t group = 0; group < bytes.size(); group += kLanes)
                for (size_t k = 0; k < kLanes; ++k) {
                    lane[k] += bytes[group + k];
                    running[k] += lane[k];
                }
#endif
        }

        uint32_t low_ = 1, high_ = 0;
    };

    // Inflates the pixel stream to its end through a small window, keeping nothing: true when it
    // ends where it should with the sum it carries, holds the rows the header calls for and every
    // row's filter is one a reader knows. This is all that can still fail once the chunks are whole.
    bool pixels_inflate(const std::vector<std::span<const uint8_t>>& stream, size_t row, uint32_t rows)
    {
        z_stream z {};
        if (inflateInit(&z) != Z_OK)
            return false;
        // zlib still reads the sum at the end of the stream, but leaves comparing it to us.
        if (inflateValidate(&z, 0) != Z_OK) {
            inflateEnd(&z);
            return false;
        }
        const uint64_t expected = uint64_t(row + 1) * rows;
        uint64_t at = 0; // position in the inflated rows
        std::array<uint8_t, 16384> window;
        PixelSum sum;
        std::array<uint8_t, 4> last_in {}; // the last four bytes read: the sum, once the stream ends
        int status = Z_OK;
        bool filters_known = true;
        for (size_t part = 0; part < stream.size() && status == Z_OK && filters_known; ++part) {
            z.next_in = const_cast<Bytef*>(stream[part].data());
            z.avail_in = uInt(stream[part].size());
            while (z.avail_in > 0 && status == Z_OK && filters_known) {
                const uint8_t* from = z.next_in;
                z.next_out = window.data();
                z.avail_out = uInt(window.size());
                status = inflate(&z, Z_NO_FLUSH);
                const size_t got = window.size() - z.avail_out;
                sum.add(std::span<const uint8_t>(window.data(), got));
                const size_t read = size_t(z.next_in - from);
                const size_t keep = std::min<size_t>(read, last_in.size());
                std::move(last_in.begin() + keep, last_in.end(), last_in.begin());
                std::copy(z.next_in - keep, z.next_in, last_in.end() - keep);
                // Each row starts with its filter byte, 0 to 4.
                for (uint64_t next = at % (row + 1) == 0 ? at : at + (row + 1) - at % (row + 1);
                     next < at + got && next < expected; next += row + 1)
                    filters_known = filters_known && window[size_t(next - at)] <= 4;
                at += got;
                if (status == Z_BUF_ERROR && got > 0)
                    status = Z_OK;
            }
        }
        inflateEnd(&z);
        const uint32_t carried = be32(last_in, 0);
        return status == Z_STREAM_END && filters_known && at == expected && carried == sum.value();
    }

} // namespace

bool png_whole(std::span<const uint8_t> file)
{
    static constexpr uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (file.size() < sizeof kSignature || std::memcmp(file.data(), kSignature, sizeof kSignature) != 0)
        return false;
    size_t at = sizeof kSignature;
    bool first = true;
    std::vector<std::span<const uint8_t>> pixels;
    bool pixels_ended = false; // a chunk of another kind has come after the image chunks
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colour = 0, interlace = 1;
    // Length, type, data, then the checksum of type and data.
    while (file.size() - at >= 12) {
        const uint32_t length = be32(file, at);
        if (length > file.size() - at - 12)
            return false;
        const uint8_t* type = file.data() + at + 4;
        const uint32_t checksum = uint32_t(crc32(0, type, uInt(length + 4)));
        if (checksum != be32(file, at + 8 + length) || !letters(type) || unknown_critical(type))
            return false;
        const bool header = std::memcmp(type, "IHDR", 4) == 0;
        if (first != header || (header && length != 13))
            return false;
        if (header) {
            width = be32(file, at + 8);
            height = be32(file, at + 12);
            depth = file[at + 16];
            colour = file[at + 17];
            // Deflate and the five row filters are the only methods a reader knows.
            if (file[at + 18] != 0 || file[at + 19] != 0)
                return false;
            interlace = file[at + 20];
        }
        first = false;
        // The reader takes the pixel stream from one run of image chunks: an image chunk after
        // another kind of chunk that followed the first run ends the picture for it.
        const bool image_chunk = std::memcmp(type, "IDAT", 4) == 0;
        if (image_chunk && pixels_ended)
            return false;
        if (image_chunk)
            pixels.push_back(file.subspan(at + 8, length));
        else if (!pixels.empty())
            pixels_ended = true;
        if (std::memcmp(type, "IEND", 4) == 0) {
            // Interlaced and palette pictures are rare enough to be decoded at once rather than
            // followed here (a palette picture also fails on a missing or short palette).
            const size_t row = row_bytes(width, depth, colour);
            return !pixels.empty() && interlace == 0 && colour != 3 && row != 0 && acceptable_size(width, height)
                && pixels_inflate(pixels, row, height);
        }
        at += size_t(length) + 12;
    }
    return false;
}

} // namespace plat::gfx::image
