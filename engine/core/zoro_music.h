#pragma once

#include "platform/audio/mixer.h"

#include <cstdint>

// Standard MIDI files played through the shared synth. A music is a handle, the index of one of
// 256 slots; 0xFFFFFFFF (and anything from the table size up) means none and is ignored. Each
// slot keeps its own song clock, so position, repeats and whether it still sounds are counted in
// music time (768 ticks to a quarter note) whatever the sound output does.

inline constexpr uint32_t kZoroMusicSlotCount = 256;
inline constexpr uint32_t kZoroMusicNone = 0xFFFFFFFF;
inline constexpr uint32_t kZoroMusicRepeatInfinite = 0xFFFFFFFF;

// Takes the sound output (it works with or without ZoroSound). Always succeeds.
bool ZoroMusic_Initialize();
// Destroys every slot. Safe when never started.
void ZoroMusic_Finalize();

// Loads the file through the file system. audioPathType is accepted as the game passes it (1).
uint32_t ZoroMusic_CreateFromMidi(const char* name, uint32_t audioPathType);
// Makes a music from MIDI bytes; the caller keeps its buffer (the slot takes a copy).
uint32_t ZoroMusic_CreateFromMemory(const void* data, uint32_t size, uint32_t audioPathType);
void ZoroMusic_Release(uint32_t handle);

// Plays from the start; the song repeats `repeats` more times (kZoroMusicRepeatInfinite: forever).
void ZoroMusic_Play(uint32_t handle, uint32_t repeats);
void ZoroMusic_Stop(uint32_t handle);
// True while a repeat is left or the position is still below the song's length; both outputs
// optional. False before the first play and after a stop.
bool ZoroMusic_IsPlay(uint32_t handle, int32_t* position, uint32_t* repeatsLeft);
void ZoroMusic_SetVolume(uint32_t handle, float percent);

// For the engine's tests: the mixer voice behind a handle (kNoVoice when none).
plat::audio::VoiceId ZoroMusic_GetVoice(uint32_t handle);

// Internal building blocks.
uint32_t ZoroMusic_AllocSlot();
bool ZoroMusic_DestroySlot(uint32_t handle);
