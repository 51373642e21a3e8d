#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/os/handles.h"

// Decoders read their bytes through this interface and never open a path themselves, so a file
// inside a pack archive and a loose file reach them the same way: the engine's file system wraps
// its stream in a ByteReader. Positions are relative to the start of the readable region.
namespace plat::audio {

class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Reads up to size bytes at the current position; returns the count read (0 at the end).
    virtual size_t read(void* dest, size_t size) = 0;
    // Absolute position in [0, size()]; false leaves the position unchanged.
    virtual bool seek(uint64_t position) = 0;
    virtual uint64_t tell() const = 0;
    virtual uint64_t size() const = 0;
};

// Bytes in memory, either borrowed (the caller keeps them alive) or owned.
class MemoryReader final : public ByteReader {
public:
    explicit MemoryReader(std::span<const uint8_t> bytes);
    explicit MemoryReader(std::vector<uint8_t> owned);
    size_t read(void* dest, size_t size) override;
    bool seek(uint64_t position) override;
    uint64_t tell() const override { return position_; }
    uint64_t size() const override { return bytes_.size(); }

private:
    std::vector<uint8_t> owned_;
    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
};

// A region of a file on disk, read through its own handle (so it may be used from the mixer's
// thread). Used for files that already have a real path, such as a temporary extraction.
class FileReader final : public ByteReader {
public:
    // size UINT64_MAX means "to the end of the file". Null when the file cannot be opened or the
    // region does not lie inside it.
    static std::unique_ptr<FileReader> open(const std::string& path, uint64_t offset = 0, uint64_t size = UINT64_MAX);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    size_t read(void* dest, size_t size) override;
    bool seek(uint64_t position) override;
    uint64_t tell() const override { return position_; }
    uint64_t size() const override { return size_; }

private:
    FileReader(plat::os::UniqueFile file, uint64_t base, uint64_t size);
    plat::os::UniqueFile file_;
    uint64_t base_;
    uint64_t size_;
    uint64_t position_ = 0;
};

// The absolute position a C-style seek (SEEK_SET, SEEK_CUR or SEEK_END and an offset) asks of the
// reader, for the decoder libraries' seek callbacks; -1 for another whence or a position before
// the start. Whether the reader can go there is left to seek.
int64_t seek_target(const ByteReader& reader, int64_t offset, int whence);

// Reads the whole region of a reader (from position 0) into memory; empty on a short read or when
// the region is larger than limit bytes (the longest file of its kind, see sound_file_bounds.h),
// which is refused before a byte is read.
bool read_all(ByteReader& reader, std::vector<uint8_t>& out, uint64_t limit);

} // namespace plat::audio
