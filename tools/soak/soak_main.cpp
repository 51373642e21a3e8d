// The soak: the real game, headless on the sample resources, for many frames of random input.
// It fails (exit 1) when the heap keeps growing after the warm-up beyond a bound; a crash or a
// sanitizer report ends the process with its own non-zero status.
//
//   soak [--frames N] [--seed S] [--warm-up N] [--growth-mib M] [--every N] [--expect-fights]
//
// The quit question is answered "no", so the game runs to the last frame. --expect-fights also
// fails a run whose input never got into the field or never landed a hit there: such a run would
// pass while soaking nothing but the menus.
#include "tools/soak/game_run.h"
#include "tools/soak/soak_input.h"

#include "engine/app/app.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"

#include "platform/input/input.h"
#include "platform/window/window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Options {
    uint64_t frames = 100'000;
    uint32_t seed = 1;
    // 0: a tenth of the run, at least a thousand frames. It lasts at least until the field has
    // run a few seconds, whose pictures are most of the heap: loading them is not a leak.
    uint64_t warmUp = 0;
    double growthMiB = 64.0;
    uint64_t every = 0; // a progress line every this many frames; 0: none
    bool expectFights = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expect-fights") {
            options.expectFights = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--frames")
            options.frames = std::strtoull(value, &end, 10);
        else if (arg == "--seed")
            options.seed = static_cast<uint32_t>(std::strtoul(value, &end, 10));
        else if (arg == "--warm-up")
            options.warmUp = std::strtoull(value, &end, 10);
        else if (arg == "--growth-mib")
            options.growthMiB = std::strtod(value, &end);
        else if (arg == "--every")
            options.every = std::strtoull(value, &end, 10);
        else
            return false;
        if (end == value || *end != '\0')
            return false;
    }
    if (options.warmUp == 0)
        options.warmUp = std::max<uint64_t>(options.frames / 10, 1000);
    return options.frames > 0 && options.warmUp < options.frames && options.growthMiB > 0.0;
}

template <typename T, size_t N, typename Live> int CountLive(const std::array<T, N>& table, Live live)
{
    return static_cast<int>(std::count_if(table.begin(), table.end(), live));
}

struct Highest {
    int objects = 0, enemies = 0, shots = 0, pickups = 0, particles = 0, popups = 0;

    void Take()
    {
        const auto take = [](int& best, int now) { best = std::max(best, now); };
        take(objects, CountLive(ObjectPool, [](const GameObject& o) { return o.active != 0; }));
        take(enemies, CountLive(EnemyObjects, [](const GameObject* o) { return o != nullptr; }));
        take(shots, CountLive(ShotObjects, [](const GameObject* o) { return o != nullptr; }));
        take(pickups, CountLive(PickupObjects, [](const GameObject* o) { return o != nullptr; }));
        take(particles, CountLive(ParticlePool, [](const Particle& p) { return p.active != 0; }));
        take(popups, CountLive(PopupRing, [](const NumberPopup& p) { return p.life > 0; }));
    }
};

struct Tally {
    std::array<uint64_t, kSceneCount> visits {};
    std::array<uint64_t, kSceneCount> framesIn {};
    uint64_t fieldPlays = 0, gameOvers = 0, clears = 0, results = 0, shops = 0;
    uint32_t lastScene = kSceneCount;
    int32_t lastSubState = -1;

    void Take(uint32_t scene)
    {
        if (scene >= kSceneCount)
            return;
        if (scene != lastScene)
            ++visits[scene];
        ++framesIn[scene];
        const int32_t sub = scene == kSceneField ? FieldSubState : -1;
        if (sub != lastSubState) {
            fieldPlays += sub == kFieldPlay;
            gameOvers += sub == kFieldGameOver;
            clears += sub == kFieldGameClear;
            results += sub == kFieldResult;
            shops += sub == kFieldShop;
        }
        lastScene = scene;
        lastSubState = sub;
    }
};

