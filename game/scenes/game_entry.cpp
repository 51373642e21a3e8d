/*
 * Bundles GameBoot, GameMain and OnEscapeKey into the callbacks AppRun takes.
 */
#include "game/scenes/game_entry.h"

#include "game/framework/game_callbacks.h"

AppGameCallbacks GameCallbacks()
{
    AppGameCallbacks callbacks;
    callbacks.boot = GameBoot;
    callbacks.main = GameMain;
    callbacks.windowHook = OnEscapeKey;
    return callbacks;
}
