/*
 * Opens a loose file or an archive region as a FileStream, then reads, seeks and closes it through
 * the stream's descriptor. Both openers check the name, open a regular file with a length cap and
 * pass the descriptor to MakeStream. MakeStream records base, size, the file's times and a name,
 * then places the descriptor at base. Later calls take the position from the descriptor itself
 * (lseek with SEEK_CUR) and keep every read and seek within base..base+size, so an archive region
 * reads like a file of its own. FileClose puts the recorded access and modify times back before
 * closing.
 */
#include "engine/core/file_internal.h"
#include "engine/core/pack_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills the parts of a stream common to both kinds and hands it out.
FileStream* MakeStream(plat::os::UniqueFd fd, const struct stat& st, uint32_t inPack, uint32_t base, uint32_t size,
    const std::array<char, kFilePathSize>& name)
{
    auto stream = std::make_unique<FileStream>();
    stream->inPack = inPack;
    stream->base = base;
    stream->size = size;
    stream->accessed = st.st_atim;
    stream->written = st.st_mtim;
    stream->name = name;
    // The descriptor is placed at the stream start before anything is handed out; on failure the
    // unique_ptr frees the stream and the descriptor stays with its UniqueFd.
    if (::lseek(fd.get(), static_cast<off_t>(base), SEEK_SET) < 0)
        return nullptr;
    // Released only after every step succeeded; from here the stream holds the raw descriptor and
    // FileClose closes it.
    stream->handle = fd.release();
    return stream.release();
}

uint64_t Position(const FileStream* stream)
{
    // The position is kept nowhere but in the descriptor; a failing lseek is taken as 0.
    const off_t position = ::lseek(stream->handle, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

} // namespace

FileStream* FileOpenLoose(const char* path, bool readOnly)
{
    std::array<char, kFilePathSize> name {};
    // A loose stream records this normalised spelling as its name; a path that cannot be
    // normalised is not opened.
    if (!NormalizeFileName(name, path))
        return nullptr;
    struct stat st { };
    // A stream's size and positions are u32.
    plat::os::UniqueFd fd = FileOpenRegular(path, readOnly, UINT32_MAX, &st);
    if (!fd)
        return nullptr;
    // Base 0 and inPack 0 mark a loose file; the whole file is the stream.
    return MakeStream(std::move(fd), st, 0, 0, static_cast<uint32_t>(st.st_size), name);
}

FileStream* FileOpenInPack(const char* entryName, const char* packFile, bool readOnly)
{
    std::array<char, kFilePathSize> normalised {};
    std::array<char, kFilePathSize> archiveName {};
    const std::size_t archiveLength = std::strlen(packFile);
    // The archive path is copied for the stream's name, so an entry name that cannot be normalised
    // or an archive path that does not fit is refused before anything is opened.
    if (!NormalizeFileName(normalised, entryName) || archiveLength >= archiveName.size())
        return nullptr;
    std::memcpy(archiveName.data(), packFile, archiveLength);
    struct stat st { };
    plat::os::UniqueFd fd = FileOpenRegular(packFile, readOnly, kPackLargestFile, &st);
    if (!fd)
        return nullptr;
    uint32_t offset = 0;
    uint32_t size = 0;
    // The lookup gives the entry's offset in the archive, which becomes the stream's base, and its
    // stored size.
    if (!FilePackLookup(fd.get(), st, packFile, normalised.data(), &offset, &size))
        return nullptr;
    return MakeStream(std::move(fd), st, 1, offset, size, archiveName);
}

uint32_t FileGetSize(const FileStream* stream) { return stream ? stream->size : 0; }

uint32_t FileRead(FileStream* stream, uint32_t size, void* buffer)
{
    if (!stream || !buffer)
        return 0;
    // Summed in 64 bits so base + size cannot wrap. Example: base 100, size 10, end 110; at offset
    // 106 a request for 100 bytes reads min(100, 4) = 4.
    const uint64_t end = uint64_t { stream->base } + stream->size;
    const uint64_t position = Position(stream);
    if (position >= end)
        return 0;
    const auto wanted = static_cast<std::size_t>(std::min<uint64_t>(size, end - position));
    auto* out = static_cast<uint8_t*>(buffer);
    std::size_t done = 0;
    // Loops because read may return fewer bytes than asked; an EINTR is retried.
    while (done < wanted) {
        const ssize_t got = ::read(stream->handle, out + done, wanted - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the file shrank under us: report what was read
        done += static_cast<std::size_t>(got);
    }
    return static_cast<uint32_t>(done);
}

bool FileSeek(FileStream* stream, int32_t offset, uint32_t origin)
{
    if (!stream)
        return false;
    // Worked in 64 bits so an int32 offset added to a u32 base or end cannot overflow. Example:
    // base 100, size 10, at 107: -2 from current gives 105, accepted; INT32_MIN from the start
    // gives 100 - 2^31, below base, refused.
    const int64_t base = stream->base;
    const int64_t end = base + stream->size;
    const auto current = static_cast<int64_t>(Position(stream));
    int64_t target = current;
    switch (origin) {
    case kFileSeekCurrent:
        target = current + offset;
        break;
    case kFileSeekBegin:
        target = base + offset;
        break;
    case kFileSeekEnd:
        target = end + offset;
        break;
    // An unknown origin leaves target at current, which passes the range check, so the call
    // re-sets the same position and returns true.
    default:
        break;
    }
    if (target < base || target > end)
        return false;
    return ::lseek(stream->handle, static_cast<off_t>(target), SEEK_SET) >= 0;
}

void FileClose(FileStream* stream)
{
    if (!stream)
        return;
    // Taking ownership first means the stream is freed even though the results of futimens and
    // close are ignored.
    std::unique_ptr<FileStream> owned(stream);
    // Reading should not mark resources as touched; a file we may not change times on is fine as is.
    const timespec times[2] = { owned->accessed, owned->written };
    (void)futimens(owned->handle, times);
    ::close(owned->handle);
}
