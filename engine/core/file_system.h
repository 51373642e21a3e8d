#pragma once

#include "engine/core/file_name.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

// Every engine file read goes through here. A requested name is relative and Windows-shaped
// ("resource\BGM\title.mid"); it is looked up through 16 search slots, each a folder for loose
// files and an optional PACK archive (see pack_archive.h), and the first hit wins:
//
//   for slot 0..15: the loose file folder+root+name, then the entry root+name of the slot's archive
//   last: the loose file named by the requested name alone
//
// Names are joined without separators (a non-empty folder or root ends in '\'), and every loose
// path reaches the disk through the platform path resolver, so letter case and '\' versus '/' do
// not matter. Names that do not fit the 260-byte buffers are simply not found.
//
// Relative names are taken from the current folder, which the application keeps at the
// executable's folder.

inline constexpr uint32_t kFileSearchSlotCount = 16;

// FileSeek origins.
inline constexpr uint32_t kFileSeekCurrent = 0;
inline constexpr uint32_t kFileSeekBegin = 1;
inline constexpr uint32_t kFileSeekEnd = 2;

// A loose file, or a region of an archive read as if it were a file of its own. Positions are
// offsets in the underlying file, between base and base + size.
struct FileStream {
    int handle = -1; // open file descriptor, never -1 in a returned stream
    uint32_t inPack = 0; // 1 for a region of an archive
    uint32_t base = 0; // file offset of the stream's first byte (0 for a loose file)
    uint32_t size = 0; // stream length
    timespec accessed {}; // the file's times when it was opened, put back on close
    timespec written {};
    // loose file: the normalised path that was opened; region: the archive's path
    std::array<char, kFilePathSize> name {};
};

// Clears the root, then copies path (when not null) and ends a non-empty root with '\'. A path
// too long for the buffer leaves the root empty and logs the refusal.
void FileSetRootPath(const char* path);

// Sets search slot 0..15: the folder for loose files (ended with '\' when not empty) and the PACK
// archive's path (empty or null: none). A slot number out of range or a name too long is refused
// with a log line and leaves the slot empty.
void FileSetPackFile(uint32_t slot, const char* folder, const char* packFile);

// A block's size is a u32, so no loose file past this can be loaded.
inline constexpr uint64_t kFileLoadMaxBytes = UINT32_MAX;

// Loads a whole file into a new block that the caller releases with FileFree; an LZSS
// block is expanded (size is then the decoded size). A damaged archive directory or LZSS block is
// logged in red and counts as not found there. A file longer than maxBytes (the longest file of
// its kind the caller can take), loose or packed, is refused in red naming it, unread, and so is an
// LZSS block that would expand past it and anything there that is not a regular file. With data
// null it only tests that the file is there.
bool FileLoad(const char* name, void** data, uint32_t* size, uint64_t maxBytes = kFileLoadMaxBytes);
void FileFree(void* data);
// Owns a block FileLoad handed out, so every early return gives it back.
struct FileBlockFree {
    void operator()(void* data) const { FileFree(data); }
};
using FileBlock = std::unique_ptr<void, FileBlockFree>;

// How FileReadWhole ended.
enum class FileWholeEnd {
    Read,
    Missing, // nothing there (ENOENT, ENOTDIR)
    Unreadable, // there, but it could not be opened or read; error holds errno
    Refused, // not a regular file, or longer than allowed; logged in red with the name
};
struct FileWholeResult {
    FileWholeEnd end = FileWholeEnd::Missing;
    int error = 0;
};

// Reads the loose file at name (the game's spelling, through the path resolver; no search slots
// or archives) whole into out. A FIFO or a device under the name is refused without waiting on it,
// and so is a file longer than maxBytes, so a planted name can neither hang the game nor make it
// read without end. out is empty unless the result is Read.
FileWholeResult FileReadWhole(const char* name, std::size_t maxBytes, std::string& out);

// Reads the first count bytes (all of a shorter file) of the loose file at name into out, whatever
// the file's length: for records read by their first bytes, where a longer file is still the
// player's. Anything but a regular file is refused as FileReadWhole refuses it.
FileWholeResult FileReadHead(const char* name, std::size_t count, std::string& out);

// Opens a stream. Archive regions are read as stored (no LZSS expansion). Null when not found.
FileStream* FileOpen(const char* name, bool readOnly);

// Writes into out (kFilePathSize bytes) where the name would be found: the loose path as joined
// (folder+root+name), for an archive entry root+name (not a path on disk), or the plain name.
// False, with out empty, when it is nowhere.
bool FileResolvePath(char* out, const char* name);

// True when root+name is an entry of any slot's archive.
bool FileExistsInPack(const char* name);

// Copies the file (as a stream, so LZSS data stays compressed) into a new file of the program's
// private temporary folder and writes its real path into outPath (kFilePathSize bytes). The file is
// named "NNNN_" + the last part of the name, NNNN counting extractions from 0000. The caller
// deletes it when done; the folder goes at exit, or, after a run that never reached its exit, at
// the next start (plat::os::remove_abandoned_temp_dirs). A file longer than maxBytes (the longest
// of its kind) is refused in red naming it, before anything is copied.
bool FileExtractToTemp(const char* name, char* outPath, uint64_t maxBytes = kFileLoadMaxBytes);

uint32_t FileGetSize(const FileStream* stream); // 0 for null

// Reads min(size, bytes left) at the current position and returns the count; 0 for null.
uint32_t FileRead(FileStream* stream, uint32_t size, void* buffer);

// Moves by offset from the current position, the stream start or its end (kFileSeek*); any other
// origin keeps the position. False, position unchanged, for null or a target outside the stream.
bool FileSeek(FileStream* stream, int32_t offset, uint32_t origin);

// Puts the file's times back (as far as the system allows), closes it and frees the stream. Null
// is ignored.
void FileClose(FileStream* stream);

// Owns an open stream and closes it on every path out of the function that opened it.
struct FileStreamCloser {
    void operator()(FileStream* stream) const { FileClose(stream); }
};
using UniqueFileStream = std::unique_ptr<FileStream, FileStreamCloser>;
