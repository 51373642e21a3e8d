#pragma once
#include <string>

#include "platform/audio/mixer.h"

// The process's sound output: the shared mixer and where its samples go. Each engine module that
// makes sound acquires the output when it starts and releases it when it stops; the device (or
// the null sink) lives while any module holds it.
namespace plat::audio {

// The mixer every engine module plays through.
Mixer& shared_mixer();

enum class Sink {
    Closed, // nobody holds the output
    Opening, // the device is being opened: nothing runs the mixer, so sounds wait for it
    Device, // an SDL audio device pulls the mixer on its own thread
    Null, // no device: the caller advances the mixer (shared_mixer().advance_ms) with its clock
};

struct OutputStatus {
    Sink sink = Sink::Closed;
    std::string message; // what happened, for the engine's log (empty when the device opened quietly)
};

// try_device false (headless runs, tests) goes straight to the null sink. Otherwise the audio
// system starts here and the device opens on a worker thread that the first update_output()
// begins, once the program's own start-up calls into SDL (which it does not guard between
// threads) are over: neither a sound server's handshake nor a failed device then holds the first
// frame. A device that cannot open gives the null sink, with the reason from update_output: a
// machine without sound still runs.
OutputStatus acquire_output(bool try_device);
// Called every frame by whoever runs the null sink's clock. Begins the device's opening the first
// time; returns what became of it once it has ended badly (empty otherwise), for the log.
std::string update_output();
void release_output();
Sink output_sink();
std::string output_device_name();

} // namespace plat::audio
