/*
 * Each close function only clears its own file-scope open flag.
 */
#include "engine/core/debug_window.h"

namespace {

bool g_debugWindowOpen = false;
bool g_debugConsoleOpen = false;

} // namespace

void DebugWindowClose() { g_debugWindowOpen = false; }

void DebugConsoleClose() { g_debugConsoleOpen = false; }
