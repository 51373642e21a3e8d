#pragma once

#include "engine/core/file_system.h"

#include "platform/audio/byte_reader.h"

#include <memory>

// Lets the audio decoders read a file system stream, so a sound packed in an archive and a loose
// one reach them the same way. The reader owns the stream and closes it.
class FileStreamReader final : public plat::audio::ByteReader {
public:
    // Null when the name is found nowhere.
    static std::unique_ptr<FileStreamReader> Open(const char* name);
    explicit FileStreamReader(FileStream* stream);
    ~FileStreamReader() override;
    FileStreamReader(const FileStreamReader&) = delete;
    FileStreamReader& operator=(const FileStreamReader&) = delete;

    size_t read(void* dest, size_t size) override;
    bool seek(uint64_t position) override;
    uint64_t tell() const override { return position_; }
    uint64_t size() const override { return FileGetSize(stream_); }

private:
    FileStream* stream_;
    uint64_t position_ = 0;
};
