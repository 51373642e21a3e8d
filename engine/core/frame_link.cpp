/*
 * Holds the single FrameScreen in a function-local static and the exit callback in a file-level
 * pointer. The screen setters and getters, the polygon counters and the scale helpers all go
 * through AppScreen. AppGetTime turns the platform clock's milliseconds into 32.32 fixed-point
 * stamps.
 */
#include "engine/core/frame_link.h"

#include "platform/os/clock.h"

#include <cmath>

namespace {

// One millisecond as a stamp: 1 in the high 32 bits.
constexpr uint64_t kOneMs = uint64_t { 1 } << 32;
// The same 2^32 as a double, used to scale the fractional millisecond.
constexpr double kStampsPerMs = 4294967296.0;

void (*g_exitRequest)() = nullptr;

} // namespace

FrameScreen& AppScreen()
{
    // Built on first use, so a caller that runs before AppSetScreenInfo sees 640 by 480 at scale
    // 1.
    static FrameScreen screen;
    return screen;
}

void AppSetScreenInfo(int32_t width, int32_t height, bool windowed)
{
    FrameScreen& screen = AppScreen();
    screen.width = width;
    screen.height = height;
    screen.windowed = windowed ? 1 : 0;
    // The virtual size is set equal to the real size, so both scales below come out as 1, and also
    // as 1 for a zero size.
    screen.virtualWidth = width;
    screen.virtualHeight = height;
    screen.scaleX
        = screen.virtualWidth != 0 ? static_cast<float>(width) / static_cast<float>(screen.virtualWidth) : 1.0f;
    screen.scaleY
        = screen.virtualHeight != 0 ? static_cast<float>(height) / static_cast<float>(screen.virtualHeight) : 1.0f;
}

void AppGetScreenInfo(int32_t* width, int32_t* height, uint8_t* windowed)
{
    const FrameScreen& screen = AppScreen();
    if (width)
        *width = screen.width;
    if (height)
        *height = screen.height;
    if (windowed)
        *windowed = screen.windowed;
}

float AppScaleX(float x) { return x * AppScreen().scaleX; }

float AppScaleY(float y) { return y * AppScreen().scaleY; }

void AppAddPolygonCount(uint32_t n) { AppScreen().polygons2D += n; }

void AppAddPolygonCount3D(uint32_t n) { AppScreen().polygons3D += n; }

// The clock keeps its fraction bits: with whole milliseconds a 60 fps period of 16.67 ms
// would be waited out as 17 and the game would run at 58.8 frames a second.
uint64_t AppGetTime()
{
    const double ms = plat::clock::now_ms();
    // Zero, negative values and NaN all fail ms > 0.0 and give stamp 0.
    if (!(ms > 0.0))
        return 0;
    const double whole = std::floor(ms);
    // For 16.25 ms, whole is 16 and fraction is 0.25 × 2^32 = 0x40000000, so the stamp is
    // 0x1040000000.
    const auto fraction = static_cast<uint64_t>((ms - whole) * kStampsPerMs);
    return (static_cast<uint64_t>(whole) << 32) + fraction;
}

// One second is 1000 milliseconds of 2^32 stamps each.
uint64_t AppGetTimeUnit() { return 1000 * kOneMs; }

void FrameSetExitRequest(void (*request)()) { g_exitRequest = request; }

void FrameRequestExit()
{
    // With no request registered, the call does nothing.
    if (g_exitRequest)
        g_exitRequest();
}
