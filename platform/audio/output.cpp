#include "platform/audio/output.h"

#include <SDL.h>

#include <mutex>

namespace plat::audio {
namespace {

    struct OutputState {
        std::mutex lock;
        int users = 0;
        Sink sink = Sink::Closed;
        SDL_AudioDeviceID device = 0;
        std::string device_name;
    };

    OutputState& state()
    {
        static OutputState s;
        return s;
    }

    void pull(void* user, Uint8* stream, int bytes)
    {
        auto* mixer = static_cast<Mixer*>(user);
        mixer->render(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
    }

    bool open_device(OutputState& s, std::string& message)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            message = std::string("no audio system (") + SDL_GetError() + "): sound goes to the null sink";
            return false;
        }
        SDL_AudioSpec want {};
        want.freq = static_cast<int>(kMixRate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = pull;
        want.userdata = &shared_mixer();
        SDL_AudioSpec have {};
        // No changes allowed: SDL converts to whatever the device really takes.
        s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (s.device == 0) {
            message = std::string("no audio device (") + SDL_GetError() + "): sound goes to the null sink";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        s.device_name = driver ? driver : "";
        SDL_PauseAudioDevice(s.device, 0);
        return true;
    }

} // namespace

Mixer& shared_mixer()
{
    static Mixer mixer;
    return mixer;
}

OutputStatus acquire_output(bool try_device)
{
    OutputState& s = state();
    std::lock_guard guard(s.lock);
    OutputStatus status;
    if (s.users++ > 0) {
        status.sink = s.sink;
        return status;
    }
    if (try_device && open_device(s, status.message)) {
        s.sink = Sink::Device;
    } else {
        if (!try_device)
            status.message = "sound goes to the null sink";
        s.sink = Sink::Null;
    }
    status.sink = s.sink;
    return status;
}

void release_output()
{
    OutputState& s = state();
    std::lock_guard guard(s.lock);
    if (s.users == 0 || --s.users > 0)
        return;
    if (s.device != 0) {
        SDL_CloseAudioDevice(s.device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = 0;
    }
    s.device_name.clear();
    s.sink = Sink::Closed;
}

Sink output_sink()
{
    OutputState& s = state();
    std::lock_guard guard(s.lock);
    return s.sink;
}

std::string output_device_name()
{
    OutputState& s = state();
    std::lock_guard guard(s.lock);
    return s.device_name;
}

} // namespace plat::audio
