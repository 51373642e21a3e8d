#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Names inside the file system. Archive entries are found by the CRC-32 of the normalised name, so
// every spelling of one path ("resource/bmp/a.png", "RESOURCE\BMP\A.PNG") finds the same entry.

// Every fixed name buffer of the file system holds this many bytes, terminator included.
inline constexpr std::size_t kFilePathSize = 260;

// Writes name with 'a'-'z' turned upper case and '/' turned to '\' into out, zero-filled to its
// end. Both bytes of a Shift-JIS double-byte character are copied unchanged (a trail byte may look
// like a letter or a backslash). False, with out left empty, when the name with its terminator
// does not fit.
bool NormalizeFileName(std::span<char, kFilePathSize> out, std::string_view name);

// The CRC-32 of zlib (reflected polynomial 0xEDB88320, initial value and final xor 0xFFFFFFFF); 0
// for no bytes.
uint32_t FileCrc32(const void* bytes, std::size_t length);

// The CRC of the normalised name, or false when the name is too long to normalise.
bool FileNameCrc(std::string_view name, uint32_t* crc);
