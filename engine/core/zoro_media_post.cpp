#include "engine/core/zoro_media.h"

#include "platform/window/window.h"

// The event goes through the window's queue, so that it is handled on the main thread by the
// window procedure like any other message. Without a window there is no queue to wait on: the
// per-frame update that finds completions already runs on the main thread, so it is handled at once.
void ZoroMedia_PostGraphEvent()
{
    plat::window::Handle window = plat::window::current();
    if (!window) {
        ZoroMedia_OnGraphEvent();
        return;
    }
    plat::window::post_message(window, kZoroMediaEventMessage, 0, 0);
}
