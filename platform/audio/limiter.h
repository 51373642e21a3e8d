#pragma once
#include <cstddef>
#include <cstdint>

// Keeps a signal under a ceiling. The mix uses two: one on the effects alone, and one as the last
// stage of the whole mix. Effects are made to peak a few decibels under full scale, so one of them
// never comes near either, but four players' blows landing in the same frame add up past it; cut
// flat there they crackle. A limiter turns its signal down just enough to keep it under the
// ceiling and brings it back smoothly once the pile-up has passed.
//
// Below the ceiling it leaves every sample exactly as it was: one effect, or a few, plays sample
// for sample as it was made. There is no look-ahead (the mix would be late by it): the gain drops
// at the sample that would pass the ceiling, so only the first half-wave of a sudden pile-up is
// flattened, and it holds a while before rising, so a loud low note does not wobble the level
// from one wave to the next.
namespace plat::audio {

// -1 dBFS: a decibel clear of full scale, where converters and resampling after us still have room.
inline constexpr float kLimiterCeiling = 0.89125094f;
// -2 dBFS, for the effects summed on their own before the music joins them. Over every single
// effect (they are made to peak near -3 dBFS), so one alone plays as it was made; a pile of them
// is levelled among themselves to no louder than a loud single one. What is left above it for
// the music keeps the mix's own limiter, which would turn the music down with the blows, for the
// rare moment when the music's loudest note meets the pile's.
inline constexpr float kEffectsCeiling = 0.79432823f;

class Limiter {
public:
    explicit Limiter(uint32_t rate, float ceiling = kLimiterCeiling);

    // Interleaved stereo, in place. Both sides take the same gain, so the picture stays where it is.
    void process(float* interleaved, size_t frames);

    float gain() const { return gain_; }
    // The lowest gain since the last call (1 when nothing was limited); then starts again.
    float take_lowest_gain();

private:
    float ceiling_;
    float still_pressing_; // a level this close under the ceiling keeps the hold going
    uint32_t hold_frames_;
    float release_; // per frame, the share of the way back to unity still left
    float gain_ = 1.0f;
    uint32_t hold_left_ = 0;
    float lowest_ = 1.0f;
};

} // namespace plat::audio
