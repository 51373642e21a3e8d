#pragma once

#include "game/framework/sound_data.h"

#include <cstdint>
#include <memory>
#include <vector>

// The game's sound effects and their volumes. One instance, made by the boot callback and deleted
// after the main loop; it owns its SOUNDDATA objects (the engine handles stay in the load cache).
class SoundManager {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The instance alive now (null before the boot callback and after the main loop).
    static SoundManager* Current();

    // Clamped to 0..100 (not a number: 0), stored, and applied to every sound of the list.
    void SetBgmVolume(float volume);
    void SetSeVolume(float volume);

    // Loads an effect: index -1 appends a new entry, another index reloads that entry. Returns the
    // entry's index, or -1 when the file could not be loaded (a new entry is then removed again).
    int32_t LoadSE(const char* file, int32_t index);
    // Plays effect i once from its beginning at the effect volume; anything outside the list is
    // ignored.
    void PlaySE(int32_t i);

    // One step of the music crossfade, once per frame; idle unless a fade has been set up.
    void Update();

    using SoundList = std::vector<std::unique_ptr<SOUNDDATA>>;
    SoundList musicList;
    SoundList effectList; // the only list the game fills
    SoundList thirdList;

    // Crossfade between two entries of the music list.
    int32_t fadeFrom = -1;
    int32_t fadeStep = 0;
    int32_t fadeLength = 0;
    uint8_t fadeMode = 0; // 0: the incoming music rises from the middle of the fade
    int32_t fadeTo = -1;

    uint8_t flags[3] = { 1, 0, 0 }; // flags[1]: the decoder flags of the effects
    float bgmVolume = 100.0f;
    float seVolume = 100.0f;
    float thirdVolume = 100.0f; // not read
};
