#pragma once
#include <cstdint>

// Volumes and pans are kept the DirectSound way, in hundredths of a decibel, because that is
// how the engine computes and stores them; the mixer turns them into linear gains.
namespace plat::audio {

inline constexpr int32_t kVolumeMax = 0; // full level
inline constexpr int32_t kVolumeMin = -10000; // silence
inline constexpr int32_t kPanLeft = -10000;
inline constexpr int32_t kPanCenter = 0;
inline constexpr int32_t kPanRight = 10000;

// Percent (0..100) to attenuation: 0 at 100 or more, -(100 - percent)^2 truncated between 0 and
// 100, -10000 below 0. A value that is not a number is silence rather than undefined behaviour.
int32_t percent_to_attenuation(float percent);

// 10^(att/2000); the floor -10000 is exact silence.
float attenuation_to_gain(int32_t attenuation);

struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};

// Volume plus pan: a pan to the right attenuates the left side by the pan's amount and the
// other way round, as a DirectSound buffer does.
StereoGain stereo_gain(int32_t attenuation, int32_t pan);

} // namespace plat::audio
