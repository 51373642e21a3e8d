#pragma once

// The sound output shared by ZoroSound, ZoroMusic and ZoroMedia: each takes it when it starts and
// gives it back when it stops. Headless runs (and machines without a sound device) get the null
// sink, which AudioOutputUpdate advances by the engine clock so that sounds still end on time.

// Takes the output (the device or the null sink) and logs where the sound goes.
void AudioOutputAcquire();
// Gives it back; the device closes with the last holder. Safe without a matching acquire.
void AudioOutputRelease();
bool AudioOutputHeld();

// Once per frame on the main thread: on the null sink, runs the mixer for the time passed since the
// last call; then, when a media stream has completed, posts the media event message so that
// ZoroMedia_OnGraphEvent runs on the main thread.
void AudioOutputUpdate();
