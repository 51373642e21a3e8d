/*
 * CLagLoader reads one named entry from a LAG archive through the engine's file system and keeps
 * it in memory as a DDS image: a 128-byte header followed by width x height four-byte texels. Load
 * runs LagReadEntry over a FileSource, converts the raw texels to the byte layout behind the
 * header, and records the width, height and pitch. Release empties all of this and runs first in
 * Load and in the destructor. The copy methods write the texels, or a clipped rectangle of them,
 * into surface memory, either as they are or dithered into a 16-bit format.
 */
#include "engine/render2d/lag_loader.h"

#include "engine/core/file_system.h"
#include "engine/core/lzss.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// An archive read through the engine's file system, loose or packed alike.
class FileSource final : public LagSource {
public:
    explicit FileSource(FileStream* stream)
        : stream_(stream)
        , size_(FileGetSize(stream))
    {
    }
    bool Read(void* out, uint64_t size) override
    {
        if (size > Remaining())
            return false;
        auto* bytes = static_cast<uint8_t*>(out);
        uint64_t done = 0;
        while (done < size) {
            // Reads in pieces of at most 2^30 bytes so that each fits FileRead's 32-bit count; a
            // short read carries on with the next piece, and only a zero-byte read fails.
            const auto chunk = static_cast<uint32_t>(std::min<uint64_t>(size - done, 1u << 30));
            const uint32_t got = FileRead(stream_, chunk, bytes + done);
            if (got == 0)
                return false;
            done += got;
        }
        position_ += size;
        return true;
    }
    bool Skip(uint64_t size) override
    {
        if (size > Remaining())
            return false;
        uint64_t left = size;
        while (left > 0) {
            // Seeks in steps of at most INT32_MAX bytes so that each offset fits the int32_t that
            // FileSeek is given.
            const auto step = static_cast<int32_t>(std::min<uint64_t>(left, std::numeric_limits<int32_t>::max()));
            if (!FileSeek(stream_, step, kFileSeekCurrent))
                return false;
            left -= static_cast<uint64_t>(step);
        }
        position_ += size;
        return true;
    }
    uint64_t Remaining() const override { return size_ - position_; }

private:
    FileStream* stream_;
    uint64_t size_;
    uint64_t position_ = 0;
};

// Channel positions and widths of the 16-bit formats the copy can dither into, alpha last.
struct PackedFormat {
    uint32_t format;
    bool fiveBits; // Dither5 (else Dither4)
    std::array<uint32_t, 4> bits; // blue, green, red, alpha
    std::array<uint32_t, 4> shift;
};

// Each row lists, per channel in texel byte order, how many bits the channel keeps and where they
// go. A width of 0 drops the channel, as alpha is dropped in the X formats.
constexpr std::array<PackedFormat, 5> kPackedFormats { {
    { 23, true, { 5, 6, 5, 0 }, { 0, 5, 11, 0 } }, // R5G6B5
    { 24, true, { 5, 5, 5, 0 }, { 0, 5, 10, 0 } }, // X1R5G5B5
    { 25, true, { 5, 5, 5, 1 }, { 0, 5, 10, 15 } }, // A1R5G5B5
    { 26, false, { 4, 4, 4, 4 }, { 0, 4, 8, 12 } }, // A4R4G4B4
    { 30, false, { 4, 4, 4, 0 }, { 0, 4, 8, 0 } }, // X4R4G4B4
} };

} // namespace

CLagLoader::~CLagLoader() { Release(); }

uint32_t CLagLoader::Dither5(uint32_t value, int32_t x, int32_t y) { return LagDither5(value, x, y); }

uint32_t CLagLoader::Dither4(uint32_t value, int32_t x, int32_t y) { return LagDither4(value, x, y); }

void CLagLoader::ConvertPixels(
    uint32_t width, uint32_t height, uint32_t srcFormat, const void* src, uint32_t dstFormat, void* dst)
{
    LagConvertPixels(width, height, srcFormat, src, dstFormat, dst);
}

uint32_t CLagLoader::RawSize(uint32_t width, uint32_t height, uint32_t format)
{
    const uint64_t size = LagRawSize(width, height, format);
    // A raw size that needs more than 32 bits becomes 0, the same value that reports failure.
    return size <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(size) : 0;
}

bool CLagLoader::IsCompressed(uint32_t format) { return LagIsCompressed(format); }

bool CLagLoader::DecodeLzss(const uint8_t* src, uint32_t srcSize, std::vector<uint8_t>& dst, uint32_t size)
{
    try {
        // A failed allocation and a bad stream both leave dst empty and return false.
        dst.assign(size, 0);
    } catch (const std::bad_alloc&) {
        dst = {};
        return false;
    }
    if (!src || !LzssDecodeStream(src, srcSize, dst.data(), size)) {
        dst = {};
        return false;
    }
    return true;
}

uint32_t CLagLoader::ReadEntry(const char* archive, const char* name, uint32_t* width, uint32_t* height,
    std::vector<uint8_t>* buffer, uint32_t* format)
{
    // Cleared first, so every failure below leaves the buffer empty.
    if (buffer)
        buffer->clear();
    if (!archive || !name)
        return 0;
    const UniqueFileStream stream(FileOpen(archive, true));
    if (!stream)
        return 0;
    FileSource source(stream.get());
    LagEntryHeader header;
    if (LagReadEntry(source, name, header, buffer) != LagReadResult::Ok)
        return 0;
    if (width)
        *width = header.width;
    if (height)
        *height = header.height;
    if (format)
        *format = header.format;
    // The output pointers are filled only on success. The return is the raw size, or 0 on any
    // failure or when the size exceeds 32 bits.
    return RawSize(header.width, header.height, header.format);
}

