/*
 * Runs the game once in a temporary copy of the sample set, and reads the process figures the
 * measuring tools report. RunGame sets the platform up as headless or windowed, on a virtual or
 * wall clock, with scripted or real input. It then installs a frame observer that reseeds both
 * generators on frame 1 and asks the caller's callback, on every frame, whether to go on. It runs
 * the app with the copy as the working folder, restores the previous folder and deletes the copy.
 * The other functions give resident size, heap in use, CPU time and a monotonic clock.
 */
#include "tools/soak/game_run.h"

#include "tests/support/game_folder.h"

#include "engine/app/app.h"
#include "engine/core/rand_seed.h"
#include "game/framework/scene_globals.h"
#include "game/scenes/game_entry.h"

#include "platform/input/input.h"
#include "platform/os/clock.h"
#include "platform/rand/rand.h"
#include "platform/window/window.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

// The address sanitizer's runtime counts the heap itself (malloc's own counters are not in use
// under it). Declared here: not every compiler ships the runtime's header.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_SANITIZER_HEAP 1
#endif
#endif
#ifdef SOAK_SANITIZER_HEAP
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fs = std::filesystem;

namespace soak {

GameRunResult RunGame(const GameRun& setup)
{
    GameRunResult result;
    const fs::path folder = scenario::MakeTemporaryFolder();
    scenario::CopySampleSet(scenario::SampleFolder(), folder);

    plat::os::set_headless(!setup.window);
    // The virtual clock is used only when running headless and wall pacing was not asked for, so a
    // window always runs on the real clock.
    plat::clock::use_virtual(!setup.window && !setup.real_clock);
    plat::input::set_scripted(!setup.window);
    plat::window::reset_queue();
    plat::input::reset_scripted();
    plat::os::script_box_answers({});
    plat::os::set_default_box_answer(setup.box_answer);
    CurrentScene = setup.start_scene;

    uint64_t begun = 0;
    AppSetFrameObserver({ [&] {
                             ++begun;
                             if (begun == 1) {
                                 // The engine's start seeded its generators from the wall clock.
                                 plat::rand::srand(setup.seed);
                                 RandSeed(setup.seed);
                             }
                             // ended_by_caller makes AppExit be asked for once; any frames that
                             // begin before the exit takes effect no longer call the callback.
                             if (!result.ended_by_caller && setup.frame_begins && !setup.frame_begins(begun)) {
                                 result.ended_by_caller = true;
                                 AppExit();
                             }
                         },
        {} });

    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    AppSetExecutableFolder(folder.c_str());
    result.started_at = WallSeconds();
    result.started_cpu = CpuSeconds();
    result.exit_code = AppRun(GameCallbacks(), nullptr, 0, nullptr);
    // The observer is cleared here because its lambda holds references to begun, result and setup,
    // which end when RunGame returns.
    AppSetFrameObserver({});
    fs::current_path(previous);
    result.frames = begun;

    std::error_code ec;
    fs::remove_all(folder, ec);
    return result;
}

uint64_t ResidentKiB()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    uint64_t kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        // For a line such as "VmRSS:   12345 kB", strtoull skips the spaces and stops at " kB",
        // giving 12345; with no such line the result is 0.
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kib = std::strtoull(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

uint64_t HeapBytesInUse()
{
#ifdef SOAK_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in use in the arenas and hblkhd counts bytes in separately mapped
    // blocks, so the two are summed.
    return info.uordblks + info.hblkhd;
#endif
}

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace soak
