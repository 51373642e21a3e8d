#pragma once

#include <cstdint>

// CD-audio style track playback: play from one track to another and loop on completion. The engine
// has no operation that opens a device, so every play fails and every notification is someone
// else's; the engine stop closes it all the same.

// Plays tracks from..to; false when no device is open or a play is running.
bool MciPlay(uint32_t fromTrack, uint32_t toTrack, bool loop);
// Stops and closes an open device. Nothing to do when none is open.
void MciClose();
// The MM_MCINOTIFY handler: false for any device but the open one.
bool MciOnNotify(uint32_t flags, uint32_t deviceId);
