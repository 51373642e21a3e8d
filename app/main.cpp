#include "engine/app/app.h"

namespace {

// The engine finds the game's three callbacks by name. Naming them here makes the linker take
// them from the game's library before it reaches the engine's, which is what calls them.
struct GameCallbacks {
    bool (*boot)();
    void (*main)(int, char**);
    bool (*hook)(uint32_t, uint32_t, uint32_t);
};
[[gnu::used]] const GameCallbacks kGameCallbacks { GameBoot, GameMain, OnEscapeKey };

} // namespace

int main(int argc, char** argv) { return AppRun(nullptr, argc, argv); }
