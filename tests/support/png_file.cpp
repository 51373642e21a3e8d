/*
 * Converts between Image and PNG bytes and files. EncodePng turns each row into 8-bit RGB bytes,
 * picks one of the five standard row filters per row, deflates all rows together with zlib and
 * wraps the result in IHDR, IDAT and IEND chunks. DecodePng walks the chunks, checking each CRC,
 * gathers the IDAT data, inflates it to exactly one filter byte plus one row per line and undoes
 * the filters with the same Predict the encoder uses. WritePng and ReadPng add file handling, with
 * writes going through a temporary name.
 */
#include "tests/support/png_file.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace scenario {

namespace {

    constexpr std::array<uint8_t, 8> kSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // Decoding bounds: each side at most 16384 and at most 1 << 24 = 16777216 pixels in all, so
    // 4096 × 4096 is accepted while 16384 × 1025 is refused.
    constexpr uint32_t kMaxSide = 16384;
    constexpr uint64_t kMaxPixels = uint64_t(1) << 24;

    void PutBe32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    }

    uint32_t GetBe32(const uint8_t* p)
    {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }

    // The length field counts only the data; the CRC covers the four type bytes and the data,
    // which is why it is taken from start onwards.
    void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data)
    {
        PutBe32(out, static_cast<uint32_t>(data.size()));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
        PutBe32(out, static_cast<uint32_t>(crc));
    }

    // With a = 10, b = 20, c = 15, p is 15 and the distances are 5, 5 and 0, so c is chosen; ties
    // prefer a, then b.
    int Paeth(int a, int b, int c)
    {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        if (pa <= pb && pa <= pc)
            return a;
        return pb <= pc ? b : c;
    }

    // The predictor of filter `type` for byte i of a row (bpp bytes per pixel).
    uint8_t Predict(int type, const uint8_t* row, const uint8_t* prior, size_t i, size_t bpp)
    {
        // a is the same channel of the pixel to the left, b the byte above and c the byte
        // above-left; outside the picture (the first pixel, or the first row when prior is null)
        // each counts as 0. Types 1 to 4 are Sub, Up, Average and Paeth; 0 and any other type
        // predict 0.
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prior ? prior[i] : 0;
        const int c = prior && i >= bpp ? prior[i - bpp] : 0;
        switch (type) {
        case 1:
            return static_cast<uint8_t>(a);
        case 2:
            return static_cast<uint8_t>(b);
        case 3:
            return static_cast<uint8_t>((a + b) / 2);
        case 4:
            return static_cast<uint8_t>(Paeth(a, b, c));
        default:
            return 0;
        }
    }

} // namespace

std::vector<uint8_t> EncodePng(const Image& image)
{
    constexpr size_t kBpp = 3;
    const size_t stride = size_t(image.width) * kBpp;
    std::vector<uint8_t> raw(stride), prior;
    std::vector<uint8_t> filtered;
    filtered.reserve((stride + 1) * image.height);
    std::vector<uint8_t> candidate(stride), best(stride);
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            // Pixels are packed as alpha, red, green, blue from the top byte down; alpha is
            // dropped here, so every encoded file is RGB.
            const uint32_t p = image.at(x, y);
            raw[x * kBpp] = static_cast<uint8_t>(p >> 16);
            raw[x * kBpp + 1] = static_cast<uint8_t>(p >> 8);
            raw[x * kBpp + 2] = static_cast<uint8_t>(p);
        }
        // The usual choice: the filter whose output has the smallest sum as signed bytes.
        int best_type = 0;
        uint64_t best_sum = UINT64_MAX;
        for (int type = 0; type <= 4; ++type) {
            uint64_t sum = 0;
            for (size_t i = 0; i < stride; ++i) {
                candidate[i] = static_cast<uint8_t>(
                    raw[i] - Predict(type, raw.data(), prior.empty() ? nullptr : prior.data(), i, kBpp));
                // Bytes count by their distance from zero as signed values, so 0xFF scores 1
                // rather than 255; the strict less-than below keeps the lowest-numbered filter on
                // a tie.
                sum += static_cast<uint64_t>(std::abs(static_cast<int8_t>(candidate[i])));
            }
            if (sum < best_sum) {
                best_sum = sum;
                best_type = type;
                // Swapping keeps the winner without a copy; candidate is overwritten in full by
                // the next filter, so its old contents do not matter.
                best.swap(candidate);
            }
        }
        filtered.push_back(static_cast<uint8_t>(best_type));
        filtered.insert(filtered.end(), best.begin(), best.end());
        // Prediction uses the unfiltered bytes of the row above, the same bytes the decoder has
        // reconstructed by then, so both sides predict alike.
        prior = raw;
    }

    // compressBound gives the largest size deflate can produce; compress2 then lowers packed_size
    // to the size actually written at level 9.
    uLongf packed_size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packed_size);
    compress2(packed.data(), &packed_size, filtered.data(), static_cast<uLong>(filtered.size()), 9);
    packed.resize(packed_size);

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    PutBe32(header, image.width);
    PutBe32(header, image.height);
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8-bit RGB, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

