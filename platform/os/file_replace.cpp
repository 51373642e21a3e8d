#include "platform/os/file_replace.h"

#include "platform/os/handles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace plat::os {

namespace {

    bool WriteAll(int fd, std::span<const unsigned char> bytes)
    {
        while (!bytes.empty()) {
            const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                if (wrote == 0)
                    errno = EIO; // no progress and no reason: not worth waiting on
                return false;
            }
            bytes = bytes.subspan(static_cast<size_t>(wrote));
        }
        return true;
    }

    std::string FolderOf(const std::string& path)
    {
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return ".";
        return slash == 0 ? "/" : path.substr(0, slash);
    }

    // The rename is only lasting once the folder's entry reaches the disk. By then the new file is
    // already the one in place, so a folder that cannot be synced (some file systems refuse it) does
    // not make the replace a failure: the player would be told his save failed while it is there.
    void SyncFolder(const std::string& folder)
    {
        const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd)
            ::fsync(fd.get());
    }

} // namespace

ReplaceResult replace_file_whole(const std::string& path, std::span<const unsigned char> bytes)
{
    const std::string temporary = path + ".tmp";
    // A temporary file left by a crash, or a link someone put there, goes first: the new one is
    // then created exclusively, so the bytes can only land in a file made here and now. Should
    // something appear there in between, the create fails and nothing is written. Whatever keeps
    // the old one from going also keeps the create from succeeding, which then says why.
    ::unlink(temporary.c_str());
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd)
        return { errno };
    int error = 0;
    if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        error = errno;
    // close reports write-back errors that fsync may have left for it.
    if (::close(fd.release()) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return { error };
    }
    SyncFolder(FolderOf(path));
    return {};
}

} // namespace plat::os
