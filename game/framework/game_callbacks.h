#pragma once
// The game's side of the program's spine: the boot callback and the window-message hook (the
// main callback, which runs every scene, is in game/scenes), the quit request, and the objects
// they own.
#include "engine/app/engine_api.h"
#include "game/framework/bgm.h"
#include "game/framework/cell_image.h"
#include "game/framework/draw_lists.h"
#include "game/framework/game_input.h"
#include "game/framework/se_bank.h"
#include "game/framework/sound_manager.h"
#include "game/framework/text_writer.h"
#include "game/framework/trig_table.h"

#include <memory>

// Configures the engine before anything is started; false ends the run at once.
bool GameBoot();
// Asks whether to end the game when Escape is pressed; the result is ignored.
bool OnEscapeKey(uint32_t message, uint32_t wParam, uint32_t lParam);

// The window scale factor: the game draws 640 x 480 and the window is that times this.
inline constexpr float kWindowScale = 1.0f;

// Ends the game from the title scene: the next pump step ends the main loop.
void QuitGame();

// The three game singletons, made by the boot callback and deleted after the main loop.
extern std::unique_ptr<DrawListSet> g_drawListSet;
extern std::unique_ptr<TextureCache> g_textureCache;
extern std::unique_ptr<SoundManager> g_soundManager;

// The mouse as of this frame and the previous one.
extern MouseData CurrentMouse;
extern MouseData PreviousMouse;
