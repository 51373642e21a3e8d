#pragma once
#include <array>
#include <cstdint>

#include "game/field/records/object_tables.h"

// Who plays, as the front end settles it: the title and the new-character scene load the save
// characters, the file select lets each player join with one of them, and the stage select and
// the field take the party from here. PartySaveIndex and PartyJob live with the object tables,
// PartyLook (each player's picture variant) with the player sprite sets.

// A player's place in the file select.
enum PlayerJoinState : int32_t {
    kPlayerNotJoined = 0,
    kPlayerChoosing = 1,
    kPlayerConfirmed = 2,
    kPlayerLeaving = 3, // player 0 only: the end choice is made
};

extern int32_t SaveCharCount; // save slots from 00 up to the first missing file, 0..10
extern std::array<bool, kSaveSlots> SaveSlotDamaged; // a file there that did not load
extern int32_t PlayerCount; // joined players
extern int32_t ConfirmedCount; // joined players whose choice is confirmed
extern std::array<int32_t, kPartySlots> PlayerState; // PlayerJoinState; the new-character scene's state word is [0]
extern std::array<int32_t, kPartySlots> PartyJoined; // 1 joined

// Loads save characters 0, 1, ... into SaveCharacters until the first missing file (a gap ends
// the list); sets SaveCharCount and returns it. A damaged file does not end it: its slot is
// logged, marked in SaveSlotDamaged and left empty, and the slots after it keep their numbers.
int32_t LoadSaveCharacters();

// A slot below the count whose character loaded: the only ones a player may take into a game.
bool SaveSlotUsable(int32_t slot);
int32_t UsableSaveCount();

// Back to the start of a run (tests run the game many times in one process).
void ResetPartyState();
