#pragma once

#include <cstdint>

// The one background-music channel. A name is tried as ".mid" (ZoroMusic), ".mp3" and ".wav"
// (ZoroMedia) and ".ogg" (ZoroSound) in this order, whatever its own extension; the back-end that
// took it plays it. Forms that are not there are passed over without a word; when no form loads,
// a red line names the song. Scenes call Play every frame, which restarts music that has ended, so
// the channel loops.
namespace Bgm {

enum Backend : uint32_t { kMusic = 0, kMediaMp3 = 1, kMediaWav = 2, kSound = 3 };

// Releases the current music and loads the new one. 0, or 1 for a name too short to carry an
// extension (or too long for the path buffer).
int32_t Load(const char* name);
// With the music flag on: starts the music when it is not playing, then applies the volume. The
// argument is not read.
void Play(int32_t mode);
void Stop();
void SetVolume(float percent);
void Release();

// The music flag ("4" toggles it): off keeps Play from doing anything.
bool MusicFlag();
void SetMusicFlag(bool on);

// What the channel holds, for tests.
uint32_t CurrentBackend();
uint32_t CurrentHandle(); // the current back-end's handle (0xFFFFFFFF when none)
float Volume();
// Back to the start-up state (back-end 2, no handles, flag on, volume 100), releasing nothing.
void Reset();

} // namespace Bgm

// Stops the music channel.
void StopMusic();
