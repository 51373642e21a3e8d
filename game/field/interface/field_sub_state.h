#pragma once
#include <array>
#include <cstdint>

#include "game/framework/cell_image.h"

// Sub-states 1..7 are stored; every call restarts the sub-state's timer. 2 (game over) and 3
// (game clear) also load their pictures and music and show them.
void SetFieldSubState(int32_t n);

// Pictures the game-over and game-clear particles show.
extern CellImage GameOverPicture;
extern CellImage GameClearPicture;
extern std::array<CellImage, 3> FireworkSheets; // red, green, blue

// The pictures made anew without releasing their textures (the engine that owned them stopped).
void ResetFieldScenePictures();
