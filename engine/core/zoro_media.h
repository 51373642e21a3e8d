#pragma once

#include "platform/audio/mixer.h"

#include <cstdint>

// Streamed audio files (MP3, WAV; Ogg Vorbis as well). A media is a handle, the index of one of
// 1024 slots; 0xFFFFFFFF (and anything from the table size up) means none and is ignored. Each
// media plays from a real file: a loose file in place, a packed one extracted first to the
// program's private temporary folder and deleted when the handle goes. Completions reach the main
// thread as the media event message (WM_USER + 2), whose handler rewinds a finished media or keeps
// a looping one going.

inline constexpr uint32_t kZoroMediaSlotCount = 1024;
inline constexpr uint32_t kZoroMediaNone = 0xFFFFFFFF;
inline constexpr uint32_t kZoroMediaEventMessage = 0x0400 + 2; // WM_USER + 2

// Clears the slots and takes the sound output. Always succeeds.
bool ZoroMedia_Initialize();
// Releases every slot (deleting temporary files). Safe when never started.
void ZoroMedia_Finalize();

// Anything that is not recognised as audio is refused.
uint32_t ZoroMedia_CreateFromAudio(const char* name);
void ZoroMedia_Release(uint32_t handle);

// Stops (rewinding), then runs; loop keeps it going across completions.
void ZoroMedia_Play(uint32_t handle, bool loop);
void ZoroMedia_Stop(uint32_t handle);
// The playing flag: set by Play, cleared by Stop and when a non-looping media completes.
bool ZoroMedia_IsPlay(uint32_t handle);
void ZoroMedia_SetVolume(uint32_t handle, float percent);

// The media event message's handler (main thread).
void ZoroMedia_OnGraphEvent();
// Queues the media event message to the main window (any thread).
void ZoroMedia_PostGraphEvent();

// For the engine's tests: the mixer voice and the file a media plays from.
plat::audio::VoiceId ZoroMedia_GetVoice(uint32_t handle);
const char* ZoroMedia_GetPath(uint32_t handle); // null for none
