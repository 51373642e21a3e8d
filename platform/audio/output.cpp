#include "platform/audio/output.h"

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>

namespace plat::audio {
namespace {

    struct OutputState {
        std::mutex lock;
        int users = 0;
        Sink sink = Sink::Closed;
        bool audio_system = false; // SDL's audio subsystem started by acquire_output
        SDL_AudioDeviceID device = 0;
        std::string device_name;
        // Opens the device; waited for by the last release, up to a bound. An SDL thread, so that
        // what SDL keeps for each thread that calls it (its error text) is freed when it ends.
        SDL_Thread* opener = nullptr;
        bool opened = false; // the opener has finished
        std::condition_variable opener_finished;
        // A last release stopped waiting for the opener, which then closes what it opened and
        // stops the audio system itself. Until it has, nobody else calls into SDL's audio.
        bool opener_abandoned = false;
        std::string outcome; // what became of the opening, for update_output to hand on once
    };

    // How long the last release waits for a device still opening. A sound server's handshake takes
    // a fraction of a second; a device or server that does not answer must not keep the program
    // from ending.
    constexpr auto kOpeningWait = std::chrono::seconds(2);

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

    // Runs on the opener thread: only the device's own calls, which SDL makes safe from any thread.
    void open_device(OutputState& s)
    {
        SDL_AudioSpec want {};
        want.freq = static_cast<int>(kMixRate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = pull;
        want.userdata = &shared_mixer();
        SDL_AudioSpec have {};
        // No changes allowed: SDL converts to whatever the device really takes.
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        const std::string error = device == 0 ? SDL_GetError() : "";
        const char* driver = SDL_GetCurrentAudioDriver();
        std::unique_lock guard(s.lock);
        if (s.opener_abandoned) {
            guard.unlock();
            if (device != 0)
                SDL_CloseAudioDevice(device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            guard.lock();
            s.opener_abandoned = false;
            return;
        }
        s.opened = true;
        s.opener_finished.notify_all();
        if (device == 0) {
            // The audio system stays up until the last release: stopping it waits for its
            // device-watching thread, a tenth of a second, for nothing.
            s.outcome = "no audio device (" + error + "): sound goes to the null sink";
            s.sink = Sink::Null;
            return;
        }
        s.device = device;
        s.device_name = driver ? driver : "";
        s.sink = Sink::Device;
        SDL_PauseAudioDevice(device, 0);
    }

    int run_opener(void* data)
    {
        open_device(*static_cast<OutputState*>(data));
        return 0;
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
    s.outcome.clear();
    if (!try_device) {
        status.message = "sound goes to the null sink";
        s.sink = Sink::Null;
    } else if (s.opener_abandoned) {
        status.message = "the sound device is still being opened since the last start: sound goes to the null sink";
        s.sink = Sink::Null;
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        status.message = std::string("no audio system (") + SDL_GetError() + "): sound goes to the null sink";
        s.sink = Sink::Null;
    } else {
        s.audio_system = true;
        s.sink = Sink::Opening;
    }
    status.sink = s.sink;
    return status;
}

std::string update_output()
{
    OutputState& s = state();
    std::unique_lock guard(s.lock);
    // Only the thread that runs the frames calls this: an opening under way has its thread, or
    // (without one) has ended by the time this returns.
    if (s.sink == Sink::Opening && !s.opener) {
        s.opened = false;
        s.opener = SDL_CreateThread(run_opener, "audio-open", &s);
        if (!s.opener) {
            // No thread to be had: the device is opened here instead.
            guard.unlock();
            open_device(s);
            guard.lock();
        }
    }
    return std::exchange(s.outcome, std::string());
}

void release_output()
{
    OutputState& s = state();
    std::unique_lock guard(s.lock);
    if (s.users == 0 || --s.users > 0)
        return;
    // An opening still under way ends first; the device it opened is then closed like any other.
    // One that does not end in time is left to close what it opens and stop the audio system.
    if (SDL_Thread* opener = std::exchange(s.opener, nullptr)) {
        if (s.opener_finished.wait_for(guard, kOpeningWait, [&s] { return s.opened; })) {
            guard.unlock();
            SDL_WaitThread(opener, nullptr);
            guard.lock();
        } else {
            SDL_DetachThread(opener);
            s.opener_abandoned = true;
            s.audio_system = false;
        }
    }
    if (s.device != 0) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
    }
    if (s.audio_system) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.audio_system = false;
    }
    s.device_name.clear();
    s.outcome.clear();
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
