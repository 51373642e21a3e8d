#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Little-endian access to the bytes of the game's file records. Every record is written and
// read one field at a time at its fixed offset, so the in-memory layout never reaches a file.
namespace le_bytes {

inline void PutU32(std::span<uint8_t> out, size_t offset, uint32_t value)
{
    out[offset] = static_cast<uint8_t>(value);
    out[offset + 1] = static_cast<uint8_t>(value >> 8);
    out[offset + 2] = static_cast<uint8_t>(value >> 16);
    out[offset + 3] = static_cast<uint8_t>(value >> 24);
}

inline void PutI32(std::span<uint8_t> out, size_t offset, int32_t value)
{
    PutU32(out, offset, static_cast<uint32_t>(value));
}

inline void PutF32(std::span<uint8_t> out, size_t offset, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, offset, bits);
}

inline uint32_t GetU32(std::span<const uint8_t> in, size_t offset)
{
    return static_cast<uint32_t>(in[offset]) | static_cast<uint32_t>(in[offset + 1]) << 8
        | static_cast<uint32_t>(in[offset + 2]) << 16 | static_cast<uint32_t>(in[offset + 3]) << 24;
}

inline int32_t GetI32(std::span<const uint8_t> in, size_t offset) { return static_cast<int32_t>(GetU32(in, offset)); }

inline float GetF32(std::span<const uint8_t> in, size_t offset)
{
    const uint32_t bits = GetU32(in, offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace le_bytes
