#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Ogg Vorbis encoding, for the tools that make sound files (the engine itself only decodes).
namespace plat::audio {

struct OggEncodeOptions {
    int channels = 2; // interleaved in the samples
    uint32_t rate = 44100;
    float quality = 0.3f; // the encoder's VBR quality, -0.1 .. 1.0
    int serial = 1; // stream serial number: fixed, so the same samples give the same bytes
};

// The samples (interleaved 16-bit PCM) as an Ogg Vorbis file. False, with error set, when
// the encoder refuses the options.
bool EncodeOggVorbis(
    std::span<const int16_t> samples, const OggEncodeOptions& options, std::vector<uint8_t>& out, std::string& error);

} // namespace plat::audio
