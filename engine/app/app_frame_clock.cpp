#include "engine/app/app.h"
#include "engine/app/app_state.h"

#include "platform/os/clock.h"
#include "platform/window/window.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kStampsPerMs = 4294967296.0;

// The frame sleeps to the period's end as an absolute time, so the wake-up's lateness is never
// added to the next wait and nothing is spun (spinning the last millisecond was a sixth of the
// CPU time of a still menu). A reading a hair short of the end (the deadline's rounding) sleeps
// again; the virtual clock is moved on a hair past the end, so the next reading can't round back
// under it.
void WaitUntilPeriodEnds(AppState& app, uint64_t period)
{
    const double deadline = AppFrameDeadlineMs(app.lastFrameTime, period);
    for (;;) {
        const uint64_t reading = AppGetTime();
        app.currentTime = reading;
        const uint64_t waited = reading - app.lastFrameTime;
        if (waited >= period)
            return;
        if (plat::clock::is_virtual())
            plat::clock::advance_ms(static_cast<double>(period - waited) / kStampsPerMs + 1e-6);
        else
            plat::clock::sleep_until_ms(deadline);
    }
}

} // namespace

double AppFrameDeadlineMs(uint64_t from, uint64_t period)
{
    const uint64_t end = from + period;
    return static_cast<double>(end >> 32) + static_cast<double>(end & 0xFFFFFFFFu) / kStampsPerMs;
}

void AppSyncFrame()
{
    AppState& app = App();
    uint64_t now = AppGetTime();
    const uint64_t elapsed = now - app.lastFrameTime;
    app.currentTime = now;

    if (app.frameRate != 0) {
        const uint64_t period = AppGetTimeUnit() / app.frameRate;
        if (elapsed < period) {
            WaitUntilPeriodEnds(app, period);
            now = app.currentTime;
        }
    } else {
        plat::clock::sleep_ms(0);
        now = app.currentTime;
    }

    app.framesThisSecond += 1;
    app.lastFrameTime = now;

    if (((now - app.secondMark) >> 32) >= 1000) {
        app.secondMark = now;
        app.fps = app.framesThisSecond;
        FrameScreen& screen = AppScreen();
        app.pps = screen.polygons2D;
        app.ppf = screen.polygons2D / app.fps;
        app.ppf3d = screen.polygons3D / app.fps;
        app.framesThisSecond = 0;
        screen.polygons2D = 0;
        screen.polygons3D = 0;
        if (app.fpsTitleEnabled) {
            // A long application name is cut to fit: the title is a display, nothing reads it back.
            char title[256];
            const int length = std::snprintf(title, sizeof title, "%s FPS[%d] PPS[%d] PPF[%d] PPF3D[%d]",
                app.name.data(), static_cast<int>(app.fps), static_cast<int>(app.pps), static_cast<int>(app.ppf),
                static_cast<int>(app.ppf3d));
            if (length < 0)
                title[0] = '\0';
            plat::window::set_title(title);
        }
    }
}
