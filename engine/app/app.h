#pragma once
#include "engine/app/app_game_callbacks.h"
#include "engine/app/engine_api.h"
#include "engine/core/frame_link.h"

#include <cstdarg>
#include <cstdint>
#include <functional>

// The application frame: entry, run sequence, settings, window, message pump and frame pacing.
// Engine modules call these directly; the game uses the public list in engine_api.h.

// The engine banner: the default application name.
extern const char* const kEngineBanner;

// Runs the whole program: the game's boot, log, Zoro3D, window, the game's main, stop. Returns 0,
// or 1 when the start failed (the boot, Zoro3D, the window or AppStart), so that scripts and
// the shell see the failure.
int32_t AppRun(const AppGameCallbacks& game, void* instance, int argc, char** argv);

void* AppGetInstanceHandle();
void* AppGetWindowHandle();
const char* AppGetApplicationName();
void AppRestoreCurrentDirectory();

// Internal steps of the run sequence, the window and the pump.
void AppStop();
bool AppCreateWindow();
bool AppRegisterClass();
bool AppCreateMainWindow();
intptr_t AppWindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void AppSyncFrame();
// What every pass of the pump does whatever it shows, also while a message box waits in the
// window: pacing, the input refresh, sockets, the null sink and the frame observer.
void AppFrameChores();
// The clock reading in milliseconds (plat::clock::now_ms) at which a frame period of `period`
// time stamps (2^32 to the millisecond) begun at stamp `from` ends: what the frame sleeps until.
double AppFrameDeadlineMs(uint64_t from, uint64_t period);
void AppToggleFullScreen();
void AppApplyWindowStyle();
int32_t AppMsgBoxV(uint32_t type, const char* caption, const char* format, va_list args) TESSALY_PRINTF(3, 0);

// Statistics of the last full second (frames, 2D polygons per second and per frame, 3D per frame).
struct AppFrameStats {
    uint32_t fps, pps, ppf, ppf3d;
};
AppFrameStats AppGetFrameStats();
uint32_t AppGetFrameRate();
uint32_t AppGetUseOption();
bool AppIsActive();
bool AppIsStarted();

// The executable's folder; tests set it to a temporary folder before AppRun.
void AppSetExecutableFolder(const char* folder);
const char* AppGetExecutableFolder();

// Back to the state before the first AppRun (tests run the sequence many times in one process).
void AppResetState();

// Someone outside the engine following a run frame by frame (a test harness, a recorder). The
// frame calls `frameBegins` in every pass of the message loop, after the input refresh and just
// before the device begins the frame: the back buffer still holds the frame before. `stopping`
// comes first thing in the stop, while the device is still there. Either may be empty. The
// observer stays set across runs until replaced; AppResetState does not touch it.
struct AppFrameObserver {
    std::function<void()> frameBegins;
    std::function<void()> stopping;
};
void AppSetFrameObserver(AppFrameObserver observer);
