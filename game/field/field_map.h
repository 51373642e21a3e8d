#pragma once
#include <cstdint>

#include "game/field/field_exit_table.h"

struct GameObject;

// Loading a field, moving through it and leaving it, its camera and picture layers, and the
// quest state of the stages.

// Loads a field: the part file with its spawn points, the pictures, the music and the intro
// conversation. A stage, quest or field outside the tables loads the town instead.
void LoadField(int32_t stage, int32_t quest, int32_t field);
// Writes a stage's quest state into the global table and into every party member (the save
// characters while the stage select runs, else the player objects). Lowering is allowed.
int32_t SetQuestState(int32_t stage, int32_t state);
// The exit arrows of a field (only once it is cleared, except in the town).
void ShowExitMarkers(int32_t stage, int32_t quest, int32_t field);

// Once per frame for every player and enemy: velocity, the field's limits, the field clear, and
// for players the exits.
void MoveInField(GameObject* object);
// Every member at the same exit, none in the air or down for less than 500 frames.
bool PartyReadyToLeave();
void ChangeField(const FieldExit& exit);
void PlacePartyAtEntry(const FieldExit& exit);

// The camera follows the party and the back layers are drawn; the foreground goes over the
// objects.
void DrawFieldBack();
void DrawFieldFront();
// The camera target's x range for a map: 320 .. (width - 10 tiles), the lower bound winning.
int32_t ClampCameraTargetX(int32_t x);