bool DecodePng(std::span<const uint8_t> file, Image& out, std::string& error)
{
    // Cleared first so that every refusal before the pixels are filled leaves the image empty.
    out = Image {};
    if (file.size() < kSignature.size() || std::memcmp(file.data(), kSignature.data(), kSignature.size()) != 0) {
        error = "not a PNG file";
        return false;
    }
    uint32_t width = 0, height = 0, bpp = 0;
    std::vector<uint8_t> packed;
    bool ended = false;
    size_t at = kSignature.size();
    while (!ended) {
        // Twelve bytes is the smallest chunk (length, type and CRC with no data); a file that
        // stops after a whole chunk without reaching IEND ends here.
        if (file.size() - at < 12) {
            error = "the file is cut short";
            return false;
        }
        const uint32_t length = GetBe32(&file[at]);
        // Compared with what remains after the 12 fixed bytes, so at + 12 + length never exceeds
        // the file size and the subtraction above cannot wrap.
        if (length > file.size() - at - 12) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const uint8_t* type = &file[at + 4];
        const uint8_t* data = &file[at + 8];
        // The CRC is checked before the type is looked at, so a damaged header is reported as a
        // checksum mismatch.
        const uLong crc = crc32(0, type, length + 4);
        if (crc != GetBe32(data + length)) {
            error = "a chunk's checksum does not match";
            return false;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13) {
                error = "bad header chunk";
                return false;
            }
            width = GetBe32(data);
            height = GetBe32(data + 4);
            const uint8_t depth = data[8], colour = data[9], interlace = data[12];
            // Colour type 2 is RGB and 6 RGBA; bytes 10 and 11 are the compression and filter
            // methods, for which the standard defines only 0.
            if (depth != 8 || (colour != 2 && colour != 6) || data[10] != 0 || data[11] != 0 || interlace != 0) {
                error = "only 8-bit RGB or RGBA PNG files without interlacing are read";
                return false;
            }
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide
                || uint64_t(width) * height > kMaxPixels) {
                error = "picture size out of range";
                return false;
            }
            bpp = colour == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            packed.insert(packed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += size_t(length) + 12;
    }
    // bpp stays 0 until a valid IHDR has been read.
    if (bpp == 0) {
        error = "no header chunk";
        return false;
    }
    const size_t stride = size_t(width) * bpp;
    // Each row is one filter-type byte followed by stride bytes: a 20 × 10 RGB picture inflates to
    // 61 × 10 = 610 bytes.
    std::vector<uint8_t> filtered((stride + 1) * height);
    uLongf filtered_size = static_cast<uLongf>(filtered.size());
    // The buffer is exactly the expected size, so data that would inflate to more makes uncompress
    // fail, and data that inflates to less fails the size check.
    if (uncompress(filtered.data(), &filtered_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK
        || filtered_size != filtered.size()) {
        error = "the picture data does not inflate to the picture's size";
        return false;
    }

    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    std::vector<uint8_t> row(stride), prior;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = &filtered[y * (stride + 1)];
        const int type = line[0];
        if (type > 4) {
            error = "unknown row filter";
            // The partly filled pixels are dropped so that this failure also leaves the image
            // empty.
            out = Image {};
            return false;
        }
        // Filters are undone in place: row[i - bpp] is already reconstructed when byte i is
        // predicted, and prior holds the previous reconstructed row.
        for (size_t i = 0; i < stride; ++i)
            row[i] = static_cast<uint8_t>(
                line[1 + i] + Predict(type, row.data(), prior.empty() ? nullptr : prior.data(), i, bpp));
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &row[x * bpp];
            // RGB files come back fully opaque.
            const uint32_t alpha = bpp == 4 ? p[3] : 0xFF;
            out.pixels[size_t(y) * width + x] = (alpha << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
        prior = row;
    }
    return true;
}

bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error)
{
    const std::vector<uint8_t> bytes = EncodePng(image);
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".part";
    {
        // The stream is closed at the end of this block, before the rename, so its bytes are
        // handed to the file first.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Checked after the write, so this catches a file that could not be opened as well as a
        // failed write.
        if (!file) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
        // Removed on a failed rename so that no .part file is left beside the target.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& path, Image& out, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path.string();
        // Cleared to match DecodePng, which leaves the image empty on any failure.
        out = Image {};
        return false;
    }
    // Reads the whole file into memory; the extra parentheses keep this a variable definition
    // rather than a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!DecodePng(bytes, out, error)) {
        // The path goes before DecodePng's reason so that the message names the file.
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace scenario
