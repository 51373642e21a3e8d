#pragma once
#include <cstdint>
#include <vector>

// The sample set's sound file writer (effects are made by effect_synth.h, tunes by
// tune_composer.h).
namespace samples {

// A RIFF WAVE file (PCM, 16 bits, one channel) holding the samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t rate);

} // namespace samples
