#pragma once
#include "engine/app/app.h"
#include "engine/app/app_game_callbacks.h"
#include "platform/window/messages.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

// The one application's state, shared by the frame's source files. The screen settings the
// renderers read are kept below, in AppScreen().
struct AppState {
    AppGameCallbacks game; // as given to AppRun
    void* instance = nullptr;
    plat::window::Handle window = nullptr; // null before creation and from WM_CLOSE on
    std::array<char, 260> name {};
    std::string executableFolder;
    uint32_t useOption = 0;
    uint32_t frameRate = 0;
    uint8_t cursorEnabled = 0;
    uint8_t fpsTitleEnabled = 0;
    uint8_t active = 0;
    uint8_t started = 0;
    uint64_t lastFrameTime = 0;
    uint64_t secondMark = 0;
    uint64_t currentTime = 0;
    uint32_t framesThisSecond = 0;
    uint32_t fps = 0;
    uint32_t pps = 0;
    uint32_t ppf = 0;
    uint32_t ppf3d = 0;

    // WM_DESTROY reaches the procedure twice on the close path (sent by WM_CLOSE, then again
    // when the window is destroyed); its work runs for the first only.
    bool destroyHandled = false;

    bool startFailed = false; // AppStart returned false: the program ends with a failure status

    // What the engine start got to, so that the stop releases exactly that.
    uint32_t managersAttempted = 0; // how many of the managers' creations were attempted
    uint32_t modulesAttempted = 0; // use-option bits whose module start was attempted

    // The game's own OK and cancel for a box shown in the window (AppSetBoxKeys).
    struct BoxKeys {
        std::array<AppBoxKey, APP_BOX_KEYS_MAX> keys {};
        uint32_t count = 0;
    };
    BoxKeys boxOk, boxCancel;
    std::bitset<256> boxPlayedKeys; // by scan code (AppSetBoxPlayedKeys)
};

AppState& App();

// Set apart from AppState so that resetting the state between runs keeps the observer.
AppFrameObserver& AppObserver();
