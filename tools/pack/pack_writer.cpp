/*
 * Lays out a PACK archive in memory and then writes it to disk. The archive is a header of magic
 * and entry count, a zeroed directory of fixed-size records, then each entry's bytes in source
 * order, optionally LZSS-encoded. PackBuild fills each directory record after appending that
 * entry's data. PackWriteFile builds the whole archive before it touches the disk.
 */
#include "tools/pack/pack_writer.h"

#include "engine/core/file_name.h"
#include "engine/core/lzss_encoder.h"
#include "engine/core/pack_archive.h"
#include "engine/core/sjis_text.h"
#include "platform/os/le_bytes.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// The name field keeps as much of the normalised name as fits before its terminator, never half a
// double-byte character.
void PutName(uint8_t* field, const char* normalised)
{
    // Copies at most kPackNameSize - 1 bytes and writes no terminator, relying on the field
    // already being zero. With a 64-byte field, a 104-byte ASCII name keeps 63 bytes. If a lead
    // byte sat at 62, its step of 2 would reach 64, so the copy would stop at 62.
    const std::size_t length = std::strlen(normalised);
    std::size_t keep = 0;
    while (keep < length) {
        // A lead byte in the last position has no trail byte, so it is copied as a single byte.
        const std::size_t step = IsSjisLeadByte(static_cast<uint8_t>(normalised[keep])) && keep + 1 < length ? 2 : 1;
        if (keep + step > kPackNameSize - 1)
            break;
        keep += step;
    }
    std::memcpy(field, normalised, keep);
}

} // namespace

bool PackBuild(std::span<const PackSource> sources, std::vector<uint8_t>& archive, std::string* error)
{
    archive.clear();
    // The game refuses a directory of more entries, so none is made.
    if (sources.size() > kPackMostEntries) {
        SetError(error,
            "too many entries: " + std::to_string(sources.size()) + ", at most " + std::to_string(kPackMostEntries));
        return false;
    }
    const std::size_t directoryEnd = kPackHeaderSize + sources.size() * kPackEntrySize;
    // Zero-filling the directory up front gives every name field its terminator.
    archive.assign(directoryEnd, 0);
    std::memcpy(archive.data(), "PACK", 4);
    plat::le::put_u32(archive, 4, static_cast<uint32_t>(sources.size()));

    for (std::size_t i = 0; i < sources.size(); ++i) {
        const PackSource& source = sources[i];
        std::array<char, kFilePathSize> normalised {};
        if (source.name.empty() || !NormalizeFileName(normalised, source.name)) {
            SetError(error, "entry name \"" + source.name + "\" is empty or longer than 259 bytes");
            return false;
        }
        std::vector<uint8_t> compressed;
        std::span<const uint8_t> data = source.data;
        if (source.lzss) {
            compressed = LzssEncodeBlock(source.data);
            data = compressed;
        }
        // Offsets count from the archive's start, so the first entry's data begins at
        // directoryEnd. The check runs in 64 bits and cannot wrap.
        const uint64_t offset = archive.size();
        if (offset + data.size() > UINT32_MAX) {
            SetError(error, "the archive would pass 4 GiB at \"" + source.name + "\"");
            return false;
        }
        archive.insert(archive.end(), data.begin(), data.end());
        // The record pointer is taken after the insert, which may move the buffer.
        uint8_t* record = archive.data() + kPackHeaderSize + i * kPackEntrySize;
        PutName(record, normalised.data());
        const std::span<uint8_t> fields(record, kPackEntrySize);
        // The CRC covers the full normalised name, even when the name field holds only its start.
        plat::le::put_u32(fields, kPackCrcField, FileCrc32(normalised.data(), std::strlen(normalised.data())));
        plat::le::put_u32(fields, kPackOffsetField, static_cast<uint32_t>(offset));
        plat::le::put_u32(fields, kPackSizeField, static_cast<uint32_t>(data.size()));
    }
    return true;
}

bool PackWriteFile(const std::string& path, std::span<const PackSource> sources, std::string* error)
{
    std::vector<uint8_t> archive;
    if (!PackBuild(sources, archive, error))
        return false;
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        out.close();
        // Checked after close so that a failure while flushing is caught too.
        if (!out) {
            std::remove(temporary.c_str());
            SetError(error, "cannot write \"" + temporary + "\"");
            return false;
        }
    }
    std::error_code code;
    // An existing archive at path is only replaced by this rename, so a failed build or write
    // leaves it as it was.
    std::filesystem::rename(temporary, path, code);
    if (code) {
        std::remove(temporary.c_str());
        SetError(error, "cannot rename \"" + temporary + "\" to \"" + path + "\": " + code.message());
        return false;
    }
    return true;
}
