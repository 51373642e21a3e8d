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
    Device, // an SDL audio device pulls the mixer on its own thread
    Null, // no device: the caller advances the mixer (shared_mixer().advance_ms) with its clock
};

struct OutputStatus {
    Sink sink = Sink::Closed;
    std::string message; // what happened, for the engine's log (empty when the device opened quietly)
};

// try_device false (headless runs, tests) goes straight to the null sink. A device that cannot
// open also gives the null sink, with the reason in message: a machine without sound still runs.
OutputStatus acquire_output(bool try_device);
void release_output();
Sink output_sink();
std::string output_device_name();

} // namespace plat::audio
