#pragma once
#include <cstddef>
#include <cstdint>

// The last stage of the mix. Effects are made to peak a few decibels under full scale, so one of
// them never comes near it, but four players' blows landing in the same frame over the music add
// up past it; cut flat there they crackle. The limiter turns the whole mix down just enough to
// keep it under the ceiling and brings it back smoothly once the pile-up has passed.
//
// Below the ceiling it leaves every sample exactly as it was: one effect, or a few, plays sample
// for sample as it was made. There is no look-ahead (the mix would be late by it): the gain drops
// at the sample that would pass the ceiling, so only the first half-wave of a sudden pile-up is
// flattened, and it holds a while before rising, so a loud low note does not wobble the level
// from one wave to the next.
namespace plat::audio {

// -1 dBFS: a decibel clear of full scale, where converters and resampling after us still have room.
inline constexpr float kLimiterCeiling = 0.89125094f;

class Limiter {
public:
    explicit Limiter(uint32_t rate);

    // Interleaved stereo, in place. Both sides take the same gain, so the picture stays where it is.
    void process(float* interleaved, size_t frames);

    float gain() const { return gain_; }
    // The lowest gain since the last call (1 when nothing was limited); then starts again.
    float take_lowest_gain();

private:
    uint32_t hold_frames_;
    float release_; // per frame, the share of the way back to unity still left
    float gain_ = 1.0f;
    uint32_t hold_left_ = 0;
    float lowest_ = 1.0f;
};

} // namespace plat::audio
