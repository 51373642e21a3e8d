/*
 * Runs the engine's app loop with the game's callbacks and arguments.
 */
#include "engine/app/app.h"
#include "game/scenes/game_entry.h"

int main(int argc, char** argv) { return AppRun(GameCallbacks(), nullptr, argc, argv); }