double MiB(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: soak [--frames N] [--seed S] [--warm-up N] [--growth-mib M] [--every N] "
            "[--expect-fights]\n");
        return 2;
    }

    soak::RandomInput input(options.seed);
    Tally tally;
    Highest highest;
    uint64_t heapAfterWarmUp = 0, heapPeakAfter = 0;
    uint64_t rssAfterWarmUp = 0;
    uint64_t warmUpEnd = 0; // the frame the baseline was taken in; 0 while warming up
    uint64_t firstFieldFrame = 0;
    uint64_t lastFirstVisit = 0; // the frame some scene was first seen in
    std::array<bool, kSceneCount> seen {};
    constexpr uint64_t kFieldSettles = 300;
    const double start = soak::WallSeconds();
    bool escapeDown = false;

    soak::GameRun run;
    run.seed = options.seed;
    run.frame_begins = [&](uint64_t frame) {
        // What this frame's refresh took in is already in; these keys are for the next frame.
        tally.Take(CurrentScene);
        if (CurrentScene == kSceneField)
            highest.Take();
        if (escapeDown) {
            plat::window::post_message(AppGetWindowHandle(), plat::window::WM_KEYUP, plat::window::VK_ESCAPE,
                static_cast<intptr_t>(0xC0000001u));
            escapeDown = false;
        }
        const soak::InputStep step = input.Next(CurrentScene);
        plat::input::clear_keys();
        for (const uint32_t key : step.keys)
            plat::input::set_key(key, true);
        if (step.escape) {
            plat::window::post_message(AppGetWindowHandle(), plat::window::WM_KEYDOWN, plat::window::VK_ESCAPE, 1);
            escapeDown = true;
        }

        const uint64_t heap = soak::HeapBytesInUse();
        if (firstFieldFrame == 0 && CurrentScene == kSceneField)
            firstFieldFrame = frame;
        if (CurrentScene < kSceneCount && !seen[CurrentScene]) {
            // A scene's first visit loads its pictures once; a baseline taken before that would
            // count them as growth, so the warm-up starts again.
            seen[CurrentScene] = true;
            lastFirstVisit = frame;
            warmUpEnd = 0;
            heapPeakAfter = 0;
        }
        if (warmUpEnd == 0 && frame >= options.warmUp && frame >= lastFirstVisit + kFieldSettles
            && (firstFieldFrame != 0 || frame >= options.frames / 2)) {
            warmUpEnd = frame;
            heapAfterWarmUp = heap;
            rssAfterWarmUp = soak::ResidentKiB();
        } else if (warmUpEnd != 0) {
            heapPeakAfter = std::max(heapPeakAfter, heap);
            // A leak large enough to matter is stopped where it shows, not at the end.
            if (MiB(heapPeakAfter) - MiB(heapAfterWarmUp) > options.growthMiB)
                return false;
        }
        if (options.every != 0 && frame % options.every == 0) {
            std::fprintf(stderr, "soak: frame %llu, scene %u, heap %.1f MiB, resident %.1f MiB, %.0f s\n",
                static_cast<unsigned long long>(frame), CurrentScene, MiB(heap), soak::ResidentKiB() / 1024.0,
                soak::WallSeconds() - start);
        }
        return frame < options.frames;
    };
    const soak::GameRunResult result = soak::RunGame(run);
    const double seconds = soak::WallSeconds() - start;

    static constexpr const char* kSceneNames[kSceneCount]
        = { "opening", "title", "new character", "file select", "lobby host", "lobby client", "none", "stage select",
              "save menu", "field", "ending", "key configuration", "config menu" };
    std::printf("soak: %llu frames, seed %u, %.1f s (%.0f frames/s)\n", static_cast<unsigned long long>(result.frames),
        options.seed, seconds, static_cast<double>(result.frames) / seconds);
    uint64_t visits = 0;
    for (uint32_t scene = 0; scene < kSceneCount; ++scene) {
        visits += tally.visits[scene];
        if (tally.visits[scene] != 0) {
            std::printf("  %-18s %6llu visits %8llu frames\n", kSceneNames[scene],
                static_cast<unsigned long long>(tally.visits[scene]),
                static_cast<unsigned long long>(tally.framesIn[scene]));
        }
    }
    std::printf("  scene visits in all: %llu\n", static_cast<unsigned long long>(visits));
    std::printf("  field: %llu plays, %llu game overs, %llu clears, %llu result screens, %llu shops\n",
        static_cast<unsigned long long>(tally.fieldPlays), static_cast<unsigned long long>(tally.gameOvers),
        static_cast<unsigned long long>(tally.clears), static_cast<unsigned long long>(tally.results),
        static_cast<unsigned long long>(tally.shops));
    std::printf("  highest counts: %d objects, %d enemies, %d shots, %d pickups, %d particles, %d popups\n",
        highest.objects, highest.enemies, highest.shots, highest.pickups, highest.particles, highest.popups);
    std::printf("  heap after warm-up (frame %llu) %.1f MiB, highest after %.1f MiB; resident after warm-up %.1f MiB, "
                "at the end %.1f MiB\n",
        static_cast<unsigned long long>(warmUpEnd), MiB(heapAfterWarmUp), MiB(heapPeakAfter), rssAfterWarmUp / 1024.0,
        soak::ResidentKiB() / 1024.0);

    if (result.exit_code != 0) {
        std::printf("soak: FAILED, the game returned %d\n", result.exit_code);
        return 1;
    }
    if (result.frames < options.frames) {
        if (MiB(heapPeakAfter) - MiB(heapAfterWarmUp) > options.growthMiB)
            std::printf("soak: FAILED, the heap grew more than %.1f MiB after the warm-up\n", options.growthMiB);
        else
            std::printf("soak: FAILED, the game ended by itself after %llu frames\n",
                static_cast<unsigned long long>(result.frames));
        return 1;
    }
    if (options.expectFights && (tally.visits[kSceneField] == 0 || highest.popups == 0)) {
        std::printf("soak: FAILED, the input never %s\n",
            tally.visits[kSceneField] == 0 ? "reached the field" : "landed a hit in the field");
        return 1;
    }
    std::printf("soak: passed\n");
    return 0;
}
