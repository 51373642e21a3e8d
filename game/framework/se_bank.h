#pragma once

#include <cstdint>

// The game's sound effects by number, each an entry of the sound manager's effect list: 0-44 for
// what the game plays itself, then ten conversation cues from 46 (a page's cue n plays 46 + n);
// 45 has no sound.
namespace SeBank {

inline constexpr uint32_t kFirstCueEffect = 46;
inline constexpr uint32_t kCueCount = 10;
inline constexpr uint32_t kEffectCount = kFirstCueEffect + kCueCount;

// Loads the file as effect `number` (numbers outside the bank are ignored).
void Load(uint32_t number, const char* file);
// Plays effect `number` from its beginning unless mute; numbers outside the bank and effects that
// did not load are ignored.
void Play(uint32_t number, bool mute = false);
// The effect-list index behind a number, -1 when none.
int32_t Entry(uint32_t number);
// Every entry back to -1 and the play counts to 0 (tests).
void Reset();
// How often effect `number` was asked to play (not mute) since the last Reset, whether or not a
// sound device was there to play it: lets headless runs check which sounds a frame started.
uint32_t PlayCount(uint32_t number);

} // namespace SeBank

// Loads the whole bank, "resource\WAV\%02d_%02d.wav" by group and index within the group, with the
// file system's root folder cleared (so effects packed in the archives are found). The cues come
// from group 9, which holds no effect of the game's own: cue n is "09_%02d.wav" with index n + 1.
// A set without them leaves the cues silent.
void LoadSoundEffects();
