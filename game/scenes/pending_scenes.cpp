// Scenes that arrive with later changes. Until a scene exists its slot passes on at once with the
// result that leads back toward the title, so whatever scene the game is in, it keeps running and
// ends up where the players can act. A scene that lands deletes its stand-in here and its room
// joins this room's dependencies.
#include "game/scenes/scene_dispatcher.h"

int32_t RunNetHostScene() { return 5; } // -> title
int32_t RunNetClientScene() { return 5; } // -> login
