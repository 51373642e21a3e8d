#pragma once

#include "platform/audio/mixer.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

// Sound effects and short sounds. A sound is a handle, the index of one of 4096 slots; 0xFFFFFFFF
// (and anything from the table size up) means none and is ignored by every call. Plain PCM WAV files
// are decoded by the engine into a static buffer; with the in-process decoder library available
// and asked for, the bytes go to it instead (Ogg Vorbis, and PCM WAV through its own reader).

inline constexpr uint32_t kZoroSoundSlotCount = 4096;
inline constexpr uint32_t kZoroSoundNone = 0xFFFFFFFF;

// Starts the module: takes the sound output and, unless turned off
// (plat::audio::set_oggdec_enabled) or incomplete, the decoder library. Always succeeds.
bool ZoroSound_Initialize();
// Destroys every slot and gives back the output. Safe when never started.
void ZoroSound_Finalize();

// Creates a sound from a file of the file system. With useDecoder and the decoder library
// available the bytes go to the library (flags are passed on); otherwise the engine's WAV path.
uint32_t ZoroSound_CreateFromFile(const char* name, uint32_t decoderFlags, bool useDecoder);
void ZoroSound_Release(uint32_t handle);

// Plays from the current position (WAV) or as the decoder instance does; loop repeats the sound.
void ZoroSound_Play(uint32_t handle, bool loop, uint32_t arg);
// Stops and rewinds, so the next play starts from the beginning.
void ZoroSound_Stop(uint32_t handle);
bool ZoroSound_IsPlay(uint32_t handle);
// 0..100 percent on the engine's curve (ZoroSound_Attenuation).
void ZoroSound_SetVolume(uint32_t handle, float percent);

// Percent to hundredths of a decibel: 0 at 100 or more, -(100 - p)^2 below, -10000 below 0 (and
// for a value that is not a number). Shared by the music and media modules.
int32_t ZoroSound_Attenuation(float percent);

// For the engine's tests and tools: the mixer voice behind a handle (kNoVoice when none), and
// whether the handle plays through the decoder library.
plat::audio::VoiceId ZoroSound_GetVoice(uint32_t handle);
bool ZoroSound_UsesDecoder(uint32_t handle);
bool ZoroSound_DecoderAvailable();

// Internal building blocks.
uint32_t ZoroSound_AllocSlot();
bool ZoroSound_DestroySlot(uint32_t handle);
// Binds the five entry points of the decoder library and starts it; false (the decoder then
// unavailable) when the library is turned off or lacks one of them.
bool ZoroSound_LoadDecoder(const char* path);
// The engine's WAV path: parses a whole WAV file and gives the slot a static buffer voice of its
// samples at full volume, centred, at its start. False, with a red line, for a file it cannot
// play; the slot is then unchanged.
bool ZoroSound_CreateWavBuffer(uint32_t handle, std::span<const uint8_t> file);

// The engine's own WAV reader: RIFF, form WAVE, chunks walked from offset 12 without padding;
// the "fmt " chunk must say PCM (tag 1). Fills the format and the sample bytes' place.
struct ZoroSoundWav {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;
    std::span<const uint8_t> samples;
};
bool ZoroSound_ParseWav(std::span<const uint8_t> file, ZoroSoundWav& out, std::string& error);
