#include "engine/core/file_internal.h"
#include "engine/core/log.h"
#include "engine/core/sjis_text.h"

#include "platform/os/os.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

uint32_t g_tempCounter = 0;

// The last part of a Windows-shaped name: what follows its last '\' or '/' (a Shift-JIS trail
// byte 0x5C is no separator).
std::string_view LastPart(std::string_view name)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsSjisLeadByte(static_cast<uint8_t>(name[i])) && i + 1 < name.size())
            ++i;
        else if (name[i] == '\\' || name[i] == '/')
            start = i + 1;
    }
    return name.substr(start);
}

bool WriteAll(int fd, const uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

void RemoveTempFolder() { plat::os::remove_private_temp_dir(); }

} // namespace

bool FileExtractToTemp(const char* name, char* outPath, uint64_t maxBytes)
{
    if (!name || !outPath)
        return false;
    outPath[0] = '\0';
    // The source is only read, so resources on a read-only disk extract as well.
    UniqueFileStream stream(FileOpen(name, true));
    if (!stream)
        return false;
    // Checked before the copy is made: a copy costs the disk what the source is long.
    if (FileGetSize(stream.get()) > maxBytes) {
        LogPrintRed("%s: longer than %llu bytes, not copied", name, static_cast<unsigned long long>(maxBytes));
        LogNewLine();
        return false;
    }

    const std::string folder = plat::os::private_temp_dir();
    if (folder.empty()) {
        LogPrintRed("FileExtractToTemp: no temporary folder for \"%s\"", name);
        LogNewLine();
        return false;
    }
    static const bool cleanupRegistered = std::atexit(RemoveTempFolder) == 0;
    (void)cleanupRegistered;

    // Only the last part of the name is kept: the private folder is flat, and the extension must
    // survive for whoever opens the file by its type.
    const std::string_view leaf = LastPart(name);
    const int length = std::snprintf(outPath, kFilePathSize, "%s/%04u_%.*s", folder.c_str(), g_tempCounter,
        static_cast<int>(leaf.size()), leaf.data());
    ++g_tempCounter;
    if (leaf.empty() || length < 0 || static_cast<std::size_t>(length) >= kFilePathSize) {
        outPath[0] = '\0';
        return false;
    }

    // Created exclusively with owner-only access: an existing file is never reused or followed.
    plat::os::UniqueFd out(::open(outPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out) {
        LogPrintRed("FileExtractToTemp: cannot create \"%s\": %s", outPath, std::strerror(errno));
        LogNewLine();
        outPath[0] = '\0';
        return false;
    }
    std::vector<uint8_t> chunk(64 * 1024);
    bool ok = true;
    uint64_t copied = 0;
    for (;;) {
        const uint32_t got = FileRead(stream.get(), static_cast<uint32_t>(chunk.size()), chunk.data());
        if (got == 0)
            break;
        if (!WriteAll(out.get(), chunk.data(), got)) {
            ok = false;
            break;
        }
        copied += got;
    }
    // A source that shrank while it was copied gives a short copy, which is no copy.
    if (copied != FileGetSize(stream.get()))
        ok = false;
    if (::close(out.release()) != 0)
        ok = false;
    if (!ok) {
        LogPrintRed("FileExtractToTemp: writing \"%s\" failed", outPath);
        LogNewLine();
        ::unlink(outPath);
        outPath[0] = '\0';
    }
    return ok;
}
