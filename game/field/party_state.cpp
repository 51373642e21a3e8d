/*
 * Keeps the party counters and per-slot join arrays, fills SaveCharacters from slot 0 upward, and
 * puts every party global back to its starting value for a new run.
 */
#include "game/field/party_state.h"

#include "game/field/character_save.h"
#include "game/field/player_sprite_set.h"

int32_t SaveCharCount = 0;
int32_t PlayerCount = 0;
int32_t ConfirmedCount = 0;
std::array<int32_t, kPartySlots> PlayerState {};
std::array<int32_t, kPartySlots> PartyJoined {};

int32_t LoadSaveCharacters()
{
    SaveCharCount = 0;
    for (int32_t slot = 0; slot < kSaveSlots; ++slot) {
        // Any nonzero result from LoadCharacter ends the scan, so slots after the first failure
        // are never loaded.
        if (LoadCharacter(&SaveCharacters[static_cast<size_t>(slot)], slot) != 0)
            break;
        SaveCharCount += 1;
    }
    return SaveCharCount;
}

void ResetPartyState()
{
    SaveCharCount = 0;
    PlayerCount = 0;
    ConfirmedCount = 0;
    PlayerState = {};
    PartyJoined = {};
    PartyLook = {};
    PartySaveIndex = { -1, -1, -1, -1 };
    PartyJob = { -1, -1, -1, -1 };
}
