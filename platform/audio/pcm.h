#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace plat::audio {

// Integer PCM as a sound file or the engine describes it: 8-bit samples are unsigned, 16-bit
// samples signed little-endian; channels interleaved.
struct PcmFormat {
    uint16_t channels = 0; // 1 or 2
    uint32_t rate = 0; // frames per second
    uint16_t bits = 0; // 8 or 16
    uint32_t frame_bytes() const { return channels * (bits / 8u); }
};

// Samples ready for the mixer: interleaved floats in [-1, 1] at the source rate.
struct PcmData {
    uint16_t channels = 0;
    uint32_t rate = 0;
    std::vector<float> samples;
    uint64_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Integer PCM still in the bytes it was read with (a whole file, the samples at `offset`): a
// sound kept so until it first plays costs its file's bytes rather than twice as many in floats.
struct PcmBytes {
    PcmFormat format;
    std::vector<uint8_t> bytes;
    size_t offset = 0;
    size_t size = 0; // whole frames, inside bytes
    uint64_t frames() const { return format.frame_bytes() ? size / format.frame_bytes() : 0; }
    std::span<const uint8_t> samples() const { return std::span<const uint8_t>(bytes).subspan(offset, size); }
};

// True for the formats the mixer plays: 1-2 channels, 8 or 16 bits, 100..200000 Hz.
bool pcm_format_supported(const PcmFormat& format);

// Converts whole frames of integer PCM (a trailing partial frame is dropped).
PcmData pcm_to_float(const PcmFormat& format, std::span<const uint8_t> bytes);

} // namespace plat::audio
