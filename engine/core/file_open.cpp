#include "engine/core/file_internal.h"
#include "engine/core/log.h"

#include "platform/paths/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

plat::os::UniqueFd FileOpenRegular(const char* name, bool readOnly, uint64_t maxBytes, struct stat* st)
{
    if (!name || !*name)
        return {};
    const std::string path = plat::paths::resolve(name);
    // Non-blocking so that a FIFO or device planted under a resource name cannot hang the open;
    // anything but a regular file is refused right after. Regular files ignore the flag.
    plat::os::UniqueFd fd(::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK));
    // A folder opened for writing fails at the open rather than at the check below.
    const bool folderForWriting = !fd && errno == EISDIR;
    if (!folderForWriting && (!fd || fstat(fd.get(), st) != 0))
        return {};
    // Checked before a byte is read: a sparse file of gigabytes under a resource name costs
    // nothing to refuse, but seconds and its whole length in memory to read first.
    if (folderForWriting || !S_ISREG(st->st_mode)) {
        LogPrintRed("%s: not a regular file, not read", name);
        LogNewLine();
        errno = EINVAL;
        return {};
    }
    if (static_cast<uint64_t>(st->st_size) > maxBytes) {
        LogPrintRed("%s: longer than %llu bytes, not read", name, static_cast<unsigned long long>(maxBytes));
        LogNewLine();
        errno = EFBIG;
        return {};
    }
    return fd;
}

bool FileReadAt(int fd, void* out, std::size_t size, uint64_t offset)
{
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
        const ssize_t got = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}
