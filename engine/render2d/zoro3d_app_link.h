#pragma once
// What Zoro3D takes from the application frame (screen size, windowed flag, the exit request)
// and from the window system (its own window, null headless, into which the presenter draws).
#include "engine/core/frame_link.h"
#include "platform/window/window.h"
