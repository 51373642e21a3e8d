/*
 * Loads game sounds through one cache keyed by file name, so later loads of a name reuse the
 * engine handle made by the first, and routes stop, volume and one-shot play to the media handle
 * when set, else to the sound handle. Load looks in the cache first and calls the engine only on a
 * miss, then records the new handle with the caller's flag. Cached handles stay until
 * SoundCacheReset forgets them, and it releases none.
 */
#include "game/framework/sound_data.h"

#include "engine/app/engine_api.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<SoundCacheEntry>>& Cache()
{
    // A function-local static, so the cache exists on first use whatever the order of static
    // initialisation.
    static std::vector<std::unique_ptr<SoundCacheEntry>> cache;
    return cache;
}

const SoundCacheEntry* FindCached(const char* file)
{
    for (const auto& entry : Cache()) {
        // A std::string compared with a C string, so a hit needs the exact same characters; the
        // search is linear over all entries.
        if (entry->file == file)
            return entry.get();
    }
    return nullptr;
}

} // namespace

bool SOUNDDATA::Load(const char* file, uint32_t decoderFlags, uint8_t cacheFlag, bool asMedia)
{
    if (!file)
        return false;
    // On a hit only the field asked for is set; the other keeps whatever this object held.
    if (const SoundCacheEntry* hit = FindCached(file)) {
        if (asMedia)
            media = hit->media;
        else
            sound = hit->sound;
        return true;
    }
    if (asMedia)
        media = ZoroMedia_CreateFromAudio(file);
    else
        sound = ZoroSound_CreateFromFile(file, decoderFlags, true);
    // A failed creation adds nothing, so a later Load of the same name asks the engine again.
    if ((asMedia ? media : sound) == kNone)
        return false;
    auto entry = std::make_unique<SoundCacheEntry>();
    entry->sound = sound;
    entry->media = media;
    entry->file = file;
    entry->flag = cacheFlag;
    Cache().push_back(std::move(entry));
    return true;
}

void SOUNDDATA::Stop()
{
    if (media != kNone)
        ZoroMedia_Stop(media);
    else if (sound != kNone)
        ZoroSound_Stop(sound);
}

void SOUNDDATA::SetVolume(float percent)
{
    if (media != kNone)
        ZoroMedia_SetVolume(media, percent);
    else if (sound != kNone)
        ZoroSound_SetVolume(sound, percent);
}

void SOUNDDATA::PlayOnce()
{
    if (media != kNone)
        ZoroMedia_Play(media, false);
    else if (sound != kNone)
        ZoroSound_Play(sound, false, 0);
}

void SoundCacheReset() { Cache().clear(); }

size_t SoundCacheSize() { return Cache().size(); }
