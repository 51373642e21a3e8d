// Measures the running game rather than testing it; nothing here is asserted.
//
//   game-probe idle [--scene N] [--seconds S] [--window]
//       CPU share of one core while a still scene runs paced on the wall clock (default: the key
//       configuration, 10 s after a 1 s warm-up), headless unless --window, and the resident
//       memory at its end (the scene's own, with what it has drawn decoded).
//   game-probe start [--window]
//       Wall and CPU time from entering the program (its folder ready) to the first frame
//       presented, and the resident memory then and once the first field has loaded and played a
//       second. On a loaded machine the CPU time is the figure to compare.
#include "tools/soak/game_run.h"

#include "tests/support/field_entry.h"

#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    std::string mode;
    uint32_t scene = kSceneKeyConfig;
    double seconds = 10.0;
    bool window = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 2)
        return false;
    options.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--scene" && i + 1 < argc) {
            options.scene = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::strtod(argv[++i], nullptr);
        } else {
            return false;
        }
    }
    return (options.mode == "idle" || options.mode == "start") && options.scene < kSceneCount && options.seconds > 0.0;
}

int MeasureIdle(const Options& options)
{
    constexpr double kWarmUp = 1.0;
    soak::GameRun run;
    run.window = options.window;
    run.real_clock = true;
    run.start_scene = options.scene;
    const double start = soak::WallSeconds();
    double wallFrom = 0, cpuFrom = 0, wallTo = 0, cpuTo = 0;
    uint64_t frameFrom = 0, frameTo = 0;
    uint64_t rssAtEnd = 0;
    // Frame pacing: the gaps between frame starts within the measurement, and the longest.
    double lastBegin = 0, longestGap = 0;
    run.frame_begins = [&](uint64_t frame) {
        const double now = soak::WallSeconds();
        if (frameFrom != 0)
            longestGap = std::max(longestGap, now - lastBegin);
        lastBegin = now;
        if (frameFrom == 0 && now - start >= kWarmUp) {
            frameFrom = frame;
            wallFrom = now;
            cpuFrom = soak::CpuSeconds();
        }
        if (frameFrom != 0 && now - wallFrom >= options.seconds) {
            frameTo = frame;
            wallTo = now;
            cpuTo = soak::CpuSeconds();
            rssAtEnd = soak::ResidentKiB();
            return false;
        }
        return true;
    };
    const soak::GameRunResult result = soak::RunGame(run);
    if (frameTo == 0) {
        std::fprintf(stderr, "game-probe: the game ended after %llu frames, before the measurement did\n",
            static_cast<unsigned long long>(result.frames));
        return 1;
    }
    const double wall = wallTo - wallFrom;
    const double cpu = cpuTo - cpuFrom;
    const double frames = static_cast<double>(frameTo - frameFrom);
    std::printf("idle scene %u (%s): %.2f s wall, %.3f s CPU, %.1f%% of one core, %.2f frames/s, frame gap mean "
                "%.3f ms longest %.3f ms, scene at end %u, resident then %llu KiB\n",
        options.scene, options.window ? "window" : "headless", wall, cpu, 100.0 * cpu / wall, frames / wall,
        1000.0 * wall / frames, 1000.0 * longestGap, CurrentScene, static_cast<unsigned long long>(rssAtEnd));
    return 0;
}

int MeasureStart(const Options& options)
{
    soak::GameRun run;
    run.window = options.window;
    run.real_clock = true;
    double firstPresented = 0;
    double firstCpu = 0;
    uint64_t firstRss = 0;
    uint64_t playFrames = 0;
    uint64_t fieldRss = 0;
    run.frame_begins = [&](uint64_t frame) {
        // Frame 2 begins once frame 1 has been presented.
        if (frame == 2) {
            firstPresented = soak::WallSeconds();
            firstCpu = soak::CpuSeconds();
            firstRss = soak::ResidentKiB();
            scenario::EnterField({});
        }
        if (CurrentScene == kSceneField && FieldSubState == kFieldPlay)
            ++playFrames;
        if (playFrames == 60) {
            fieldRss = soak::ResidentKiB();
            return false;
        }
        return frame < 2000;
    };
    const soak::GameRunResult result = soak::RunGame(run);
    if (firstPresented == 0 || fieldRss == 0) {
        std::fprintf(stderr, "game-probe: the field never came into play\n");
        return 1;
    }
    std::printf("start-up to the first presented frame (%s): %.1f ms (%.1f ms CPU); resident then %llu KiB; "
                "resident after the first field loaded and played 60 frames: %llu KiB\n",
        options.window ? "window" : "headless", 1000.0 * (firstPresented - result.started_at),
        1000.0 * (firstCpu - result.started_cpu), static_cast<unsigned long long>(firstRss),
        static_cast<unsigned long long>(fieldRss));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: game-probe idle [--scene N] [--seconds S] [--window]\n"
            "       game-probe start [--window]\n");
        return 2;
    }
    return options.mode == "idle" ? MeasureIdle(options) : MeasureStart(options);
}
