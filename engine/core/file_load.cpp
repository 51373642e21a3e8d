#include "engine/core/file_internal.h"
#include "engine/core/log.h"
#include "engine/core/lzss.h"
#include "engine/core/pack_archive.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};
using Block = std::unique_ptr<void, FreeBlock>;

// Every byte of a block is written before it is handed out (a short read or a short LZSS stream
// fails the load), so it needs no clearing. A 0-byte file still gets a block, so that success
// always hands the caller something to free.
Block NewBlock(std::size_t size) { return Block(std::malloc(size == 0 ? 1 : size)); }

// Each input byte of an LZSS stream yields at most 9 output bytes (a group of a flag byte and
// eight two-byte references gives 144), so a header claiming more is damaged.
constexpr uint64_t kLzssMaxExpansion = 9;

// Reads size bytes at offset into a new block and hands it out, LZSS expanded to at most maxBytes.
bool LoadBlock(
    int fd, uint64_t offset, uint32_t size, const char* source, void** data, uint32_t* outSize, uint64_t maxBytes)
{
    Block block = NewBlock(size);
    if (!block) {
        LogPrintRed("Out of memory loading \"%s\" (%u bytes)", source, size);
        LogNewLine();
        return false;
    }
    if (!FileReadAt(fd, block.get(), size, offset)) {
        LogPrintRed("\"%s\" could not be read whole", source);
        LogNewLine();
        return false;
    }
    void* loaded = block.release();
    uint32_t loadedSize = size;
    if (!FileDecodeLzss(source, &loaded, &loadedSize, maxBytes))
        return false;
    *data = loaded;
    if (outSize)
        *outSize = loadedSize;
    return true;
}

} // namespace

void FileFree(void* data) { std::free(data); }

bool FileDecodeLzss(const char* source, void** data, uint32_t* size, uint64_t maxBytes)
{
    Block block(*data);
    *data = nullptr;
    if (!LzssHasSignature(block.get(), *size)) {
        *data = block.release();
        return true;
    }
    const int32_t decoded = LzssGetSize(block.get(), *size);
    const uint64_t streamSize = *size - kLzssHeaderSize;
    if (decoded < 0 || static_cast<uint64_t>(decoded) > streamSize * kLzssMaxExpansion) {
        LogPrintRed("LZSS data of \"%s\" is damaged: its header gives an impossible size", source);
        LogNewLine();
        return false;
    }
    // Checked before the room for it is made: a small block may claim nine times its length.
    if (static_cast<uint64_t>(decoded) > maxBytes) {
        LogPrintRed("\"%s\" expands to %d bytes, longer than %llu: not read", source, decoded,
            static_cast<unsigned long long>(maxBytes));
        LogNewLine();
        return false;
    }
    Block out = NewBlock(static_cast<std::size_t>(decoded));
    if (!out) {
        LogPrintRed("Out of memory expanding \"%s\" (%d bytes)", source, decoded);
        LogNewLine();
        return false;
    }
    // An empty block has nothing to expand.
    if (decoded > 0 && !LzssDecode(block.get(), *size, out.get(), static_cast<std::size_t>(decoded))) {
        LogPrintRed("LZSS data of \"%s\" is damaged: the stream ends early", source);
        LogNewLine();
        return false;
    }
    *data = out.release();
    *size = static_cast<uint32_t>(decoded);
    return true;
}

bool FileLoadLoose(const char* path, void** data, uint32_t* size, uint64_t maxBytes)
{
    struct stat st { };
    plat::os::UniqueFd fd = FileOpenRegular(path, true, std::min(maxBytes, kFileLoadMaxBytes), &st);
    if (!fd)
        return false;
    if (!data)
        return true;
    return LoadBlock(fd.get(), 0, static_cast<uint32_t>(st.st_size), path, data, size, maxBytes);
}

bool FileLoadFromPack(const char* entryName, const char* packFile, void** data, uint32_t* size, uint64_t maxBytes)
{
    std::array<char, kFilePathSize> normalised {};
    if (!NormalizeFileName(normalised, entryName))
        return false;
    struct stat st { };
    plat::os::UniqueFd fd = FileOpenRegular(packFile, true, kPackLargestFile, &st);
    if (!fd)
        return false;
    uint32_t offset = 0;
    uint32_t entrySize = 0;
    if (!FilePackLookup(fd.get(), st, packFile, normalised.data(), &offset, &entrySize))
        return false;
    // A packed file has the bound its kind has loose, checked from the directory alone.
    if (entrySize > maxBytes) {
        LogPrintRed("%s in \"%s\": longer than %llu bytes, not read", normalised.data(), packFile,
            static_cast<unsigned long long>(maxBytes));
        LogNewLine();
        return false;
    }
    if (!data)
        return true;
    return LoadBlock(fd.get(), offset, entrySize, normalised.data(), data, size, maxBytes);
}

bool FileFindInPack(const char* entryName, const char* packFile)
{
    std::array<char, kFilePathSize> normalised {};
    if (!NormalizeFileName(normalised, entryName))
        return false;
    struct stat st { };
    plat::os::UniqueFd fd = FileOpenRegular(packFile, true, kPackLargestFile, &st);
    if (!fd)
        return false;
    uint32_t offset = 0;
    uint32_t size = 0;
    return FilePackLookup(fd.get(), st, packFile, normalised.data(), &offset, &size);
}
