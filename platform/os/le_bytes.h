#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// Little-endian fields of files and packets. Records are read and written one field at a time at
// fixed offsets, so the in-memory layout of a type never reaches a file.
//
// Parsers check a record's size before they read it; these checks are the backstop behind that: a
// field that does not lie wholly inside the bytes reads as 0 and is not written, so a miscounted
// offset gives a wrong value rather than a read or write past the end.
namespace plat::le {

inline bool fits(std::size_t size, std::size_t offset, std::size_t width)
{
    return offset <= size && width <= size - offset;
}

inline uint16_t get_u16(std::span<const uint8_t> in, std::size_t offset)
{
    if (!fits(in.size(), offset, 2))
        return 0;
    return static_cast<uint16_t>(in[offset] | in[offset + 1] << 8);
}

inline uint32_t get_u32(std::span<const uint8_t> in, std::size_t offset)
{
    if (!fits(in.size(), offset, 4))
        return 0;
    return static_cast<uint32_t>(in[offset]) | static_cast<uint32_t>(in[offset + 1]) << 8
        | static_cast<uint32_t>(in[offset + 2]) << 16 | static_cast<uint32_t>(in[offset + 3]) << 24;
}

inline int16_t get_i16(std::span<const uint8_t> in, std::size_t offset)
{
    return static_cast<int16_t>(get_u16(in, offset));
}

inline int32_t get_i32(std::span<const uint8_t> in, std::size_t offset)
{
    return static_cast<int32_t>(get_u32(in, offset));
}

inline float get_f32(std::span<const uint8_t> in, std::size_t offset)
{
    const uint32_t bits = get_u32(in, offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void put_u16(std::span<uint8_t> out, std::size_t offset, uint16_t value)
{
    if (!fits(out.size(), offset, 2))
        return;
    out[offset] = static_cast<uint8_t>(value);
    out[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void put_u32(std::span<uint8_t> out, std::size_t offset, uint32_t value)
{
    if (!fits(out.size(), offset, 4))
        return;
    out[offset] = static_cast<uint8_t>(value);
    out[offset + 1] = static_cast<uint8_t>(value >> 8);
    out[offset + 2] = static_cast<uint8_t>(value >> 16);
    out[offset + 3] = static_cast<uint8_t>(value >> 24);
}

inline void put_i32(std::span<uint8_t> out, std::size_t offset, int32_t value)
{
    put_u32(out, offset, static_cast<uint32_t>(value));
}

inline void put_f32(std::span<uint8_t> out, std::size_t offset, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put_u32(out, offset, bits);
}

// Writers that build a file front to back append its fields.
inline void append_u16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void append_u32(std::vector<uint8_t>& out, uint32_t value)
{
    append_u16(out, static_cast<uint16_t>(value));
    append_u16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace plat::le
