#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace plat::audio {
namespace {

    // Longer than half the period of the lowest notes the game plays (50 Hz), so a held loud
    // note keeps one gain instead of rising between its peaks.
    constexpr double kHoldSeconds = 0.020;
    // The way back to unity: from 6 dB down, within a tenth of a decibel some 170 ms after the
    // pile-up ends (hold included). Slower would leave the next effects sunk under a passed blow;
    // faster would be heard as the level jumping back.
    constexpr double kReleaseSeconds = 0.040;
    // A mix still within half a decibel of the ceiling is still pressing on it: the hold starts
    // again, and the gain stays put until the pile-up really eases.
    constexpr float kStillPressing = 0.94406088f;
    // Close enough to unity to stop there, so that the mix is again left exactly as it is.
    constexpr float kUnityGap = 1e-4f;

} // namespace

Limiter::Limiter(uint32_t rate, float ceiling)
    : ceiling_(ceiling)
    , still_pressing_(ceiling * kStillPressing)
    , hold_frames_(static_cast<uint32_t>(kHoldSeconds * rate))
    , release_(static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * std::max<uint32_t>(rate, 1)))))
{
}

void Limiter::process(float* interleaved, size_t frames)
{
    for (size_t i = 0; i < frames; ++i) {
        float* frame = interleaved + 2 * i;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        if (gain_ < 1.0f) {
            if (hold_left_ > 0) {
                --hold_left_;
            } else {
                gain_ = 1.0f - (1.0f - gain_) * release_;
                if (1.0f - gain_ < kUnityGap)
                    gain_ = 1.0f;
            }
        }
        if (peak * gain_ > ceiling_) {
            gain_ = ceiling_ / peak;
            hold_left_ = hold_frames_;
            lowest_ = std::min(lowest_, gain_);
        } else if (gain_ < 1.0f && peak * gain_ > still_pressing_) {
            hold_left_ = hold_frames_;
        }
        if (gain_ < 1.0f) {
            frame[0] *= gain_;
            frame[1] *= gain_;
        }
    }
}

float Limiter::take_lowest_gain()
{
    const float lowest = lowest_;
    lowest_ = gain_;
    return lowest;
}

} // namespace plat::audio
