#pragma once
#include <cstdint>
#include <vector>

#include "tools/sample-resources/tune_score.h"

namespace samples {

// A standard MIDI file (format 0, one track) of the score: tempo, metre, each channel's program,
// volume, pan and reverb at the start, then the notes. The track ends exactly at the score's
// length, so a player that restarts it at its end keeps the beat.
std::vector<uint8_t> EncodeMidi(const Score& score);

} // namespace samples
