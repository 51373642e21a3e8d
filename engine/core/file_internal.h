#pragma once

#include "engine/core/file_system.h"
#include "platform/os/handles.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

// Building blocks shared by the file system's sources; callers use file_system.h.

// The one open of every loose file and archive: a Windows-shaped name through the path resolver,
// read-only, or read and write. Only regular files of at most maxBytes open; st receives the
// file's status. Something else under the name (a FIFO, a device, a folder) or a longer file is
// refused in red naming it, without waiting on it or reading a byte of it. On failure errno tells
// why: EINVAL for a name that is there but is not a regular file, EFBIG for one that is too long,
// ENOENT or ENOTDIR (not logged) for nothing there.
plat::os::UniqueFd FileOpenRegular(const char* name, bool readOnly, uint64_t maxBytes, struct stat* st);

// Reads exactly size bytes at offset; false on an error or when the file ends first.
bool FileReadAt(int fd, void* out, std::size_t size, uint64_t offset);

// Finds an entry in an open archive (st: its status) by its normalised name. Damaged archives and
// entries are logged in red and not found. archivePath names the archive in the log and keys the
// directory cache, which is only used while the archive's identity, size and times are unchanged.
bool FilePackLookup(int fd, const struct stat& st, const char* archivePath, const char* normalisedName,
    uint32_t* offset, uint32_t* size);

bool FileLoadLoose(const char* path, void** data, uint32_t* size, uint64_t maxBytes);
// An entry longer than maxBytes is refused in red naming it and the archive, before it is read.
bool FileLoadFromPack(const char* entryName, const char* packFile, void** data, uint32_t* size, uint64_t maxBytes);
bool FileFindInPack(const char* entryName, const char* packFile);
FileStream* FileOpenLoose(const char* path, bool readOnly);
FileStream* FileOpenInPack(const char* entryName, const char* packFile, bool readOnly);

// Takes a loaded block; an LZSS block is replaced by its expansion. False (block freed, logged with
// source) when the LZSS data is damaged or would expand past maxBytes.
bool FileDecodeLzss(const char* source, void** data, uint32_t* size, uint64_t maxBytes);

// A directory is kept only once the archive's times are this many seconds old (2 by default), as
// file times tick too coarsely to tell apart two writes close together. Tests set 0 to reach the
// kept directories at once.
void FilePackSetSettleSeconds(int seconds);
