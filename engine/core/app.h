#pragma once
#include "engine/core/engine_api.h"

#include <cstdarg>
#include <cstdint>

// The application frame: entry, run sequence, settings, window, message pump and frame pacing.
// Engine modules call these directly; the game uses the public list in engine_api.h.

// The engine banner: the default application name.
extern const char* const kEngineBanner;

// Runs the whole program: boot callback, log, Zoro3D, window, main callback, stop. Returns 0.
int32_t AppRun(void* instance, int argc, char** argv);

void AppGetScreenInfo(int32_t* width, int32_t* height, uint8_t* windowed);
void* AppGetInstanceHandle();
void* AppGetWindowHandle();
const char* AppGetApplicationName();
float AppScaleX(float x);
float AppScaleY(float y);
void AppAddPolygonCount(uint32_t n);
void AppAddPolygonCount3D(uint32_t n);
void AppRestoreCurrentDirectory();

// Time stamps: milliseconds in 32.32 fixed point; one second is AppGetTimeUnit().
uint64_t AppGetTime();
uint64_t AppGetTimeUnit();

// Internal steps of the run sequence, the window and the pump.
void AppStop();
bool AppCreateWindow();
bool AppRegisterClass();
bool AppCreateMainWindow();
intptr_t AppWindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void AppSyncFrame();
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
