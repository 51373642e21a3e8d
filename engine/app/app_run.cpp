#include "engine/app/app.h"
#include "engine/app/app_module_table.h"
#include "engine/app/app_state.h"
#include "engine/app/app_window_box.h"
#include "engine/core/ime_text.h"
#include "engine/core/log.h"

#include "platform/os/os.h"
#include "platform/window/window.h"

namespace {

// Any failed start ends the process with this status, so that a script or CI running the game
// sees the failure (a 0 would read as a clean run).
constexpr int32_t kStartFailed = 1;

} // namespace

int32_t AppRun(const AppGameCallbacks& game, void* instance, int argc, char** argv)
{
    AppState& app = App();
    app.game = game;
    app.startFailed = false;
    app.instance = instance;
    // A renderer that finds the device gone for good ends the program the way Alt+F4 does.
    FrameSetExitRequest(AppExit);
    AppSetApplicationName(kEngineBanner);
    FrameScreen& screen = AppScreen();
    screen.width = 640;
    screen.height = 480;
    screen.windowed = 0;

    if (app.executableFolder.empty()) {
        app.executableFolder = plat::os::executable_dir();
        plat::os::set_current_dir(app.executableFolder);
    }

    if (game.boot && !game.boot()) {
        AppMsgBox(MB_ICONHAND, "ERROR", "ユーザー初期化に失敗");
        return kStartFailed;
    }

    LogOpen(app.name.data());

    const AppModuleTable& modules = AppModules();
    bool failed = true;
    if (!modules.zoro3dInitialize()) {
        AppMsgBox(MB_ICONHAND, "ERROR", "３Ｄシステムの初期化に失敗");
    } else if (!AppCreateWindow()) {
        AppMsgBox(MB_ICONHAND, "ERROR", "DirectXの初期化に失敗");
    } else {
        // From here boxes are drawn in the window; the ones above had none to go in.
        plat::os::set_window_box(AppShowBoxInWindow);
        if (game.main)
            game.main(argc, argv);
        AppStop();
        plat::os::set_window_box({});
        failed = app.startFailed;
        LogNewLine();
        // A loop ended by WM_QUIT leaves the window open; close it the way the user would, so
        // that its fibers and the window itself are released before the program ends.
        if (plat::window::is_window(app.window))
            plat::window::send_message(app.window, plat::window::WM_CLOSE, 0, 0);
    }

    modules.zoro3dFinalize();
    LogClose();
    return failed ? kStartFailed : 0;
}

bool AppCreateWindow()
{
    LogPrintBlue("Library Version");
    LogNewLine();
    LogPrint("　　　[ %s ]", kEngineBanner);
    LogNewLine();
    LogNewLine();

    if (!AppRegisterClass() || !AppCreateMainWindow()) {
        // Most often the game was started where there is no desktop: say so, also to a reader of
        // the terminal who reads no Japanese.
        if (plat::window::last_error_no_display())
            AppMsgBox(MB_ICONHAND, "ERROR",
                "ウィンドウ生成に失敗\nディスプレイが見つかりません。\n"
                "Could not create the window: no display was found.");
        else
            AppMsgBox(MB_ICONHAND, "ERROR", "ウィンドウ生成に失敗");
        return false;
    }

    // The tables that live as long as the window; their results don't stop the start.
    ImeInitialize(App().window);
    for (const AppStartEntry& table : AppModules().windowTables)
        table.start();
    return true;
}

// The window system here has no classes to register: the procedure is given at creation.
bool AppRegisterClass() { return true; }

bool AppCreateMainWindow()
{
    AppState& app = App();
    plat::window::CreateParams params;
    params.title = app.name.data();
    params.client_width = AppScreen().width;
    params.client_height = AppScreen().height;
    params.fullscreen = AppScreen().windowed == 0;
    params.proc = AppWindowProc;
    plat::window::Handle window = plat::window::create(params);
    if (!window) {
        LogPrintRed("　ウィンドウ生成に失敗 [ %s ]", plat::window::last_error().c_str());
        LogNewLine();
        return false;
    }
    app.window = window;
    return true;
}
