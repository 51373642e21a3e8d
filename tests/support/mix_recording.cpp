#include "tests/support/mix_recording.h"

#include "platform/audio/output.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace scenario {

double MixFigures::rms() const
{
    return frames == 0 ? 0.0 : std::sqrt(sum_of_squares / static_cast<double>(2 * frames));
}

MixRecording::MixRecording()
{
    plat::audio::Mixer& mixer = plat::audio::shared_mixer();
    mixer.take_lowest_limiter_gain();
    mixer.set_listener([this](std::span<const float> block) {
        figures_.frames += block.size() / 2;
        for (const float s : block) {
            const float magnitude = std::fabs(s);
            figures_.peak = std::max(figures_.peak, magnitude);
            figures_.at_full_scale += magnitude >= 1.0f;
            figures_.sum_of_squares += static_cast<double>(s) * s;
        }
    });
}

MixRecording::~MixRecording() { plat::audio::shared_mixer().set_listener(nullptr); }

MixFigures MixRecording::figures()
{
    figures_.lowest_limiter_gain
        = std::min(figures_.lowest_limiter_gain, plat::audio::shared_mixer().take_lowest_limiter_gain());
    return figures_;
}

} // namespace scenario
