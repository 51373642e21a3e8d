#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// LAG image archives: the bytes "LAG" and a zero, four unread bytes, then entries back to back to
// the end of the file. Each entry is a 32-byte header (a 16-byte zero-padded name, then u32 width,
// height, format and dataSize, little-endian) followed by dataSize bytes of texels.
//
// The low two bits of the format give the texel layout (below); bit 2 means the texels are a
// headerless LZSS stream that expands to exactly the raw size. Everything here is pure so that the
// fuzzer reaches the same code as the loader.

inline constexpr size_t kLagFileHeaderSize = 8;
inline constexpr size_t kLagEntryHeaderSize = 32;
inline constexpr size_t kLagNameSize = 16;
inline constexpr size_t kLagDdsHeaderSize = 128;

// The largest picture the image loader takes; an entry beyond it is refused before anything is
// allocated for it.
inline constexpr uint32_t kLagMaxSide = 16384;
inline constexpr uint64_t kLagMaxPixels = uint64_t(1) << 24;

// Texel layouts (format & 3): four 4-bit elements in one u16 with element 0 in the top nibble; four
// u8; four u16; four f32 in 0..1. Element k of any layout becomes byte k of an A8R8G8B8 texel
// (blue, green, red, alpha in memory order).
enum LagLayout : uint32_t { kLagNibbles = 0, kLagBytes = 1, kLagWords = 2, kLagFloats = 3 };

struct LagEntryHeader {
    uint8_t name[kLagNameSize] {};
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    uint32_t dataSize = 0;
};

bool LagIsCompressed(uint32_t format);
// Bytes per texel of a format, 0 for a format above 7.
uint32_t LagTexelBytes(uint32_t format);
// width x height x bytes per texel, in 64 bits so that no size wraps; 0 for an unknown format.
uint64_t LagRawSize(uint32_t width, uint32_t height, uint32_t format);
// Inside the picture limits (and not empty).
bool LagSizeAcceptable(uint32_t width, uint32_t height);

bool LagHasMagic(std::span<const uint8_t> header);
LagEntryHeader LagParseEntryHeader(std::span<const uint8_t, kLagEntryHeaderSize> bytes);
// The request against a stored name, ignoring the case of A-Z. A stored name of 16 characters has
// no terminator and is compared within its 16 bytes; a request longer than 16 never matches.
bool LagNameMatches(const uint8_t (&stored)[kLagNameSize], const char* request);

// Converts width x height texels element by element. Integer to integer scales by maxDst / maxSrc
// with truncation, integer to float multiplies by 1 / max, float to integer truncates v x max with
// NaN read as 0 and other values clamped to 0..1 first. The buffers must hold the raw sizes.
void LagConvertPixels(
    uint32_t width, uint32_t height, uint32_t srcFormat, const void* src, uint32_t dstFormat, void* dst);

// The 128-byte header of an uncompressed 32-bit ARGB DDS file; the width and height fields keep
// only their low 16 bits, as the archive's readers always wrote them.
void LagWriteDdsHeader(uint8_t* out, uint32_t width, uint32_t height);

// Ordered dither of an 8-bit channel before it is cut to 4 or 5 bits.
uint32_t LagDither4(uint32_t value, int32_t x, int32_t y);
uint32_t LagDither5(uint32_t value, int32_t x, int32_t y);

// Where the loader reads an archive from: the engine's file streams, or bytes in memory.
class LagSource {
public:
    virtual ~LagSource() = default;
    // Reads exactly size bytes; false (the position then unspecified) when fewer remain.
    virtual bool Read(void* out, uint64_t size) = 0;
    virtual bool Skip(uint64_t size) = 0;
    virtual uint64_t Remaining() const = 0;
};

class LagMemorySource final : public LagSource {
public:
    explicit LagMemorySource(std::span<const uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    bool Read(void* out, uint64_t size) override;
    bool Skip(uint64_t size) override;
    uint64_t Remaining() const override { return bytes_.size() - position_; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

enum class LagReadResult {
    Ok,
    NotFound, // bad magic, no such entry, an unknown format or a broken entry
    TooLarge, // beyond the picture limits
    NoMemory,
};

// Finds the named entry and gives its header. With raw not null also reads its texels, expanded
// to the raw size. Every size is checked against what the archive still holds, so a damaged
// archive fails here instead of reading or allocating beyond itself.
LagReadResult LagReadEntry(LagSource& source, const char* name, LagEntryHeader& header, std::vector<uint8_t>* raw);
