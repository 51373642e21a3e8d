#pragma once
#include <cstdint>

struct GameObject;

// The party's objects in the field: creation, placement and the bookkeeping a field starts with.

// Creates the player of a party slot unless the slot has one. fromSave 1 takes the stats, name,
// look, ring menu and status record from the slot's save character; 0 starts from the
// new-character stats.
void SpawnPlayer(int32_t job, int32_t x, int32_t height, int32_t depth, int32_t facing, int32_t slot, int32_t fromSave,
    int32_t padNumber);
void ClearPartyObjects();
void ResetAnimation(GameObject* object, int32_t row);
// Moves *x 10 pixels a frame towards the centre of the active party (snapping within 10) and sets
// *depth to the centre's depth. With nobody active the centre is 4950.
void GetPartyCentre(int32_t* x, int32_t* depth);
// Clears the combat state a field starts with: hit lists, damage shares, particles, popups, and
// the enemies and shots themselves.
void ResetFieldCombat();
// Starts a conversation with a talkable NPC (types 25..31) of the enemy table: needNear 1 only
// with one right in front of the player, 0 with the first there is. False when none.
bool TalkToNearbyNpc(GameObject* player, int32_t needNear);
