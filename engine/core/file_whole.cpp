#include "engine/core/file_internal.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open refuses a file already too long; this catches one that grew while it was read.
FileWholeResult RefuseLonger(const char* name, std::size_t maxBytes, std::string& out)
{
    out.clear();
    LogPrintRed("%s: longer than %zu bytes, not read", name, maxBytes);
    LogNewLine();
    return { FileWholeEnd::Refused, 0 };
}

// The open both readers share: a regular file of at most maxBytes. On failure, why is in failure.
plat::os::UniqueFd OpenLoose(const char* name, uint64_t maxBytes, struct stat* st, FileWholeResult& failure)
{
    errno = 0;
    plat::os::UniqueFd fd = FileOpenRegular(name, true, maxBytes, st);
    if (!fd) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            failure = { FileWholeEnd::Missing, error };
        else if (error == EINVAL || error == EFBIG)
            failure = { FileWholeEnd::Refused, 0 };
        else
            failure = { FileWholeEnd::Unreadable, error };
    }
    return fd;
}

// Reads into out from have until out is full or the file ends, moving have on; the error, or 0.
int ReadInto(int fd, std::string& out, std::size_t& have)
{
    while (have < out.size()) {
        const ssize_t got = ::read(fd, out.data() + have, out.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    return 0;
}

} // namespace

FileWholeResult FileReadWhole(const char* name, std::size_t maxBytes, std::string& out)
{
    out.clear();
    if (name == nullptr || *name == '\0')
        return { FileWholeEnd::Missing, ENOENT };
    struct stat st { };
    FileWholeResult failure;
    const plat::os::UniqueFd fd = OpenLoose(name, maxBytes, &st, failure);
    if (!fd)
        return failure;
    // One byte past the limit is asked for, so a file that grew since it was opened is caught too.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (have <= maxBytes) {
        if (have == out.size())
            out.resize(std::min(out.size() * 2, maxBytes + 1));
        const std::size_t before = have;
        if (const int error = ReadInto(fd.get(), out, have); error != 0) {
            out.clear();
            return { FileWholeEnd::Unreadable, error };
        }
        if (have == before || have < out.size())
            break;
    }
    if (have > maxBytes)
        return RefuseLonger(name, maxBytes, out);
    out.resize(have);
    return { FileWholeEnd::Read, 0 };
}

FileWholeResult FileReadHead(const char* name, std::size_t count, std::string& out)
{
    out.clear();
    if (name == nullptr || *name == '\0')
        return { FileWholeEnd::Missing, ENOENT };
    struct stat st { };
    FileWholeResult failure;
    // Any length opens: only the first count bytes are ever read, so a long file costs no more.
    const plat::os::UniqueFd fd = OpenLoose(name, UINT64_MAX, &st, failure);
    if (!fd)
        return failure;
    out.resize(count);
    std::size_t have = 0;
    if (const int error = ReadInto(fd.get(), out, have); error != 0) {
        out.clear();
        return { FileWholeEnd::Unreadable, error };
    }
    out.resize(have);
    return { FileWholeEnd::Read, 0 };
}
