/*
 * Adapts a FileStream to the audio ByteReader interface, counting its own position from the stream
 * start. Open finds the name read-only, the constructor rewinds to the stream start and the
 * destructor closes the stream.
 */
#include "engine/core/file_stream_reader.h"

#include <algorithm>
#include <limits>

std::unique_ptr<FileStreamReader> FileStreamReader::Open(const char* name)
{
    FileStream* stream = FileOpen(name, true);
    if (!stream)
        return nullptr;
    return std::make_unique<FileStreamReader>(stream);
}

FileStreamReader::FileStreamReader(FileStream* stream)
    : stream_(stream)
{
    FileSeek(stream_, 0, kFileSeekBegin);
}

FileStreamReader::~FileStreamReader() { FileClose(stream_); }

size_t FileStreamReader::read(void* dest, size_t size)
{
    // FileRead takes a u32 count, so larger requests are clamped; the caller sees the shorter
    // count returned.
    size = std::min<size_t>(size, std::numeric_limits<uint32_t>::max());
    const uint32_t got = FileRead(stream_, static_cast<uint32_t>(size), dest);
    position_ += got;
    return got;
}

bool FileStreamReader::seek(uint64_t position)
{
    // A position past the stream or past int32 max, the largest offset FileSeek takes, is refused
    // without moving.
    if (position > size() || position > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
        || !FileSeek(stream_, static_cast<int32_t>(position), kFileSeekBegin))
        return false;
    position_ = position;
    return true;
}
