#include "engine/core/file_internal.h"
#include "engine/core/log.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

struct FileSearchSlot {
    std::array<char, kFilePathSize> folder {}; // loose-file prefix; ends in '\' when not empty
    std::array<char, kFilePathSize> packFile {}; // PACK archive path; empty: none
};

std::array<FileSearchSlot, kFileSearchSlotCount> g_slots {};
std::array<char, kFilePathSize> g_root {};

using Path = std::array<char, kFilePathSize>;

// Copies text into a buffer and ends it with '\' when it is not empty and does not end in one
// already (a trailing Shift-JIS trail byte 0x5C counts, as it always has). False, with the buffer
// empty, when it does not fit.
bool SetFolder(Path& out, const char* text)
{
    out.fill('\0');
    if (!text)
        return true;
    const std::size_t length = std::strlen(text);
    const bool needsSlash = length > 0 && text[length - 1] != '\\';
    if (length + (needsSlash ? 1 : 0) >= out.size())
        return false;
    std::memcpy(out.data(), text, length);
    if (needsSlash)
        out[length] = '\\';
    return true;
}

// Joins parts without separators into out; false when the result does not fit.
bool Join(Path& out, std::initializer_list<std::string_view> parts)
{
    std::size_t length = 0;
    for (std::string_view part : parts) {
        if (part.size() >= out.size() - length)
            return false;
        std::memcpy(out.data() + length, part.data(), part.size());
        length += part.size();
    }
    out[length] = '\0';
    return true;
}

// Runs the lookup order: for each slot the loose file folder+root+name, then the archive entry
// root+name; finally the loose file named by name alone. loose(path) and packed(entry, archive)
// say whether the attempt succeeded; the first success ends the search. Slots with an empty folder
// all name the same loose file: an attempt that already failed in this search is not made again,
// so a damaged file is reported once, not once per slot.
template <class Loose, class Packed> bool Search(const char* name, Loose loose, Packed packed)
{
    if (!name)
        return false;
    const std::string_view root = g_root.data();
    std::array<std::string_view, kFileSearchSlotCount + 1> triedLoose {};
    std::array<std::string_view, kFileSearchSlotCount> triedPacks {};
    std::size_t looseCount = 0;
    std::size_t packCount = 0;
    std::array<Path, kFileSearchSlotCount + 1> paths {};
    auto tryLoose = [&](std::initializer_list<std::string_view> parts) {
        Path& path = paths[looseCount];
        if (!Join(path, parts))
            return false;
        const std::string_view joined = path.data();
        for (std::size_t i = 0; i < looseCount; ++i)
            if (triedLoose[i] == joined)
                return false;
        triedLoose[looseCount++] = joined;
        return loose(path.data());
    };
    Path entry {};
    const bool entryFits = Join(entry, { root, name });
    for (const FileSearchSlot& slot : g_slots) {
        if (tryLoose({ slot.folder.data(), root, name }))
            return true;
        const std::string_view pack = slot.packFile.data();
        if (pack.empty() || !entryFits)
            continue;
        bool tried = false;
        for (std::size_t i = 0; i < packCount; ++i)
            tried = tried || triedPacks[i] == pack;
        if (tried)
            continue;
        triedPacks[packCount++] = pack;
        if (packed(entry.data(), slot.packFile.data()))
            return true;
    }
    return tryLoose({ name });
}

} // namespace

void FileSetRootPath(const char* path)
{
    if (!SetFolder(g_root, path)) {
        LogPrintRed("FileSetRootPath: the folder name is too long (%zu bytes)", std::strlen(path));
        LogNewLine();
    }
}

void FileSetPackFile(uint32_t slot, const char* folder, const char* packFile)
{
    if (slot >= kFileSearchSlotCount) {
        LogPrintRed("FileSetPackFile: there is no search slot %u", slot);
        LogNewLine();
        return;
    }
    FileSearchSlot& s = g_slots[slot];
    s.packFile.fill('\0');
    const std::size_t packLength = packFile ? std::strlen(packFile) : 0;
    if (!SetFolder(s.folder, folder) || packLength >= s.packFile.size()) {
        s.folder.fill('\0');
        LogPrintRed("FileSetPackFile: the folder or archive name of slot %u is too long", slot);
        LogNewLine();
        return;
    }
    if (packLength > 0)
        std::memcpy(s.packFile.data(), packFile, packLength);
}

bool FileLoad(const char* name, void** data, uint32_t* size, uint64_t maxBytes)
{
    if (data)
        *data = nullptr;
    return Search(
        name, [&](const char* path) { return FileLoadLoose(path, data, size, maxBytes); },
        [&](const char* entry, const char* pack) { return FileLoadFromPack(entry, pack, data, size, maxBytes); });
}

FileStream* FileOpen(const char* name, bool readOnly)
{
    FileStream* stream = nullptr;
    Search(
        name, [&](const char* path) { return (stream = FileOpenLoose(path, readOnly)) != nullptr; },
        [&](const char* entry, const char* pack) {
            return (stream = FileOpenInPack(entry, pack, readOnly)) != nullptr;
        });
    return stream;
}

bool FileResolvePath(char* out, const char* name)
{
    if (!out)
        return false;
    out[0] = '\0';
    auto found = [out](const char* where) {
        // Every candidate was joined in a buffer of this size, so it fits.
        std::memcpy(out, where, std::strlen(where) + 1);
        return true;
    };
    return Search(
        name, [&](const char* path) { return FileLoadLoose(path, nullptr, nullptr, kFileLoadMaxBytes) && found(path); },
        [&](const char* entry, const char* pack) { return FileFindInPack(entry, pack) && found(entry); });
}

bool FileExistsInPack(const char* name)
{
    if (!name)
        return false;
    Path entry {};
    if (!Join(entry, { g_root.data(), name }))
        return false;
    for (const FileSearchSlot& slot : g_slots)
        if (slot.packFile[0] != '\0' && FileFindInPack(entry.data(), slot.packFile.data()))
            return true;
    return false;
}
