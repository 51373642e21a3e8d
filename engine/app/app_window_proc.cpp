#include "engine/app/app.h"
#include "engine/app/app_module_table.h"
#include "engine/app/app_state.h"
#include "engine/core/fiber_set.h"
#include "engine/core/ime_text.h"

#include "platform/window/window.h"

namespace w = plat::window;

intptr_t AppWindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    AppState& app = App();
    const AppModuleTable& modules = AppModules();
    if (app.game.windowHook)
        app.game.windowHook(message, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));

    switch (message) {
    case w::WM_CREATE:
        app.destroyHandled = false;
        if (!app.cursorEnabled)
            w::show_cursor(false);
        FiberInitialize();
        break;
    case w::WM_DESTROY:
        if (!app.destroyHandled) {
            app.destroyHandled = true;
            if (!app.cursorEnabled)
                w::show_cursor(true);
            w::post_quit_message(0);
        }
        break;
    case w::WM_CLOSE:
        FiberFinalize();
        app.window = nullptr;
        w::send_message(window, w::WM_DESTROY, 0, 0);
        break;
    case w::WM_ACTIVATEAPP:
        app.active = wParam != 0 ? 1 : 0;
        break;
    case w::WM_SYSKEYDOWN:
        // Once a press: Alt+Enter held down repeats, and each switch rebuilds the device.
        if (wParam == w::VK_RETURN && (lParam & w::kKeyWasDown) == 0)
            AppToggleFullScreen();
        else if (wParam == w::VK_F4)
            AppExit();
        break;
    case w::WM_CHAR:
        ImeOnChar(static_cast<uint32_t>(wParam));
        break;
    case w::WM_SYSCOMMAND:
        // No screen saver and no monitor power-down while the game runs.
        if ((wParam & 0xFFF0) == w::SC_SCREENSAVE || (wParam & 0xFFF0) == w::SC_MONITORPOWER)
            return 0;
        break;
    case w::WM_LBUTTONDBLCLK:
        modules.inputOnLeftDoubleClick();
        break;
    case w::WM_RBUTTONDBLCLK:
        modules.inputOnRightDoubleClick();
        break;
    case w::WM_MBUTTONDBLCLK:
        modules.inputOnMiddleDoubleClick();
        break;
    case w::WM_MOUSEWHEEL:
        modules.inputOnMouseWheel(w::high_word(wParam));
        break;
    case w::MM_MCINOTIFY:
        modules.mciOnNotify(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        break;
    case w::WM_USER + 1:
        modules.socketOnEvent(window, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        break;
    case w::WM_USER + 2:
        modules.mediaOnGraphEvent();
        break;
    default:
        break;
    }
    return w::default_window_proc(window, message, wParam, lParam);
}

// Alt+Enter. Leaving full screen resets the device before the window changes; entering it
// changes the window first, so the device is rebuilt for the mode it will show in.
void AppToggleFullScreen()
{
    FrameScreen& screen = AppScreen();
    if (screen.windowed == 0) {
        screen.windowed = 1;
        AppModules().zoro3dResetDevice(true);
        AppApplyWindowStyle();
    } else {
        screen.windowed = 0;
        AppApplyWindowStyle();
        AppModules().zoro3dResetDevice(true);
    }
}

// The window system draws the frame and caption itself; the client area keeps the screen size,
// centred on the desktop when windowed.
void AppApplyWindowStyle()
{
    FrameScreen& screen = AppScreen();
    if (screen.windowed == 0) {
        w::set_fullscreen(true);
    } else {
        w::set_fullscreen(false);
        w::set_client_size(screen.width, screen.height);
    }
}
