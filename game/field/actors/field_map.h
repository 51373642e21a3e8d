#pragma once
#include <cstdint>

#include "game/field/stage/field_exit_table.h"
#include "game/field/stage/quest_state.h"

struct GameObject;

// Loading a field, moving through it and leaving it.

// Loads a field: the part file with its spawn points, the pictures, the music and the intro
// conversation. A stage, quest or field outside the tables loads the town instead.
void LoadField(int32_t stage, int32_t quest, int32_t field);
// The exit arrows of a field (only once it is cleared, except in the town).
void ShowExitMarkers(int32_t stage, int32_t quest, int32_t field);

// Once per frame for every player and enemy: velocity, the field's limits, the field clear, and
// for players the exits.
void MoveInField(GameObject* object);
// Every member at the same exit, none in the air or down for less than 500 frames.
bool PartyReadyToLeave();
void ChangeField(const FieldExit& exit);
void PlacePartyAtEntry(const FieldExit& exit);
