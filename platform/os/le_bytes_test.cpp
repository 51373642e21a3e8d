/*
 * Checks the little-endian helpers. Reads take the low byte first, and written fields read back
 * bit for bit, including the int32 minimum and a negative float. Appends lay out the same bytes,
 * and a field reaching past the end reads 0 and leaves the buffer untouched.
 */
#include "platform/os/le_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using namespace plat::le;

TEST(LeBytes, FieldsReadLowByteFirst)
{
    const std::array<uint8_t, 6> bytes { 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF };
    EXPECT_EQ(get_u16(bytes, 0), 0x5678u);
    EXPECT_EQ(get_u32(bytes, 0), 0x12345678u);
    // At offset 2 the bytes 0x34 0x12 0xFE 0xFF give 0xFFFE1234, a field overlapping the previous
    // one.
    EXPECT_EQ(get_u32(bytes, 2), 0xFFFE1234u);
    EXPECT_EQ(get_i16(bytes, 4), -2);
    EXPECT_EQ(get_i32(bytes, 2), static_cast<int32_t>(0xFFFE1234u));
}

TEST(LeBytes, WrittenFieldsReadBack)
{
    std::array<uint8_t, 14> bytes {};
    put_u16(bytes, 0, 0xBEEF);
    put_i32(bytes, 2, std::numeric_limits<int32_t>::min());
    put_f32(bytes, 6, -1.5f);
    put_u32(bytes, 10, 0xA1B2C3D4);
    EXPECT_EQ(bytes[0], 0xEF);
    EXPECT_EQ(bytes[1], 0xBE);
    EXPECT_EQ(get_i32(bytes, 2), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(get_f32(bytes, 6), -1.5f);
    EXPECT_EQ(bytes[10], 0xD4);
    EXPECT_EQ(bytes[13], 0xA1);

    std::vector<uint8_t> appended;
    append_u16(appended, 0xBEEF);
    append_u32(appended, 0xA1B2C3D4);
    EXPECT_EQ(appended, (std::vector<uint8_t> { 0xEF, 0xBE, 0xD4, 0xC3, 0xB2, 0xA1 }));
}

// A field that would reach past the end, including offsets near the top of size_t where a naive
// offset + width would wrap, reads as 0 and is not written.
TEST(LeBytes, FieldsPastTheEndReadZeroAndAreNotWritten)
{
    std::array<uint8_t, 5> bytes { 1, 2, 3, 4, 5 };
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    // With 5 bytes, offset 2 needs 6 and offset 5 leaves no room. For huge - 1 and huge, offset +
    // width would wrap past zero, so fits compares width with size - offset instead.
    for (const std::size_t offset : { std::size_t { 2 }, std::size_t { 4 }, std::size_t { 5 }, huge - 1, huge }) {
        EXPECT_EQ(get_u32(bytes, offset), 0u) << offset;
        put_u32(bytes, offset, 0xFFFFFFFF);
    }
    EXPECT_EQ(get_u16(bytes, 4), 0u);
    // Offset 3 is the last 16-bit field that fits, and reading it shows the refused writes left
    // the final two bytes alone.
    EXPECT_EQ(get_u16(bytes, 3), 0x0504u);
    EXPECT_EQ(get_u32(std::span<const uint8_t> {}, 0), 0u);
    EXPECT_EQ(bytes, (std::array<uint8_t, 5> { 1, 2, 3, 4, 5 }));
}

} // namespace
