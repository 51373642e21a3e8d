/*
 * Tests whether an integer PCM format is playable, and converts its whole frames to interleaved
 * floats with the same channel count and rate.
 */
#include "platform/audio/pcm.h"

namespace plat::audio {

bool pcm_format_supported(const PcmFormat& format)
{
    return (format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16)
        && format.rate >= 100 && format.rate <= 200000;
}

PcmData pcm_to_float(const PcmFormat& format, std::span<const uint8_t> bytes)
{
    PcmData out;
    out.channels = format.channels;
    out.rate = format.rate;
    const uint32_t frame_bytes = format.frame_bytes();
    // A frame of no bytes (no channels, or under 8 bits) would divide by zero below, so the empty
    // result is returned.
    if (frame_bytes == 0)
        return out;
    const size_t frames = bytes.size() / frame_bytes;
    const size_t count = frames * format.channels;
    out.samples.resize(count);
    if (format.bits == 8) {
        for (size_t i = 0; i < count; ++i)
            out.samples[i] = (static_cast<int>(bytes[i]) - 128) / 128.0f;
    } else {
        for (size_t i = 0; i < count; ++i) {
            // Low byte first, and the int16_t cast makes 0xFFFF read as -1.
            const auto value = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            out.samples[i] = value / 32768.0f;
        }
    }
    return out;
}

} // namespace plat::audio
