/*
 * Runs one step of the main loop: at most one window message, then frame pacing, the per-frame
 * module chores and the start of the device's frame. AppExit posts a close and logs the end.
 */
#include "engine/app/app.h"
#include "engine/app/app_module_table.h"
#include "engine/app/app_state.h"
#include "engine/core/audio_output.h"
#include "engine/core/log.h"

#include "platform/os/clock.h"
#include "platform/window/window.h"

bool AppMessageLoop(bool noSleep)
{
    AppState& app = App();
    plat::window::Message message;
    if (plat::window::peek_message(message)) {
        if (message.message == plat::window::WM_QUIT) {
            // A quit returns before pacing or input and leaves the app marked active.
            app.active = 1;
            return false;
        }
        plat::window::dispatch_message(message);
    }
    if (!noSleep && !app.active)
        plat::clock::sleep_ms(5);
    // Once the window is destroyed, every later step returns false.
    if (!app.window)
        return false;

    AppFrameChores();
    AppModules().zoro3dBeginFrame();
    return true;
}

void AppFrameChores()
{
    AppSyncFrame();
    const AppModuleTable& modules = AppModules();
    modules.inputRefresh();
    modules.inputRefreshJoystick();
    modules.socketPoll();
    // Runs the null sink by the clock and passes on finished media streams.
    AudioOutputUpdate();
    if (const auto& observe = AppObserver().frameBegins)
        observe();
}

void AppExit()
{
    plat::window::post_message(App().window, plat::window::WM_CLOSE, 0, 0);
    LogNewLine();
    LogPrintHeading("アプリケーション終了");
    LogNewLine();
}
