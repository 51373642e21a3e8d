#pragma once
#include "engine/app/app_game_callbacks.h"

// The game's main callback: starts the engine and runs the main loop until it ends.
void GameMain(int argc, char** argv);

// The game's boot, main and window hook as the program hands them to AppRun.
AppGameCallbacks GameCallbacks();
