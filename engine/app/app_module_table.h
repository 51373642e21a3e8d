#pragma once
#include <array>
#include <cstdint>

// The other modules' entry points as the application frame reaches them: one table of
// function pointers, filled with the real functions. Tests put recording stand-ins in their
// place to check the start and stop order and every failure path.

struct AppStartEntry {
    const char* name;
    bool (*start)();
};

struct AppStopEntry {
    const char* name;
    void (*stop)();
    int startIndex; // position of its manager in the start list; -1 for the window's tables
};

struct AppOptionalModule {
    const char* name;
    uint32_t bit;
    bool (*start)();
    void (*stop)();
};

struct AppModuleTable {
    bool (*zoro3dInitialize)();
    void (*zoro3dFinalize)();
    bool (*zoro3dCreateDevice)(void* window, bool windowed);
    void (*zoro3dResetDevice)(bool force);
    bool (*zoro3dBeginFrame)();
    void (*zoro3dSetScaling2D)(bool enable, float centerX, float centerY, float factor);
    void (*zoro3dSetPerspective2D)(bool enable, float centerX, float centerY, float factor);

    // Created in this order by the engine start, stopping at the first failure.
    std::array<AppStartEntry, 16> managers;
    // Released in this order by the engine stop.
    std::array<AppStopEntry, 20> releases;
    // Set up when the window is created, after the text buffer; results ignored.
    std::array<AppStartEntry, 6> windowTables;
    // Started in this order (media, sound, music, input) when their bit is set; stopped in
    // the reverse order.
    std::array<AppOptionalModule, 4> modules;

    void (*mciClose)();
    void (*socketFinalize)();
    void (*keyCurveReleaseAll)();

    void (*inputRefresh)();
    void (*inputRefreshJoystick)();
    void (*inputOnMouseWheel)(int16_t delta);
    void (*inputOnLeftDoubleClick)();
    void (*inputOnRightDoubleClick)();
    void (*inputOnMiddleDoubleClick)();
    bool (*mciOnNotify)(uint32_t flags, uint32_t deviceId);
    void (*socketOnEvent)(void* window, uint32_t socket, uint32_t lParam);
    // Once a frame: posts the sockets' events to the window as the pump's messages.
    void (*socketPoll)();
    void (*mediaOnGraphEvent)();
};

// The table in use (the real modules unless a test replaced entries).
AppModuleTable& AppModules();
// The table of the real modules.
AppModuleTable AppRealModules();
