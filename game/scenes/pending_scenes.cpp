// Scenes that arrive with later changes. Until a scene exists its slot passes on at once with the
// result that leads back toward the title, so whatever scene the game is in, it keeps running and
// ends up where the players can act. A scene that lands deletes its stand-in here and its room
// joins this room's dependencies.
#include "game/scenes/scene_dispatcher.h"

int32_t RunStageSelect() { return 2; } // -> ending
int32_t RunSaveMenu() { return 1; } // -> title
int32_t RunEnding() { return 0; } // -> title
int32_t RunConfigMenu() { return 1; } // -> key configuration
