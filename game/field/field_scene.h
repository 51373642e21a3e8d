#pragma once
#include <array>
#include <cstdint>

#include "game/framework/cell_image.h"

// The field scene (scene 9): the party plays a stage. FieldScene is its run function; set-up runs
// as sub-state 0 inside it, and returns -1 while the field goes on, 0 for the title or 2 for the
// stage select.
int32_t FieldScene();

// Sub-states 1..7 are stored; every call restarts the sub-state's timer. 2 (game over) and 3
// (game clear) also load their pictures and music and show them.
void SetFieldSubState(int32_t n);

// Pictures the game-over and game-clear particles show.
extern CellImage GameOverPicture;
extern CellImage GameClearPicture;
extern std::array<CellImage, 3> FireworkSheets; // red, green, blue

// The pictures made anew without releasing their textures (the engine that owned them stopped).
void ResetFieldScenePictures();
