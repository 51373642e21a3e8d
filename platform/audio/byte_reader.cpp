/*
 * Implements the two ByteReader sources and two helpers that work over any reader. MemoryReader
 * copies out of a span that views either caller bytes or its own vector. FileReader keeps its FILE
 * handle at base_ plus its logical position, so each read continues where the last read or seek
 * left it. seek_target turns a C-style seek into an absolute position without moving the reader,
 * and read_all rewinds and pulls the whole region in with a single read.
 */
#include "platform/audio/byte_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace plat::audio {

MemoryReader::MemoryReader(std::span<const uint8_t> bytes)
    : bytes_(bytes)
{
}

// owned_ is declared before bytes_, so the vector is already filled when bytes_ is made to view
// it.
MemoryReader::MemoryReader(std::vector<uint8_t> owned)
    : owned_(std::move(owned))
    , bytes_(owned_)
{
}

size_t MemoryReader::read(void* dest, size_t size)
{
    // position_ never passes size(), since seek refuses any position beyond it, so this
    // subtraction cannot wrap.
    const uint64_t left = bytes_.size() - position_;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size, left));
    if (count > 0)
        std::memcpy(dest, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

bool MemoryReader::seek(uint64_t position)
{
    if (position > bytes_.size())
        return false;
    position_ = position;
    return true;
}

std::unique_ptr<FileReader> FileReader::open(const std::string& path, uint64_t offset, uint64_t size)
{
    plat::os::UniqueFile owned(std::fopen(path.c_str(), "rb"));
    if (!owned)
        return nullptr;
    std::FILE* file = owned.get();
    // The region is checked against the file's length, found by seeking to its end: a 5000-byte
    // file opened at offset 1000 has 4000 bytes available, so a size of 4001 is refused.
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return nullptr;
    }
    const long end = std::ftell(file);
    if (end < 0 || offset > static_cast<uint64_t>(end)) {
        return nullptr;
    }
    const uint64_t available = static_cast<uint64_t>(end) - offset;
    if (size == UINT64_MAX)
        size = available;
    if (size > available) {
        return nullptr;
    }
    // The handle is left at the region's start, which is logical position 0.
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        return nullptr;
    }
    return std::unique_ptr<FileReader>(new FileReader(std::move(owned), offset, size));
}

FileReader::FileReader(plat::os::UniqueFile file, uint64_t base, uint64_t size)
    : file_(std::move(file))
    , base_(base)
    , size_(size)
{
}

size_t FileReader::read(void* dest, size_t size)
{
    // size_ - position_ is what is left of the region, so a read never runs past it into the rest
    // of the file.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size, size_ - position_));
    if (count == 0)
        return 0;
    // fread may return fewer bytes than asked; position_ moves by what actually arrived, so it
    // stays in step with the handle.
    const size_t got = std::fread(dest, 1, count, file_.get());
    position_ += got;
    return got;
}

bool FileReader::seek(uint64_t position)
{
    if (position > size_)
        return false;
    // Logical position 0 is base_ in the file, so the handle goes to base_ plus position.
    if (std::fseek(file_.get(), static_cast<long>(base_ + position), SEEK_SET) != 0)
        return false;
    position_ = position;
    return true;
}

int64_t seek_target(const ByteReader& reader, int64_t offset, int whence)
{
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(reader.tell());
    else if (whence == SEEK_END)
        base = static_cast<int64_t>(reader.size());
    else if (whence != SEEK_SET)
        return -1;
    const int64_t target = base + offset;
    return target < 0 ? -1 : target;
}

bool read_all(ByteReader& reader, std::vector<uint8_t>& out, uint64_t limit)
{
    out.clear();
    const uint64_t size = reader.size();
    // The size is checked before any seek or allocation, so an oversized region costs nothing.
    if (size > limit || !reader.seek(0))
        return false;
    out.resize(static_cast<size_t>(size));
    // A short read clears out, so a false result never leaves partial bytes behind.
    if (reader.read(out.data(), out.size()) != out.size()) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace plat::audio
