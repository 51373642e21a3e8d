/*
 * Writes 16-bit mono samples as a complete RIFF WAVE file in memory: a 44-byte header, then each
 * sample in little-endian order.
 */
#include "tools/sample-resources/audio_makers.h"

#include "platform/os/le_bytes.h"

namespace samples {

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t rate)
{
    const uint32_t data_size = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out { 'R', 'I', 'F', 'F' };
    out.reserve(44 + data_size);
    // The RIFF size counts every byte after this field, which is 36 header bytes plus the data, so
    // 100 samples give 236.
    plat::le::append_u32(out, 36 + data_size);
    out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    plat::le::append_u32(out, 16);
    plat::le::append_u16(out, 1); // PCM
    plat::le::append_u16(out, 1); // mono
    plat::le::append_u32(out, rate);
    plat::le::append_u32(out, rate * 2); // bytes per second
    plat::le::append_u16(out, 2); // block align
    plat::le::append_u16(out, 16); // bits per sample
    out.insert(out.end(), { 'd', 'a', 't', 'a' });
    plat::le::append_u32(out, data_size);
    for (int16_t s : samples)
        plat::le::append_u16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace samples
