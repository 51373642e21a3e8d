/*
 * Checks the "LZSS" header and expands the stream through a 4096-byte ring, checking the input
 * length before every read. LzssDecode reads the decoded size from the header and hands the rest
 * of the block to LzssDecodeStream, which writes exactly that many bytes.
 */
#include "engine/core/lzss.h"

#include "platform/os/le_bytes.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t kRingSize = 4096;
constexpr unsigned kRingMask = kRingSize - 1;
constexpr unsigned kRingStart = 0xFF0;

} // namespace

bool LzssHasSignature(const void* data, std::size_t size)
{
    return data && size >= kLzssHeaderSize && std::memcmp(data, "LZSS", 4) == 0;
}

int32_t LzssGetSize(const void* block, std::size_t blockSize)
{
    if (!LzssHasSignature(block, blockSize))
        return -1;
    const uint32_t size = plat::le::get_u32({ static_cast<const uint8_t*>(block), blockSize }, 4);
    // Sizes of 2^31 and up cannot be returned as int32_t, so they count as invalid.
    if (size > 0x7FFFFFFFu)
        return -1;
    return static_cast<int32_t>(size);
}

bool LzssDecode(const void* block, std::size_t blockSize, void* out, std::size_t outSize)
{
    const int32_t size = LzssGetSize(block, blockSize);
    // A zero size fails here, though LzssDecodeStream succeeds when asked for 0 bytes.
    if (size <= 0 || !out || static_cast<std::size_t>(size) > outSize)
        return false;
    return LzssDecodeStream(static_cast<const uint8_t*>(block) + kLzssHeaderSize, blockSize - kLzssHeaderSize, out,
        static_cast<std::size_t>(size));
}

bool LzssDecodeStream(const void* stream, std::size_t streamSize, void* out, std::size_t outSize)
{
    // Producing nothing needs no input, so even a null stream succeeds.
    if (outSize == 0)
        return true;
    if (!stream || !out)
        return false;
    const auto* in = static_cast<const uint8_t*>(stream);
    auto* dst = static_cast<uint8_t*>(out);
    // The ring is per call (4 KB on the stack), so decoding is reentrant.
    std::array<uint8_t, kRingSize> ring {};
    // Output byte j lands at ring position (0xFF0 + j) & 0xFFF, the position the encoder assumes.
    unsigned r = kRingStart;
    unsigned flags = 0;
    std::size_t read = 0;
    std::size_t written = 0;
    while (written < outSize) {
        // flags starts at 0, so the first pass always reads a flag byte.
        flags >>= 1;
        // The high byte counts down the eight items of a group.
        if ((flags & 0x100) == 0) {
            if (read >= streamSize)
                return false;
            flags = in[read++] | 0xFF00u;
        }
        if (flags & 1) {
            if (read >= streamSize)
                return false;
            const uint8_t c = in[read++];
            dst[written++] = c;
            ring[r] = c;
            r = (r + 1) & kRingMask;
            continue;
        }
        if (streamSize - read < 2)
            return false;
        const unsigned b0 = in[read];
        const unsigned b1 = in[read + 1];
        read += 2;
        // For b0 0x34 and b1 0x52, the reference copies 5 bytes starting at ring position 0x534.
        const unsigned pos = b0 | ((b1 & 0xF0u) << 4);
        const unsigned length = (b1 & 0x0Fu) + 3;
        // A reference may overlap the bytes it produces: each byte enters the ring before the next
        // one is read from it.
        for (unsigned k = 0; k < length && written < outSize; ++k) {
            const uint8_t c = ring[(pos + k) & kRingMask];
            dst[written++] = c;
            ring[r] = c;
            r = (r + 1) & kRingMask;
        }
    }
    return true;
}
