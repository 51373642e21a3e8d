// A PACK archive's header and directory come from a file: whatever the bytes, parsing stays
// inside them, and every entry it calls in range lies inside the archive.

#include "engine/core/pack_archive.h"
#include "fuzz/fuzz_entry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(std::span<const uint8_t> bytes, uint64_t archiveSize)
{
    PackDirectory directory;
    std::string error;
    if (!PackParseDirectory(bytes, archiveSize, directory, &error))
        return;
    if (kPackHeaderSize + directory.entries.size() * kPackEntrySize > archiveSize)
        std::abort();
    for (const PackEntryInfo& entry : directory.entries)
        if (entry.inRange && uint64_t { entry.offset } + entry.size > archiveSize)
            std::abort();
    for (const auto& [crc, index] : directory.firstByCrc)
        if (index >= directory.entries.size() || PackFindEntry(directory, crc) != &directory.entries[index])
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The bytes as a whole archive.
    Check({ data, size }, size);
    // The same bytes as the start of a longer archive: the directory may be cut short.
    Check({ data, size }, uint64_t { size } * 2 + 100);
    return 0;
}
