/*
 * Converts between percent volumes, hundredth-decibel attenuations and linear gains for the mixer.
 * stereo_gain takes one volume gain for both sides, then applies the pan as an extra attenuation
 * on the side opposite the pan.
 */
#include "platform/audio/volume.h"

#include <algorithm>
#include <cmath>

namespace plat::audio {

int32_t percent_to_attenuation(float percent)
{
    if (std::isnan(percent) || percent < 0.0f)
        return kVolumeMin;
    if (percent >= 100.0f)
        return kVolumeMax;
    // (100 - p)^2 equals 100^log10(100 - p); squaring keeps whole percents exact (70 -> -900).
    const double rest = 100.0 - static_cast<double>(percent);
    return -static_cast<int32_t>(rest * rest);
}

float attenuation_to_gain(int32_t attenuation)
{
    if (attenuation <= kVolumeMin)
        return 0.0f;
    if (attenuation >= kVolumeMax)
        return 1.0f;
    // Every 2000 hundredths is a factor of ten in gain: -2000 gives 0.1 and -6000 gives 0.001.
    return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}

StereoGain stereo_gain(int32_t attenuation, int32_t pan)
{
    pan = std::clamp(pan, kPanLeft, kPanRight);
    const float gain = attenuation_to_gain(attenuation);
    StereoGain out { gain, gain };
    // With pan 2000, the left side is scaled by attenuation_to_gain(-2000), which is 0.1.
    if (pan > 0)
        out.left *= attenuation_to_gain(-pan);
    else if (pan < 0)
        out.right *= attenuation_to_gain(pan);
    return out;
}

} // namespace plat::audio
