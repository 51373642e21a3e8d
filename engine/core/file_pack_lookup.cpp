#include "engine/core/file_internal.h"
#include "engine/core/log.h"
#include "engine/core/pack_archive.h"
#include "engine/core/sjis_text.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

// Every lookup used to read the whole directory again. A parsed directory is now kept per archive
// path and used only while the file is the same one (device, inode) with the same size,
// modification and change times, so a lookup answers exactly what rereading would.

namespace {

struct CachedDirectory {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};
    bool valid = false; // false: the archive is damaged (already logged)
    PackDirectory directory;
};

// Enough for the game's two archives and then some; a full cache simply starts over.
constexpr std::size_t kCacheLimit = 32;

std::mutex g_cacheMutex;
int g_settleSeconds = 2;
std::unordered_map<std::string, std::shared_ptr<const CachedDirectory>> g_cache;

// Runs of separators become one. A double-byte character's second byte may equal the separator,
// so such pairs pass whole.
std::string CollapseDoubledSeparators(const char* name)
{
    std::string out;
    bool afterSeparator = false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (IsSjisLeadByte(static_cast<uint8_t>(*c)) && c[1] != '\0') {
            out.push_back(*c);
            out.push_back(*++c);
            afterSeparator = false;
            continue;
        }
        const bool separator = *c == '\\';
        if (!(separator && afterSeparator))
            out.push_back(*c);
        afterSeparator = separator;
    }
    return out;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Matches(const CachedDirectory& cached, const struct stat& st)
{
    return cached.device == st.st_dev && cached.inode == st.st_ino && cached.size == st.st_size
        && SameTime(cached.modified, st.st_mtim) && SameTime(cached.changed, st.st_ctim);
}

// File times tick coarsely: an archive rewritten within the same tick keeps its times. One written
// in the last seconds may still change unseen, so its directory is read but not kept.
bool Settled(const struct stat& st)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec >= g_settleSeconds && now.tv_sec - st.st_ctim.tv_sec >= g_settleSeconds;
}

void LogDamaged(const char* archivePath, const std::string& reason)
{
    LogPrintRed("PACK archive \"%s\" is damaged: %s", archivePath, reason.c_str());
    LogNewLine();
}

std::shared_ptr<const CachedDirectory> ReadDirectory(int fd, const char* archivePath, const struct stat& st)
{
    auto cached = std::make_shared<CachedDirectory>();
    cached->device = st.st_dev;
    cached->inode = st.st_ino;
    cached->size = st.st_size;
    cached->modified = st.st_mtim;
    cached->changed = st.st_ctim;

    const auto archiveSize = static_cast<uint64_t>(st.st_size);
    std::vector<uint8_t> bytes(kPackHeaderSize);
    std::string reason;
    uint32_t count = 0;
    if (archiveSize >= kPackHeaderSize && !FileReadAt(fd, bytes.data(), bytes.size(), 0)) {
        LogDamaged(archivePath, "the header cannot be read");
        return cached;
    }
    if (!PackReadHeader(bytes, archiveSize, &count, &reason)) {
        LogDamaged(archivePath, reason);
        return cached;
    }
    // The count was checked against the file's size, so this allocation is bounded by it.
    bytes.resize(kPackHeaderSize + std::size_t { count } * kPackEntrySize);
    if (!FileReadAt(fd, bytes.data() + kPackHeaderSize, bytes.size() - kPackHeaderSize, kPackHeaderSize)) {
        LogDamaged(archivePath, "the directory is cut short");
        return cached;
    }
    if (!PackParseDirectory(bytes, archiveSize, cached->directory, &reason)) {
        LogDamaged(archivePath, reason);
        return cached;
    }
    cached->valid = true;
    return cached;
}

} // namespace

bool FilePackLookup(int fd, const struct stat& st, const char* archivePath, const char* normalisedName,
    uint32_t* offset, uint32_t* size)
{

    std::shared_ptr<const CachedDirectory> cached;
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(archivePath);
        if (it != g_cache.end() && Matches(*it->second, st))
            cached = it->second;
    }
    if (!cached) {
        cached = ReadDirectory(fd, archivePath, st);
        std::lock_guard lock(g_cacheMutex);
        if (Settled(st)) {
            if (g_cache.size() >= kCacheLimit)
                g_cache.clear();
            g_cache.insert_or_assign(archivePath, cached);
        } else {
            g_cache.erase(archivePath);
        }
    }
    if (!cached->valid)
        return false;

    const PackEntryInfo* entry
        = PackFindEntry(cached->directory, FileCrc32(normalisedName, std::strlen(normalisedName)));
    if (!entry) {
        // Some of the game's names carry a doubled separator ("resource\BGM\\x.mp3"). Our own
        // archives pack that spelling, but one packed from a folder tree holds the single one.
        const std::string collapsed = CollapseDoubledSeparators(normalisedName);
        if (collapsed != normalisedName)
            entry = PackFindEntry(cached->directory, FileCrc32(collapsed.data(), collapsed.size()));
    }
    if (!entry)
        return false;
    if (!entry->inRange) {
        LogPrintRed("PACK archive \"%s\" is damaged: the data of \"%s\" (offset %u, %u bytes) lies past its end",
            archivePath, normalisedName, entry->offset, entry->size);
        LogNewLine();
        return false;
    }
    *offset = entry->offset;
    *size = entry->size;
    return true;
}

void FilePackSetSettleSeconds(int seconds)
{
    std::lock_guard lock(g_cacheMutex);
    g_settleSeconds = seconds;
    g_cache.clear();
}
