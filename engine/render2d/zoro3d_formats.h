/*
 * Defines the uint32 format codes shared by the device, the log texts and stored image data. Most
 * codes are small plain numbers from 0 to 117. The packed ones are built from four characters by
 * FourCC. Both kinds live in one number space, so a single uint32 field can hold either.
 */
#pragma once
#include <cstdint>

// Pixel and buffer format numbers as the device, the log texts and stored image data know them.
namespace zfmt {

// Packs four characters into one uint32 with the first character in the lowest byte. For example,
// FourCC('A', 'B', 'C', 'D') is 0x44434241. Each char is cast through uint8_t first, so a char
// above 127 gives a byte rather than sign-extending into the higher bits.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8)
        | (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16)
        | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Zero is the code for a format that is not known. No other constant here uses it.
inline constexpr uint32_t UNKNOWN = 0;
inline constexpr uint32_t R8G8B8 = 20;
inline constexpr uint32_t A8R8G8B8 = 21;
inline constexpr uint32_t X8R8G8B8 = 22;
inline constexpr uint32_t R5G6B5 = 23;
inline constexpr uint32_t X1R5G5B5 = 24;
inline constexpr uint32_t A1R5G5B5 = 25;
inline constexpr uint32_t A4R4G4B4 = 26;
inline constexpr uint32_t R3G3B2 = 27;
inline constexpr uint32_t A8 = 28;
inline constexpr uint32_t A8R3G3B2 = 29;
inline constexpr uint32_t X4R4G4B4 = 30;
inline constexpr uint32_t A2B10G10R10 = 31;
inline constexpr uint32_t A8B8G8R8 = 32;
inline constexpr uint32_t X8B8G8R8 = 33;
inline constexpr uint32_t G16R16 = 34;
inline constexpr uint32_t A2R10G10B10 = 35;
inline constexpr uint32_t A16B16G16R16 = 36;
inline constexpr uint32_t A8P8 = 40;
inline constexpr uint32_t P8 = 41;
inline constexpr uint32_t L8 = 50;
inline constexpr uint32_t A8L8 = 51;
inline constexpr uint32_t A4L4 = 52;
inline constexpr uint32_t V8U8 = 60;
inline constexpr uint32_t L6V5U5 = 61;
inline constexpr uint32_t X8L8V8U8 = 62;
inline constexpr uint32_t Q8W8V8U8 = 63;
inline constexpr uint32_t V16U16 = 64;
inline constexpr uint32_t A2W10V10U10 = 67;
// The codes from here to DXT5 are packed character codes. Their last character sits in the top
// byte and is a printable letter or digit, so each value is at least 0x31000000. That keeps them
// clear of every plain number in this namespace.
inline constexpr uint32_t UYVY = FourCC('U', 'Y', 'V', 'Y');
inline constexpr uint32_t R8G8_B8G8 = FourCC('R', 'G', 'B', 'G');
inline constexpr uint32_t YUY2 = FourCC('Y', 'U', 'Y', '2');
inline constexpr uint32_t G8R8_G8B8 = FourCC('G', 'R', 'G', 'B');
inline constexpr uint32_t DXT1 = FourCC('D', 'X', 'T', '1');
inline constexpr uint32_t DXT2 = FourCC('D', 'X', 'T', '2');
inline constexpr uint32_t DXT3 = FourCC('D', 'X', 'T', '3');
inline constexpr uint32_t DXT4 = FourCC('D', 'X', 'T', '4');
inline constexpr uint32_t DXT5 = FourCC('D', 'X', 'T', '5');
// Depth and stencil formats. L16 falls inside this numeric run even though it is not a depth
// format.
inline constexpr uint32_t D16_LOCKABLE = 70;
inline constexpr uint32_t D32 = 71;
inline constexpr uint32_t D15S1 = 73;
inline constexpr uint32_t D24S8 = 75;
inline constexpr uint32_t D24X8 = 77;
inline constexpr uint32_t D24X4S4 = 79;
inline constexpr uint32_t D16 = 80;
inline constexpr uint32_t L16 = 81;
inline constexpr uint32_t D32F_LOCKABLE = 82;
inline constexpr uint32_t D24FS8 = 83;
// These are buffer codes for vertex and index data rather than pixel formats.
inline constexpr uint32_t VERTEXDATA = 100;
inline constexpr uint32_t INDEX16 = 101;
inline constexpr uint32_t INDEX32 = 102;
inline constexpr uint32_t Q16W16V16U16 = 110;
inline constexpr uint32_t R16F = 111;
inline constexpr uint32_t G16R16F = 112;
inline constexpr uint32_t A16B16G16R16F = 113;
inline constexpr uint32_t R32F = 114;
inline constexpr uint32_t G32R32F = 115;
inline constexpr uint32_t A32B32G32R32F = 116;
inline constexpr uint32_t CxV8U8 = 117;

} // namespace zfmt
