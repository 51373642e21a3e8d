/*
 * Keeps one current SoundManager reachable through Current: each construction takes that place,
 * and a destructor clears it only if it still points there. Effects are SOUNDDATA entries
 * addressed by their index in effectList; LoadSE appends or reloads them and PlaySE restarts one
 * at seVolume. Volume setters clamp to 0..100 and push the value to every entry of their list.
 * Update moves a music crossfade forward by one step per call until fadeStep passes fadeLength.
 */
#include "game/framework/sound_manager.h"

#include <cmath>

namespace {

SoundManager* g_current = nullptr;

float ClampVolume(float volume)
{
    // NaN fails every comparison, so it needs its own test; +infinity reaches the upper clamp and
    // becomes 100.
    if (std::isnan(volume) || volume < 0.0f)
        return 0.0f;
    return volume > 100.0f ? 100.0f : volume;
}

SOUNDDATA* At(const SoundManager::SoundList& list, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<size_t>(index)].get();
}

} // namespace

SoundManager::SoundManager() { g_current = this; }

SoundManager::~SoundManager()
{
    // Last to first, list by list.
    for (SoundList* list : { &musicList, &effectList, &thirdList }) {
        // pop_back destroys the last entry first, so each list empties from back to front.
        while (!list->empty())
            list->pop_back();
    }
    if (g_current == this)
        g_current = nullptr;
}

SoundManager* SoundManager::Current() { return g_current; }

void SoundManager::SetBgmVolume(float volume)
{
    bgmVolume = ClampVolume(volume);
    for (const auto& data : musicList)
        data->SetVolume(bgmVolume);
}

void SoundManager::SetSeVolume(float volume)
{
    seVolume = ClampVolume(volume);
    for (const auto& data : effectList)
        data->SetVolume(seVolume);
}

int32_t SoundManager::LoadSE(const char* file, int32_t index)
{
    if (index == -1) {
        auto data = std::make_unique<SOUNDDATA>();
        // A failed effect leaves nothing behind, so the list never holds an empty entry.
        if (!data->Load(file, flags[1], 1, false))
            return -1;
        effectList.push_back(std::move(data));
        return static_cast<int32_t>(effectList.size() - 1);
    }
    SOUNDDATA* data = At(effectList, index);
    if (!data || !data->Load(file, flags[1], 1, false))
        return -1;
    return index;
}

void SoundManager::PlaySE(int32_t i)
{
    SOUNDDATA* data = At(effectList, i);
    if (!data)
        return;
    // The volume is set again on every play, so seVolume changed directly still applies.
    data->SetVolume(seVolume);
    // Stopping first rewinds the effect, so a second PlaySE restarts it rather than letting it run
    // on.
    data->Stop();
    data->PlayOnce();
}

void SoundManager::Update()
{
    if (fadeLength == 0 || fadeStep > fadeLength)
        return;
    if (fadeTo >= 0) {
        // Mode 0 with length 4 gives levels -4, -2, 0, 2, 4 for steps 0 to 4, so the incoming
        // volume is negative until half way and reaches bgmVolume at the last step.
        const int32_t level = fadeMode == 0 ? 2 * fadeStep - fadeLength : fadeStep;
        if (SOUNDDATA* data = At(musicList, fadeTo))
            data->SetVolume(static_cast<float>(level) * bgmVolume / static_cast<float>(fadeLength));
    }
    if (fadeFrom >= 0) {
        if (SOUNDDATA* data = At(musicList, fadeFrom)) {
            // On the last step the outgoing music is stopped instead of being set to volume 0.
            if (fadeStep == fadeLength)
                data->Stop();
            else
                data->SetVolume(static_cast<float>(fadeLength - fadeStep) * bgmVolume / static_cast<float>(fadeLength));
        }
    }
    // Runs up to step fadeLength + 1; from then on Update returns at once.
    ++fadeStep;
}
