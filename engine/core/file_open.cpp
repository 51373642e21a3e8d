#include "engine/core/file_internal.h"

#include "platform/paths/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

plat::os::UniqueFd FileOpenRegular(const char* name, bool readOnly, struct stat* st)
{
    if (!name || !*name)
        return {};
    const std::string path = plat::paths::resolve(name);
    // Non-blocking so that a FIFO or device planted under a resource name cannot hang the open;
    // anything but a regular file is refused right after. Regular files ignore the flag.
    plat::os::UniqueFd fd(::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK));
    if (!fd || fstat(fd.get(), st) != 0)
        return {};
    if (!S_ISREG(st->st_mode)) {
        fd.reset();
        errno = EINVAL;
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
