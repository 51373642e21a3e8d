/*
 * Loads the save characters into a list that ends at the first missing slot, marks damaged slots
 * so that only loaded ones count as usable, and keeps the front end's join counters and per-player
 * states. ResetPartyState clears all of these for a new run.
 */
#include "game/field/records/party_state.h"

#include "engine/core/log.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_save.h"
#include "game/field/records/player_sprite_set.h"

int32_t SaveCharCount = 0;
std::array<bool, kSaveSlots> SaveSlotDamaged {};
int32_t PlayerCount = 0;
int32_t ConfirmedCount = 0;
std::array<int32_t, kPartySlots> PlayerState {};
std::array<int32_t, kPartySlots> PartyJoined {};

int32_t LoadSaveCharacters()
{
    // Cleared first so that a repeated load never keeps counts or damage marks from an earlier
    // scan.
    SaveCharCount = 0;
    SaveSlotDamaged = {};
    for (int32_t slot = 0; slot < kSaveSlots; ++slot) {
        const auto index = static_cast<size_t>(slot);
        const uint32_t loaded = LoadCharacter(&SaveCharacters[index], slot);
        if (loaded == kCharacterMissing)
            break;
        if (loaded == kCharacterDamaged) {
            // One bad file must not hide the good ones after it. The slot stays in the list, empty,
            // so the new-character scene can write over it.
            SaveSlotDamaged[index] = true;
            SaveCharacters[index] = GameObject(GameObject::Zero {});
            SaveCharStatus[index] = CharStatus {};
            LogPrintRed("Char%02d.sav は壊れているので飛ばしました", static_cast<int>(slot));
            LogNewLine();
        }
        // Damaged slots are counted too. For example, slots 0 and 2 good, 1 damaged and 3 missing
        // gives 3, of which UsableSaveCount reports 2.
        SaveCharCount += 1;
    }
    return SaveCharCount;
}

bool SaveSlotUsable(int32_t slot)
{
    return slot >= 0 && slot < SaveCharCount && slot < kSaveSlots && !SaveSlotDamaged[static_cast<size_t>(slot)];
}

int32_t UsableSaveCount()
{
    int32_t usable = 0;
    for (int32_t slot = 0; slot < SaveCharCount; ++slot)
        usable += SaveSlotUsable(slot) ? 1 : 0;
    return usable;
}

void ResetPartyState()
{
    SaveCharCount = 0;
    SaveSlotDamaged = {};
    PlayerCount = 0;
    ConfirmedCount = 0;
    PlayerState = {};
    PartyJoined = {};
    PartyLook = {};
    // Each of the four party slots starts with -1 for its save index and job, the same value a
    // PlayerSpriteSet's saveIndex starts with.
    PartySaveIndex = { -1, -1, -1, -1 };
    PartyJob = { -1, -1, -1, -1 };
}
