#pragma once
#include "engine/app/app_game_callbacks.h"

// The game's main callback: starts the engine and runs the main loop until it ends.
void GameMain(int argc, char** argv);
// One pass of that loop after the message pump: input, sound, then the running scene drawn. The
// field benchmark runs frames through it without the loop around them.
void GameRunFrame();

// The game's boot, main and window hook as the program hands them to AppRun.
AppGameCallbacks GameCallbacks();
