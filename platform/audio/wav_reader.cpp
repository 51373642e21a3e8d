/*
 * Parses RIFF WAVE headers. parse_wav walks the chunks after the 12-byte RIFF header, keeps the
 * first fmt chunk and the first data chunk, and checks the format before returning where the
 * samples lie. load_wav reads that region in one piece and converts it with pcm_to_float, while
 * looks_like_wav checks only the magic bytes. Every read goes through read_at, which seeks and
 * then requires the full byte count.
 */
#include "platform/audio/wav_reader.h"

#include "platform/os/le_bytes.h"

#include <array>
#include <cstring>
#include <vector>

namespace plat::audio {
namespace {

    // Fails on a failed seek or a short read, so a partly filled buffer is never used.
    bool read_at(ByteReader& reader, uint64_t position, void* dest, size_t size)
    {
        return reader.seek(position) && reader.read(dest, size) == size;
    }

    constexpr uint16_t kFormatPcm = 1;

} // namespace

bool looks_like_wav(ByteReader& reader)
{
    std::array<uint8_t, 12> head {};
    const bool ok = read_at(reader, 0, head.data(), head.size()) && std::memcmp(head.data(), "RIFF", 4) == 0
        && std::memcmp(head.data() + 8, "WAVE", 4) == 0;
    // Rewinds whatever the result, so the reader can be handed to a parser at its start.
    reader.seek(0);
    return ok;
}

std::optional<WavLayout> parse_wav(ByteReader& reader, std::string& error)
{
    const uint64_t file_size = reader.size();
    std::array<uint8_t, 12> head {};
    if (file_size < head.size() || !read_at(reader, 0, head.data(), head.size())) {
        error = "WAV file too short for a RIFF header";
        return std::nullopt;
    }
    if (std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }

    WavLayout layout;
    bool have_format = false;
    bool have_data = false;
    uint16_t format_tag = 0;
    uint16_t block_align = 0;
    uint64_t position = 12;
    // Stops once both chunks are found, or when fewer than 8 bytes remain for another chunk
    // header. Chunks after that are never read.
    while (position + 8 <= file_size && !(have_format && have_data)) {
        std::array<uint8_t, 8> chunk {};
        if (!read_at(reader, position, chunk.data(), chunk.size())) {
            error = "WAV chunk header could not be read";
            return std::nullopt;
        }
        const uint64_t body = position + 8;
        // This cannot wrap, because the loop condition keeps body at or below file_size.
        const uint64_t available = file_size - body;
        // Held in 64 bits, so body + size + 1 below cannot overflow even for a size of 0xFFFFFFFF.
        uint64_t size = le::get_u32(chunk, 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && !have_format) {
            // 16 bytes is the plain PCM record, 18 the extended one with its (empty) extra size.
            if (size != 16 && size != 18) {
                error = "WAV fmt chunk has " + std::to_string(size) + " bytes (16 or 18 expected)";
                return std::nullopt;
            }
            std::array<uint8_t, 18> fmt {};
            // The buffer is 18 bytes so both accepted sizes fit, and a 16-byte record leaves the
            // last two bytes at zero.
            if (size > available || !read_at(reader, body, fmt.data(), static_cast<size_t>(size))) {
                error = "WAV fmt chunk runs past the end of the file";
                return std::nullopt;
            }
            format_tag = le::get_u16(fmt, 0);
            layout.format.channels = le::get_u16(fmt, 2);
            layout.format.rate = le::get_u32(fmt, 4);
            block_align = le::get_u16(fmt, 12);
            layout.format.bits = le::get_u16(fmt, 14);
            have_format = true;
        } else if (std::memcmp(chunk.data(), "data", 4) == 0 && !have_data) {
            // A data chunk longer than the file is cut to the bytes present and marked truncated
            // instead of being rejected.
            if (size > available) {
                size = available;
                layout.truncated = true;
            }
            layout.data_offset = body;
            layout.data_size = size;
            have_data = true;
        } else if (size > available) {
            break; // a trailing chunk cut short: nothing more to find
        }
        // Chunks are padded to an even length. A 3-byte chunk at 12 moves position to 12 + 8 + 3 +
        // 1 = 24.
        position = body + size + (size & 1);
    }

    if (!have_format) {
        error = "WAV file has no fmt chunk";
        return std::nullopt;
    }
    // The checks run in a fixed order: fmt present, PCM tag, supported format, block alignment,
    // data present, and then a non-empty data chunk. Only the first failure is reported.
    if (format_tag != kFormatPcm) {
        error = "WAV data is not PCM (format tag " + std::to_string(format_tag) + ")";
        return std::nullopt;
    }
    if (!pcm_format_supported(layout.format)) {
        error = "WAV format not supported (" + std::to_string(layout.format.channels) + " channels, "
            + std::to_string(layout.format.bits) + " bits, " + std::to_string(layout.format.rate) + " Hz)";
        return std::nullopt;
    }
    if (block_align != layout.format.frame_bytes()) {
        error = "WAV block alignment " + std::to_string(block_align) + " does not match the format";
        return std::nullopt;
    }
    if (!have_data) {
        error = "WAV file has no data chunk";
        return std::nullopt;
    }
    // Drops a trailing partial frame. For example, 10 bytes with 4-byte frames become 8.
    layout.data_size -= layout.data_size % layout.format.frame_bytes();
    if (layout.data_size == 0) {
        error = "WAV data chunk holds no samples";
        return std::nullopt;
    }
    return layout;
}

std::optional<PcmData> load_wav(ByteReader& reader, std::string& error)
{
    const auto layout = parse_wav(reader, error);
    if (!layout)
        return std::nullopt;
    // data_size has already been held within the file, so this allocation never exceeds the
    // reader's size.
    std::vector<uint8_t> bytes(static_cast<size_t>(layout->data_size));
    if (!read_at(reader, layout->data_offset, bytes.data(), bytes.size())) {
        error = "WAV samples could not be read";
        return std::nullopt;
    }
    return pcm_to_float(layout->format, bytes);
}

} // namespace plat::audio