const char* CLagLoader::Load(const char* archive, const char* name)
{
    // Release runs first, so any failure leaves the loader empty rather than holding the previous
    // image.
    Release();
    if (!archive || !name)
        return kLagCantLoad;
    const UniqueFileStream stream(FileOpen(archive, true));
    if (!stream)
        return kLagCantLoad;
    FileSource source(stream.get());
    LagEntryHeader header;
    std::vector<uint8_t> raw;
    switch (LagReadEntry(source, name, header, &raw)) {
    case LagReadResult::Ok:
        break;
    case LagReadResult::NoMemory:
        return kLagNoMemory;
    default:
        return kLagCantLoad;
    }
    // Computed in 64 bits so the buffer size cannot wrap; the entry has already passed the picture
    // limits, so there are at most 2^24 texels.
    const uint64_t texels = uint64_t(header.width) * header.height;
    try {
        data_.assign(kLagDdsHeaderSize + texels * 4, 0);
    } catch (const std::bad_alloc&) {
        data_ = {};
        return kLagNoMemory;
    }
    // Any layout becomes four bytes per element, which gives the 32-bit ARGB texels that the DDS
    // header describes; the header then fills the zeroed front of the buffer.
    LagConvertPixels(
        header.width, header.height, header.format, raw.data(), kLagBytes, data_.data() + kLagDdsHeaderSize);
    LagWriteDdsHeader(data_.data(), header.width, header.height);
    width_ = header.width;
    height_ = header.height;
    pitch_ = header.width * 4;
    // nullptr means success; each failure returns one of the loader's message strings.
    return nullptr;
}

void CLagLoader::Release()
{
    data_ = {};
    width_ = height_ = pitch_ = 0;
}

void CLagLoader::GetBuffer(const uint8_t** data, uint32_t* pitch) const
{
    // Points past the DDS header at the first texel, or is null when no image is loaded.
    if (data)
        *data = data_.empty() ? nullptr : data_.data() + kLagDdsHeaderSize;
    if (pitch)
        *pitch = pitch_;
}

void CLagLoader::GetSize(uint32_t* width, uint32_t* height) const
{
    if (width)
        *width = width_;
    if (height)
        *height = height_;
}

uint32_t CLagLoader::GetDataSize() const { return static_cast<uint32_t>(data_.size()); }

const uint8_t* CLagLoader::GetData() const { return data_.empty() ? nullptr : data_.data(); }

bool CLagLoader::CopyRectToSurface(const RECT& rect, uint8_t* bits, int32_t pitch, uint32_t format)
{
    if (data_.empty() || !bits)
        return false;
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    // Right and bottom are compared in 64 bits against the image's unsigned size.
    const int32_t right = std::min<int64_t>(rect.right, width_);
    const int32_t bottom = std::min<int64_t>(rect.bottom, height_);
    if (left >= right || top >= bottom)
        return false;
    const uint8_t* texels = data_.data() + kLagDdsHeaderSize;
    // These two formats take the four-byte texels as they are, with one memcpy per row.
    if (format == 21 || format == 22) {
        for (int32_t y = top; y < bottom; ++y)
            std::memcpy(
                bits + int64_t(y - top) * pitch, texels + (size_t(y) * width_ + left) * 4, size_t(right - left) * 4);
        return true;
    }
    const auto packed = std::find_if(
        kPackedFormats.begin(), kPackedFormats.end(), [&](const PackedFormat& f) { return f.format == format; });
    if (packed == kPackedFormats.end())
        return false;
    for (int32_t y = top; y < bottom; ++y) {
        auto* row = bits + int64_t(y - top) * pitch;
        for (int32_t x = left; x < right; ++x) {
            const uint8_t* texel = texels + (size_t(y) * width_ + x) * 4;
            uint32_t value = 0;
            for (int c = 0; c < 4; ++c) {
                if (packed->bits[c] == 0)
                    continue;
                const uint32_t dithered = packed->fiveBits ? Dither5(texel[c], x, y) : Dither4(texel[c], x, y);
                // The dithered byte keeps its top bits: a red of 255 in A4R4G4B4 dithers to at
                // most 255, >> 4 gives 15, and << 8 puts it in bits 8-11.
                value |= (dithered >> (8 - packed->bits[c])) << packed->shift[c];
            }
            const auto word = static_cast<uint16_t>(value);
            // Each pixel is stored through memcpy as two bytes, counted from the rectangle's left
            // edge.
            std::memcpy(row + size_t(x - left) * 2, &word, 2);
        }
    }
    return true;
}

bool CLagLoader::CopyToSurface(uint8_t* bits, int32_t pitch, uint32_t format)
{
    // The whole image as a rectangle, so clipping in CopyRectToSurface leaves it unchanged.
    const RECT whole { 0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_) };
    return CopyRectToSurface(whole, bits, pitch, format);
}
