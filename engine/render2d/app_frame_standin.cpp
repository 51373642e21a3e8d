// The application frame's screen settings, its exit request and the window system's handle,
// kept here until the frame and the window module link into this library; their own
// definitions replace this file.
#include "engine/render2d/zoro3d_app_link.h"

#include "engine/core/log.h"

namespace {
int32_t g_width = 640;
int32_t g_height = 480;
uint8_t g_windowed = 0;
} // namespace

void AppGetScreenInfo(int32_t* width, int32_t* height, uint8_t* windowed)
{
    if (width)
        *width = g_width;
    if (height)
        *height = g_height;
    if (windowed)
        *windowed = g_windowed;
}

void AppSetScreenInfo(int32_t width, int32_t height, bool windowed)
{
    g_width = width;
    g_height = height;
    g_windowed = windowed ? 1 : 0;
}

void AppExit()
{
    LogNewLine();
    LogPrintHeading("アプリケーション終了");
    LogNewLine();
}

// No window system yet: the device presents headless.
void* plat::window::native_handle() { return nullptr; }
