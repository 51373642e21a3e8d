#include "engine/app/app.h"
#include "engine/app/app_module_table.h"
#include "engine/app/app_state.h"
#include "engine/core/debug_window.h"
#include "engine/core/ime_text.h"
#include "engine/core/log.h"
#include "engine/core/rand_seed.h"

#include "platform/os/os.h"

#include <ctime>

namespace {

bool StartEverything()
{
    AppState& app = App();
    const AppModuleTable& modules = AppModules();
    app.started = 1;
    // Copies a killed run left in its temporary folder (a packed song half copied) go now.
    if (const int removed = plat::os::remove_abandoned_temp_dirs(); removed > 0) {
        LogPrint("Removed %d temporary folders that earlier runs left behind", removed);
        LogNewLine();
    }
    if (!modules.zoro3dCreateDevice(app.window, AppScreen().windowed != 0)) {
        AppMsgBox(MB_ICONHAND, "ERROR", "３Ｄシステムの起動に失敗");
        return false;
    }

    for (const AppStartEntry& manager : modules.managers) {
        ++app.managersAttempted;
        if (!manager.start())
            return false;
    }

    for (const AppOptionalModule& module : modules.modules) {
        if ((app.useOption & module.bit) == 0)
            continue;
        app.modulesAttempted |= module.bit;
        if (!module.start())
            return false;
    }

    const auto width = static_cast<float>(AppScreen().width);
    const auto height = static_cast<float>(AppScreen().height);
    modules.zoro3dSetScaling2D(false, width * 0.5f, height * 0.5f, 1.0f);
    modules.zoro3dSetPerspective2D(false, width * 0.5f, height * 0.5f, 100.0f);

    LogPrintHeading("アプリケーション開始");
    LogNewLine();

    const auto milliseconds = static_cast<uint32_t>(AppGetTime() >> 32);
    RandSeed(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)) * milliseconds));

    app.lastFrameTime = AppGetTime();
    app.secondMark = app.lastFrameTime;
    return true;
}

} // namespace

bool AppStart()
{
    if (StartEverything())
        return true;
    // The game's main returns on a failed start; the run's exit status still has to say so.
    App().startFailed = true;
    return false;
}

// Releases in the stop's own order what the start got to: a start that failed part-way (or
// never ran) leaves nothing to release before it was created.
void AppStop()
{
    AppState& app = App();
    const AppModuleTable& modules = AppModules();
    if (!app.started)
        return;
    app.started = 0;

    if (const auto& observe = AppObserver().stopping)
        observe();
    modules.mciClose();

    for (auto module = modules.modules.rbegin(); module != modules.modules.rend(); ++module) {
        if ((app.modulesAttempted & module->bit) != 0)
            module->stop();
    }
    app.modulesAttempted = 0;

    for (const AppStopEntry& release : modules.releases) {
        if (release.startIndex < 0 || static_cast<uint32_t>(release.startIndex) < app.managersAttempted)
            release.stop();
    }
    app.managersAttempted = 0;

    DebugConsoleClose();
    DebugWindowClose();
    modules.socketFinalize();
    ImeFinalize();
    modules.keyCurveReleaseAll();
}
