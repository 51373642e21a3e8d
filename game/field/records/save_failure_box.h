#pragma once

#include "game/field/records/character_save.h"

// Tells the player in the engine's message box that a save did not happen and why; the file he
// had is unchanged, so nothing is lost yet.
void ShowSaveFailure(const SaveResult& failure);

// The same, asking whether to try again (he may free the folder first): true for yes.
bool AskToRetrySave(const SaveResult& failure);
