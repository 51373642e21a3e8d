#include "engine/core/audio_output.h"

#include "engine/core/log.h"
#include "engine/core/zoro_media.h"

#include "platform/audio/output.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

#include <string>

namespace {

int g_holders = 0;
double g_lastUpdateMs = -1.0; // below 0: the next update only takes the time

} // namespace

void AudioOutputAcquire()
{
    const plat::audio::OutputStatus status = plat::audio::acquire_output(!plat::os::headless());
    if (g_holders++ == 0) {
        g_lastUpdateMs = -1.0;
        if (!status.message.empty()) {
            LogPrint("　■ %s", status.message.c_str());
            LogNewLine();
        }
    }
}

void AudioOutputRelease()
{
    if (g_holders == 0)
        return;
    --g_holders;
    plat::audio::release_output();
}

bool AudioOutputHeld() { return g_holders > 0; }

void AudioOutputUpdate()
{
    if (g_holders == 0)
        return;
    if (const std::string outcome = plat::audio::update_output(); !outcome.empty()) {
        LogPrint("　■ %s", outcome.c_str());
        LogNewLine();
    }
    plat::audio::Mixer& mixer = plat::audio::shared_mixer();
    // While the device opens nothing runs: the null sink's clock, should it come to that, starts
    // from the update after.
    if (plat::audio::output_sink() == plat::audio::Sink::Null) {
        const double now = plat::clock::now_ms();
        if (g_lastUpdateMs >= 0.0 && now > g_lastUpdateMs)
            mixer.advance_ms(now - g_lastUpdateMs);
        g_lastUpdateMs = now;
    }
    if (mixer.take_any_completion())
        ZoroMedia_PostGraphEvent();
}
