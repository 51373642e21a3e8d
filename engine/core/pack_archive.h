#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// The PACK archive (little-endian): "PACK", a u32 entry count n, n 80-byte entries, then the entry
// data anywhere after them. An entry is a 64-byte name that nothing reads (entries are found by the
// CRC of their normalised name), the u32 CRC at 64, a reserved u32 at 68, the u32 data offset from
// the start of the archive at 72 and the u32 data size at 76. A compressed entry's data is an LZSS
// block, expanded when the entry is loaded whole.
//
// The directory comes from a file, so it is checked against the archive's real length before any
// of it is used: a count that cannot fit, a directory cut short or an entry whose data lies outside
// the archive is reported, never followed.

inline constexpr std::size_t kPackHeaderSize = 8;
inline constexpr std::size_t kPackEntrySize = 80;
inline constexpr std::size_t kPackNameSize = 64;
inline constexpr std::size_t kPackCrcField = 64;
inline constexpr std::size_t kPackOffsetField = 72;
inline constexpr std::size_t kPackSizeField = 76;
// Entries lie at u32 offsets with u32 sizes, so no byte of an archive past this belongs to one.
// The archive is never read whole (only its directory and the entries asked for), so the bound
// only keeps out what no directory could address.
inline constexpr uint64_t kPackLargestFile = uint64_t { UINT32_MAX } * 2;

// The most entries a directory may have. The game reaches its packed files by names made from
// its own tables (pictures, sounds, songs, fonts and models by stage, character and scene), a few
// thousand in all; 65,536 leaves room for many times that, while the directory (5 MiB) is still
// read and indexed in milliseconds. A count past it is refused before the directory is read.
inline constexpr uint32_t kPackMostEntries = 65536;

struct PackEntryInfo {
    uint32_t offset = 0;
    uint32_t size = 0;
    bool inRange = false; // offset + size lies inside the archive
};

struct PackDirectory {
    std::vector<PackEntryInfo> entries; // in file order
    std::unordered_map<uint32_t, uint32_t> firstByCrc; // CRC -> index of the first entry with it
};

// Checks the signature and that the count fits the archive ((size - 8) / 80 entries at most) and
// kPackMostEntries, and gives the number of entries. False with a reason otherwise; a header shorter than 8
// bytes is no archive.
bool PackReadHeader(std::span<const uint8_t> header, uint64_t archiveSize, uint32_t* count, std::string* error);

// Parses the header and the directory from the first bytes of an archive that is archiveSize bytes
// long. False with a reason when the header is bad or the bytes end inside the directory. Entries
// whose data lies outside the archive are kept (they still hide later entries of the same CRC)
// but marked out of range.
bool PackParseDirectory(
    std::span<const uint8_t> archivePrefix, uint64_t archiveSize, PackDirectory& out, std::string* error);

// The first entry with this CRC, or null.
const PackEntryInfo* PackFindEntry(const PackDirectory& directory, uint32_t crc);
