#include "game/framework/se_bank.h"

#include "engine/app/engine_api.h"
#include "game/framework/sound_manager.h"

#include <array>
#include <cstdio>

namespace {

// Files per group; the effect numbers 0-44 run through the groups in order.
constexpr std::array<uint32_t, 11> kGroupSizes = { 5, 3, 5, 4, 11, 10, 5, 0, 0, 0, 2 };
constexpr uint32_t kCueGroup = 9;
static_assert(kGroupSizes[kCueGroup] == 0, "the cues take a group no effect of the game's own uses");

void LoadFile(uint32_t number, uint32_t group, uint32_t index)
{
    char file[64];
    std::snprintf(file, sizeof file, "resource\\WAV\\%02u_%02u.wav", group, index);
    SeBank::Load(number, file);
}

std::array<int32_t, SeBank::kEffectCount> g_entries = [] {
    std::array<int32_t, SeBank::kEffectCount> entries {};
    entries.fill(-1);
    return entries;
}();
std::array<uint32_t, SeBank::kEffectCount> g_playCounts {};

} // namespace

namespace SeBank {

void Load(uint32_t number, const char* file)
{
    SoundManager* manager = SoundManager::Current();
    if (number >= kEffectCount || !manager)
        return;
    g_entries[number] = manager->LoadSE(file, -1);
}

void Play(uint32_t number, bool mute)
{
    SoundManager* manager = SoundManager::Current();
    // Callers may name any number; the bank answers only for its own.
    if (mute || number >= kEffectCount)
        return;
    g_playCounts[number] += 1;
    if (!manager)
        return;
    manager->PlaySE(g_entries[number]);
}

int32_t Entry(uint32_t number) { return number < kEffectCount ? g_entries[number] : -1; }

void Reset()
{
    g_entries.fill(-1);
    g_playCounts.fill(0);
}

uint32_t PlayCount(uint32_t number) { return number < kEffectCount ? g_playCounts[number] : 0; }

} // namespace SeBank

void LoadSoundEffects()
{
    // The text writer leaves the root at its font folder; effects are named from the top.
    FileSetRootPath("");
    uint32_t number = 0;
    for (uint32_t group = 0; group < kGroupSizes.size(); ++group) {
        for (uint32_t i = 1; i <= kGroupSizes[group]; ++i)
            LoadFile(number++, group, i);
    }
    for (uint32_t cue = 0; cue < SeBank::kCueCount; ++cue)
        LoadFile(SeBank::kFirstCueEffect + cue, kCueGroup, cue + 1);
}
