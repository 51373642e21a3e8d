#pragma once
#include <array>
#include <cstdint>

#include "game/field/object_tables.h"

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

extern int32_t SaveCharCount; // save characters loaded, 0..10
extern int32_t PlayerCount; // joined players
extern int32_t ConfirmedCount; // joined players whose choice is confirmed
extern std::array<int32_t, kPartySlots> PlayerState; // PlayerJoinState; the new-character scene's state word is [0]
extern std::array<int32_t, kPartySlots> PartyJoined; // 1 joined

// Loads save characters 0, 1, ... into SaveCharacters until the first that is missing or damaged
// (a gap ends the list, so every slot below the count holds a character); sets SaveCharCount and
// returns it.
int32_t LoadSaveCharacters();

// Back to the start of a run (tests run the game many times in one process).
void ResetPartyState();
