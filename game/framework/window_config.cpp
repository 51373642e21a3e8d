#include "game/framework/window_config.h"

namespace {

// Constructed before main() runs, like the rest of the program's static objects.
WindowConfig g_windowConfig;

} // namespace

// The system's sleeps are already precise to the millisecond, so there is no timer resolution
// to raise here for the life of the process.
WindowConfig::WindowConfig() { quitting = 0; }

WindowConfig::~WindowConfig() = default;

WindowConfig& GetWindowConfig() { return g_windowConfig; }
