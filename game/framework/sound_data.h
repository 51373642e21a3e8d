#pragma once

#include <cstdint>
#include <string>

// One playable sound of the game: an engine sound handle or an engine media handle (each
// 0xFFFFFFFF when absent); a media handle, when present, is the one used. Handles come from a
// load cache shared by file name, so destroying a SOUNDDATA never releases them.
class SOUNDDATA {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    virtual ~SOUNDDATA() = default;

    // Shares the handle of an earlier load of the same name (exact, case-sensitive); otherwise
    // creates it (asMedia: ZoroMedia, else ZoroSound through the decoder library when available)
    // and adds it to the cache with cacheFlag. False when the engine could not create it.
    bool Load(const char* file, uint32_t decoderFlags, uint8_t cacheFlag, bool asMedia);
    void Stop();
    void SetVolume(float percent);
    // Plays once from where it is (PlaySE stops, and so rewinds, first).
    void PlayOnce();

    uint32_t sound = kNone;
    uint32_t media = kNone;
};

// An engine handle made by SOUNDDATA::Load, kept for the whole run.
struct SoundCacheEntry {
    uint32_t sound = SOUNDDATA::kNone;
    uint32_t media = SOUNDDATA::kNone;
    std::string file;
    uint8_t flag = 0; // stored only
};

// For tests that restart the engine: forgets every cached handle (it releases none).
void SoundCacheReset();
size_t SoundCacheSize();
