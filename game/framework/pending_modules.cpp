#include "game/framework/pending_modules.h"
#include "game/framework/window_config.h"


// The scene dispatcher and the data loading run on the application object.
void WindowConfig::UpdateScene() { }
bool WindowConfig::LoadGameData() { return true; }
