/*
 * Reads a PACK archive's header and directory. PackReadHeader checks the signature and an entry
 * count, which must fit both the file and kPackMostEntries. PackParseDirectory then decodes each
 * fixed-size record into a PackDirectory, and PackFindEntry looks entries up by CRC. Errors go to
 * an optional string, and a failed parse leaves the directory empty.
 */
#include "engine/core/pack_archive.h"

#include "platform/os/le_bytes.h"

#include <cstring>

namespace {

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

} // namespace

bool PackReadHeader(std::span<const uint8_t> header, uint64_t archiveSize, uint32_t* count, std::string* error)
{
    if (header.size() < kPackHeaderSize || archiveSize < kPackHeaderSize) {
        SetError(error, "shorter than the 8-byte header");
        return false;
    }
    if (std::memcmp(header.data(), "PACK", 4) != 0) {
        SetError(error, "no PACK signature");
        return false;
    }
    const uint32_t n = plat::le::get_u32(header, 4);
    // This is how many whole records fit after the header. archiveSize was already checked to be
    // at least the header size, so the subtraction cannot wrap.
    const uint64_t fits = (archiveSize - kPackHeaderSize) / kPackEntrySize;
    if (n > fits) {
        SetError(error,
            "the header counts " + std::to_string(n) + " entries but the file holds at most " + std::to_string(fits));
        return false;
    }
    if (n > kPackMostEntries) {
        SetError(error,
            "the header counts " + std::to_string(n) + " entries, more than the " + std::to_string(kPackMostEntries)
                + " an archive may hold");
        return false;
    }
    *count = n;
    return true;
}

bool PackParseDirectory(
    std::span<const uint8_t> archivePrefix, uint64_t archiveSize, PackDirectory& out, std::string* error)
{
    out.entries.clear();
    out.firstByCrc.clear();
    uint32_t count = 0;
    if (!PackReadHeader(archivePrefix, archiveSize, &count, error))
        return false;
    // Computed in 64 bits so that count * kPackEntrySize cannot overflow before the comparison.
    const uint64_t needed = kPackHeaderSize + uint64_t { count } * kPackEntrySize;
    if (archivePrefix.size() < needed) {
        SetError(error, "the directory is cut short");
        return false;
    }
    out.entries.reserve(count);
    out.firstByCrc.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const auto record = archivePrefix.subspan(kPackHeaderSize + std::size_t { i } * kPackEntrySize, kPackEntrySize);
        PackEntryInfo entry;
        entry.offset = plat::le::get_u32(record, kPackOffsetField);
        entry.size = plat::le::get_u32(record, kPackSizeField);
        // 64-bit sums: offset + size may pass 2^32 in a hostile directory.
        entry.inRange
            = uint64_t { entry.offset } <= archiveSize && uint64_t { entry.size } <= archiveSize - entry.offset;
        out.entries.push_back(entry);
        // In a unique-key map, emplace does not replace an existing key, so a CRC listed twice
        // maps to its first index.
        out.firstByCrc.emplace(plat::le::get_u32(record, kPackCrcField), i);
    }
    return true;
}

const PackEntryInfo* PackFindEntry(const PackDirectory& directory, uint32_t crc)
{
    auto it = directory.firstByCrc.find(crc);
    // The pointer aims into directory.entries and stays valid only while that vector is unchanged.
    return it == directory.firstByCrc.end() ? nullptr : &directory.entries[it->second];
}
