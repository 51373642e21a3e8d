#pragma once
#include <cstdint>
#include <vector>

#include "tools/sample-resources/tune_score.h"

namespace samples {

// The loudness the rendered tunes are brought to (RMS over the whole tune, full scale 1): the
// level the MIDI tunes reach through the game's synth, so both kinds sit together.
inline constexpr double kTuneRms = 0.08; // -22 dBFS

// The score rendered to interleaved stereo 16-bit PCM with small additive instruments, for the
// tunes the game streams. Tails that run past the end wrap round onto the start, so the PCM
// loops without a seam when the game repeats it.
std::vector<int16_t> RenderScorePcm(const Score& score, uint32_t rate);

} // namespace samples
