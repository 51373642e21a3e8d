#pragma once
// Runs the real game once, outside any test, in a fresh folder holding the sample resources: the
// measuring tools (the soak, the probe) share this. Unlike the test harness it can pace frames on
// the wall clock and open a real window, and it keeps nothing per frame, so a run of a hundred
// thousand frames costs no more memory than one of a hundred.
#include "platform/os/os.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace soak {

struct GameRun {
    bool window = false; // a real window and real input; otherwise the headless twins
    bool real_clock = false; // frames paced on the wall clock (always so with a window)
    uint32_t seed = 1; // the C run-time generator and the engine's generator
    uint32_t start_scene = 0;
    plat::os::BoxAnswer box_answer = plat::os::BoxAnswer::No; // every Yes/No box (the quit question)
    // Frame n (from 1) begins: after its input refresh, before it is drawn. Returning false ends
    // the run the way Alt+F4 does.
    std::function<bool(uint64_t frame)> frame_begins;
};

struct GameRunResult {
    int exit_code = -1;
    uint64_t frames = 0;
    bool ended_by_caller = false; // frame_begins asked to stop (else the game ended itself)
    double started_at = 0; // WallSeconds() as the program was entered, its folder ready
    double started_cpu = 0; // CpuSeconds() then: on a loaded machine CPU time is the steadier figure
};

// The folder is made under the system's temporary folder and removed afterwards.
GameRunResult RunGame(const GameRun& setup);

// Resident memory of this process (VmRSS), in KiB; 0 when unreadable.
uint64_t ResidentKiB();
// Heap bytes in use right now, as the allocator counts them (the sanitizer's own count in a
// checked build): steadier than the resident size for telling a leak from a full cache.
uint64_t HeapBytesInUse();
// User plus system CPU time of this process, in seconds.
double CpuSeconds();
// A monotonic wall clock in seconds, whatever clock the game paces on.
double WallSeconds();

} // namespace soak
