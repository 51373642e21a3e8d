#pragma once
#include <cstdint>

// The game as the engine sees it: three functions that the program's main() hands to AppRun.
// The engine links no game code, so it can be built and tested with only the rooms below it,
// and a test can run it with a stub game of its own. A null entry is skipped (a missing boot
// counts as a successful one).
struct AppGameCallbacks {
    // Configures the engine before anything is started; false ends the run at once.
    bool (*boot)() = nullptr;
    // Starts the engine with AppStart and runs the game's main loop; returns when the loop ends.
    void (*main)(int argc, char** argv) = nullptr;
    // Sees every window message before the engine handles it; the result is ignored.
    bool (*windowHook)(uint32_t message, uint32_t wParam, uint32_t lParam) = nullptr;
};
