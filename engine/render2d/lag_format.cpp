/*
 * Parses LAG archives and converts their texels. LagReadEntry reads the file header and walks
 * entry headers through a LagSource, skipping the data of each entry whose name does not match. On
 * a match it checks the declared size against the picture limits and the bytes left, then reads
 * the texels raw or LZSS-decoded. LagConvertPixels maps texels between the four layouts element by
 * element through ReadInteger, WriteInteger, ReadFloat and FloatToInteger. The DDS header writer
 * and the dither functions are used by the loader when it builds and copies its image.
 */
#include "engine/render2d/lag_format.h"

#include "engine/core/lzss.h"
#include "platform/os/le_bytes.h"

#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

void Put32(uint8_t* p, uint32_t v)
{
    // Little-endian: byte i takes bits 8i to 8i + 7, so 124 is stored as 7C 00 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Changes ASCII capitals only; bytes above 0x7F pass through unchanged.
uint8_t Lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

// The largest value of an integer element in each layout (floats span 0..1).
constexpr std::array<uint32_t, 3> kElementMax { 15, 255, 65535 };

uint32_t ReadInteger(uint32_t layout, const uint8_t* texel, int k)
{
    switch (layout) {
    case kLagNibbles: {
        const uint32_t word = uint32_t(texel[0]) | uint32_t(texel[1]) << 8;
        // Element 0 is the top nibble: a word of 0x1234 gives 1 for k = 0 and 4 for k = 3. The
        // word is read little-endian, so byte 1 holds elements 0 and 1.
        return (word >> (12 - 4 * k)) & 0xF;
    }
    case kLagBytes:
        return texel[k];
    default:
        // Element k sits at bytes 2k and 2k + 1, little-endian. Only integer layouts reach this
        // point, because floats take their own branches in LagConvertPixels.
        return uint32_t(texel[2 * k]) | uint32_t(texel[2 * k + 1]) << 8;
    }
}

void WriteInteger(uint32_t layout, uint8_t* texel, int k, uint32_t value)
{
    switch (layout) {
    case kLagNibbles: {
        uint32_t word = uint32_t(texel[0]) | uint32_t(texel[1]) << 8;
        const int shift = 12 - 4 * k;
        // Clears the target nibble before or-ing in the new one, which leaves the other three
        // elements of the word unchanged.
        word = (word & ~(0xFu << shift)) | (value & 0xF) << shift;
        texel[0] = static_cast<uint8_t>(word);
        texel[1] = static_cast<uint8_t>(word >> 8);
        break;
    }
    case kLagBytes:
        texel[k] = static_cast<uint8_t>(value);
        break;
    default:
        texel[2 * k] = static_cast<uint8_t>(value);
        texel[2 * k + 1] = static_cast<uint8_t>(value >> 8);
        break;
    }
}

float ReadFloat(const uint8_t* texel, int k)
{
    float v;
    std::memcpy(&v, texel + 4 * k, 4);
    return v;
}

// A float element outside 0..1 cannot be truncated into the integer range safely, so it is
// clamped first; NaN has no place in the range at all and reads as 0.
uint32_t FloatToInteger(float v, uint32_t max)
{
    if (std::isnan(v) || v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return max;
    // Inside the range the product is truncated: 0.5 converted to bytes gives 127.5, which is
    // stored as 127.
    return static_cast<uint32_t>(v * static_cast<float>(max));
}

class Reader {
public:
    explicit Reader(LagSource& source)
        : source_(source)
    {
    }
    bool Header(LagEntryHeader& out)
    {
        std::array<uint8_t, kLagEntryHeaderSize> bytes;
        // Remaining is checked first, so a short tail fails without attempting a partial read.
        if (source_.Remaining() < bytes.size() || !source_.Read(bytes.data(), bytes.size()))
            return false;
        out = LagParseEntryHeader(bytes);
        return true;
    }

private:
    LagSource& source_;
};

} // namespace

// Bit 2 on a known format marks compression: formats 4 to 7 are the compressed forms of layouts 0
// to 3.
bool LagIsCompressed(uint32_t format) { return format >= 4 && format <= 7; }

uint32_t LagTexelBytes(uint32_t format)
{
    if (format > 7)
        return 0;
    static constexpr std::array<uint32_t, 4> bytes { 2, 4, 8, 16 };
    // The compressed and raw formats of one layout share a texel size: formats 5 and 1 are both 4
    // bytes.
    return bytes[format & 3];
}

uint64_t LagRawSize(uint32_t width, uint32_t height, uint32_t format)
{
    // A 32-bit product would wrap here: 65535 x 65535 x 16 is about 6.9e10.
    return uint64_t(width) * height * LagTexelBytes(format);
}

bool LagSizeAcceptable(uint32_t width, uint32_t height)
{
    // The pixel limit is tighter than the side limit: 4096 x 4096 = 2^24 passes, but 16384 x 16384
    // does not.
    return width > 0 && height > 0 && width <= kLagMaxSide && height <= kLagMaxSide
        && uint64_t(width) * height <= kLagMaxPixels;
}

bool LagHasMagic(std::span<const uint8_t> header)
{
    // Only the first four of the eight file-header bytes are checked; the letters match in either
    // case.
    return header.size() >= 4 && Lower(header[0]) == 'l' && Lower(header[1]) == 'a' && Lower(header[2]) == 'g'
        && header[3] == 0;
}

LagEntryHeader LagParseEntryHeader(std::span<const uint8_t, kLagEntryHeaderSize> bytes)
{
    LagEntryHeader header;
    // The name is copied as stored, with no terminator added; LagNameMatches stops at the 16-byte
    // bound instead.
    std::memcpy(header.name, bytes.data(), kLagNameSize);
    header.width = plat::le::get_u32(bytes, 16);
    header.height = plat::le::get_u32(bytes, 20);
    header.format = plat::le::get_u32(bytes, 24);
    header.dataSize = plat::le::get_u32(bytes, 28);
    return header;
}

bool LagNameMatches(const uint8_t (&stored)[kLagNameSize], const char* request)
{
    if (!request)
        return false;
    size_t i = 0;
    // The request's terminator is compared too, so the stored byte must also be 0 at that point:
    // request "ab" matches a stored "AB" followed by zeros, but not "ABC".
    for (; i < kLagNameSize; ++i) {
        const auto r = static_cast<uint8_t>(request[i]);
        if (Lower(stored[i]) != Lower(r))
            return false;
        if (r == 0)
            return true;
    }
    // All 16 bytes matched: the stored name fills its field, so the request must end here too.
    return request[i] == '\0';
}

void LagConvertPixels(
    uint32_t width, uint32_t height, uint32_t srcFormat, const void* src, uint32_t dstFormat, void* dst)
{
    const uint32_t srcBytes = LagTexelBytes(srcFormat);
    const uint32_t dstBytes = LagTexelBytes(dstFormat);
    // An unknown format, whose texel size is 0, or a null buffer leaves dst untouched.
    if (srcBytes == 0 || dstBytes == 0 || !src || !dst)
        return;
    const uint64_t count = uint64_t(width) * height;
    const uint32_t from = srcFormat & 3;
    const uint32_t to = dstFormat & 3;
    const auto* in = static_cast<const uint8_t*>(src);
    auto* out = static_cast<uint8_t*>(dst);
    // When the layouts are the same and only the compression bit differs (or nothing differs), the
    // texel bytes already match, so they are copied whole.
    if (from == to) {
        std::memcpy(out, in, count * srcBytes);
        return;
    }
    for (uint64_t i = 0; i < count; ++i, in += srcBytes, out += dstBytes) {
        for (int k = 0; k < 4; ++k) {
            if (from == kLagFloats) {
                WriteInteger(to, out, k, FloatToInteger(ReadFloat(in, k), kElementMax[to]));
            } else if (to == kLagFloats) {
                // Integer to float: byte 255 becomes 1.0 and nibble 8 becomes about 0.53.
                const float v = static_cast<float>(ReadInteger(from, in, k)) * (1.0f / kElementMax[from]);
                std::memcpy(out + 4 * k, &v, 4);
            } else {
                // Integer to integer in 64 bits, truncating: byte 128 converted to a nibble is 128
                // x 15 / 255 = 7, and nibble 15 converted to a byte is 255. Both indices are
                // integer layouts here, because floats on either side took the earlier branches.
                const uint64_t v = uint64_t(ReadInteger(from, in, k)) * kElementMax[to] / kElementMax[from];
                WriteInteger(to, out, k, static_cast<uint32_t>(v));
            }
        }
    }
}

void LagWriteDdsHeader(uint8_t* out, uint32_t width, uint32_t height)
{
    // Every field that is not written below stays zero.
    std::memset(out, 0, kLagDdsHeaderSize);
    Put32(out + 0, 0x20534444);
    Put32(out + 4, 124);
    Put32(out + 8, 0x1007);
    Put32(out + 12, height & 0xFFFF);
    Put32(out + 16, width & 0xFFFF);
    Put32(out + 76, 32);
    Put32(out + 80, 0x41);
    Put32(out + 88, 32);
    Put32(out + 92, 0x00FF0000);
    Put32(out + 96, 0x0000FF00);
    Put32(out + 100, 0x000000FF);
    Put32(out + 104, 0xFF000000);
}

uint32_t LagDither4(uint32_t value, int32_t x, int32_t y)
{
    static constexpr std::array<uint32_t, 16> table { 0, 8, 2, 10, 12, 4, 14, 6, 2, 10, 0, 8, 14, 6, 12, 4 };
    // The channel is scaled down first so that adding the dither cannot pass 255: 255 x 242 >> 8 =
    // 241, and adding the largest table value, 14, gives 255.
    return ((value * 242) >> 8) + table[(y & 3) * 4 + (x & 3)];
}

uint32_t LagDither5(uint32_t value, int32_t x, int32_t y)
{
    static constexpr std::array<uint32_t, 16> table { 0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2 };
    // Here 255 x 249 >> 8 = 248, and adding at most 7 gives 255.
    return ((value * 249) >> 8) + table[(y & 3) * 4 + (x & 3)];
}

bool LagMemorySource::Read(void* out, uint64_t size)
{
    // Checked before the copy, so position_ never passes the end and Remaining never wraps.
    if (size > Remaining())
        return false;
    std::memcpy(out, bytes_.data() + position_, size);
    position_ += size;
    return true;
}

bool LagMemorySource::Skip(uint64_t size)
{
    if (size > Remaining())
        return false;
    position_ += size;
    return true;
}

LagReadResult LagReadEntry(LagSource& source, const char* name, LagEntryHeader& header, std::vector<uint8_t>* raw)
{
    std::array<uint8_t, kLagFileHeaderSize> fileHeader;
    // A file that is too short or has the wrong magic is reported as NotFound, the same as any
    // other broken archive.
    if (source.Remaining() < fileHeader.size() || !source.Read(fileHeader.data(), fileHeader.size())
        || !LagHasMagic(fileHeader))
        return LagReadResult::NotFound;
    Reader reader(source);
    // Each pass reads one entry header; on a mismatch the entry's data is skipped, which leaves
    // the source at the next header.
    for (;;) {
        if (!reader.Header(header))
            return LagReadResult::NotFound;
        // An entry that claims more data than the file holds ends the archive here: nothing
        // after it can be found reliably.
        if (header.dataSize > source.Remaining())
            return LagReadResult::NotFound;
        if (LagNameMatches(header.name, name))
            break;
        if (!source.Skip(header.dataSize))
            return LagReadResult::NotFound;
    }
    const uint64_t rawSize = LagRawSize(header.width, header.height, header.format);
    // Zero for a format above 7, or for a zero width or height.
    if (rawSize == 0)
        return LagReadResult::NotFound;
    if (!LagSizeAcceptable(header.width, header.height))
        return LagReadResult::TooLarge;
    // Raw texels must all be in the entry; an LZSS stream expands at most nine times (a flag byte
    // and eight two-byte references give 144 bytes from 17), so a stream too short to fill the
    // raw size is refused before the buffer is made.
    if (LagIsCompressed(header.format) ? rawSize > uint64_t(header.dataSize) * 9 : rawSize > header.dataSize)
        return LagReadResult::NotFound;
    // Header only: all the checks above still ran, so Ok means the entry's texels could be read.
    if (!raw)
        return LagReadResult::Ok;
    try {
        // The buffer is sized before any decoding, so a failed allocation is caught below. The
        // uncompressed path reads just rawSize bytes and leaves any rest of dataSize unread.
        raw->assign(rawSize, 0);
        if (!LagIsCompressed(header.format))
            return source.Read(raw->data(), rawSize) ? LagReadResult::Ok : LagReadResult::NotFound;
        std::vector<uint8_t> packed(header.dataSize);
        if (!source.Read(packed.data(), packed.size())
            || !LzssDecodeStream(packed.data(), packed.size(), raw->data(), raw->size())) {
            // A failed read or decode empties raw, so no partly filled picture is returned.
            raw->clear();
            return LagReadResult::NotFound;
        }
    } catch (const std::bad_alloc&) {
        // Either allocation can throw; raw is emptied in case the first allocation succeeded.
        raw->clear();
        return LagReadResult::NoMemory;
    }
    return LagReadResult::Ok;
}
