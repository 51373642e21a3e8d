#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/audio/byte_reader.h"
#include "platform/audio/pcm.h"

// RIFF WAVE files holding plain PCM. The walker pads odd-sized chunks, keeps every chunk inside
// the file, and refuses anything it cannot play with a message instead of guessing.
namespace plat::audio {

struct WavLayout {
    PcmFormat format;
    uint64_t data_offset = 0; // from the start of the reader's region
    uint64_t data_size = 0; // whole frames only
    bool truncated = false; // the data chunk claimed more bytes than the file holds
};

// Parses the header and finds the samples; on failure returns nothing and sets error.
std::optional<WavLayout> parse_wav(ByteReader& reader, std::string& error);

// Parses and loads the samples as floats.
std::optional<PcmData> load_wav(ByteReader& reader, std::string& error);

// True when the first bytes look like a RIFF WAVE file.
bool looks_like_wav(ByteReader& reader);

} // namespace plat::audio
