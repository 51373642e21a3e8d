#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/framework/window_config.h"

#include "platform/window/window.h"

bool OnEscapeKey(uint32_t message, uint32_t wParam, uint32_t)
{
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE && !SceneTakesEscapeAsCancel(CurrentScene)) {
        // Opens on No: Escape can come from one player while another is still fighting.
        if (AppMsgBox(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "確認", "%s", "終了しますか？") == IDYES)
            AppExit();
    }
    return true;
}

void QuitGame()
{
    WindowConfig& app = GetWindowConfig();
    if (app.quitting)
        return;
    plat::window::post_quit_message(0);
    Bgm::Stop();
    TextWriter::Release();
    app.quitting = 1;
}
