// The cost of one field frame, as the game runs it: the message pump, input, sound, the field's
// update and its drawing with the HUD, on the headless software renderer, unpaced and on one
// thread. The real game runs on the sample resources up to a stage-1 field with four players of
// four jobs; then every frame is topped up to 30 enemies, a few shots, a cloud of particles and
// rising numbers, and the players are kept alive, so each timed frame carries the same load.
//
// Reported besides the time: frames per second and the share of a 60 fps frame (16.7 ms).
// `--png PATH` writes the last frame drawn, to see what was measured; with `--frames N` exactly
// N frames are timed, so that two builds' pictures can be compared byte for byte.
#include "tools/soak/game_run.h"

#include "tests/support/back_buffer.h"
#include "tests/support/field_entry.h"
#include "tests/support/png_file.h"

#include "engine/app/engine_api.h"
#include "game/field/actors/enemies.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/combat/shots.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"
#include "game/scenes/game_entry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kShots = 6;
constexpr int kParticles = 80;
constexpr int kPopups = 12;
constexpr double kBudgetSeconds = 1.0 / 60.0;

bool benchmarking = false;
std::vector<int32_t> enemyTypes; // what the stage's own field put in the table
struct Spot {
    int32_t x = 0, depth = 0;
};
std::array<Spot, kPartySlots> partySpots; // where the players stood when the timing began

template <typename T, size_t N, typename Live> int CountLive(const std::array<T, N>& table, Live live)
{
    return static_cast<int>(std::count_if(table.begin(), table.end(), live));
}

GameObject* AnyEnemy(uint32_t n)
{
    for (size_t i = 0; i < EnemyObjects.size(); ++i) {
        if (GameObject* enemy = EnemyObjects[(n + i) % EnemyObjects.size()])
            return enemy;
    }
    return nullptr;
}

// Brings the field back to the load the benchmark promises; cheap next to a frame.
void TopUp(uint32_t frame)
{
    // Players knocked about would wander onto the field's exit, whose question stops the play
    // and hides the HUD: they are kept on their spots, alive, and any talk is ended.
    for (size_t slot = 0; slot < PartyObjects.size(); ++slot) {
        if (GameObject* player = PartyObjects[slot]) {
            player->stats.hp = std::max(player->stats.hp, std::max(player->stats.maxHp, 1));
            player->x = partySpots[slot].x;
            player->depth = partySpots[slot].depth;
        }
    }
    if (ConvActive)
        EndConversation();
    const int32_t centre = CameraX + 320;
    for (int missing = kEnemySlots - CountLive(EnemyObjects, [](const GameObject* o) { return o != nullptr; });
         missing > 0 && !enemyTypes.empty(); --missing) {
        const auto pick = static_cast<size_t>(missing + static_cast<int>(frame)) % enemyTypes.size();
        const int32_t x = centre - 280 + (missing * 37) % 560;
        if (!SpawnEnemy(enemyTypes[pick], x, 0, 60 + (missing * 23) % 160, missing & 1, 0))
            break;
    }
    const GameObject* owner = AnyEnemy(frame);
    if (!owner)
        return;
    // Enemy projectiles flying at the party and the party's own shots at the enemies, by turns.
    if (CountLive(ShotObjects, [](const GameObject* o) { return o != nullptr; }) < kShots) {
        if (frame % 2 == 0) {
            SpawnShot(frame % 4 == 0 ? 50 : 53, 1.0f, owner->x, owner->height - 40, owner->depth, 0, 0, 0,
                owner->facing, const_cast<GameObject*>(owner), owner->attackFlag);
        } else if (GameObject* shooter = PartyObjects[frame / 2 % PartyObjects.size()]) {
            SpawnShot(7 + static_cast<int32_t>(frame % 3), 1.0f, shooter->x, shooter->height - 60, shooter->depth,
                shooter->facing != 0 ? -12 : 12, 0, 0, shooter->facing, shooter, shooter->attackFlag);
        }
    }
    for (int live = CountLive(ParticlePool, [](const Particle& p) { return p.active != 0; }); live < kParticles;
         ++live) {
        const float dx = static_cast<float>((live * 13) % 60 - 30);
        if (!SpawnParticle(live % 2 == 0 ? kParticleHit : kParticleDust, 20 + live % 20,
                static_cast<float>(owner->x) + dx, -80.0f - static_cast<float>(live % 40),
                static_cast<float>(owner->depth), dx / 10.0f, -1.0f, 0.0f, 0, 0, 0, live % 2, 0))
            break;
    }
    if (CountLive(PopupRing, [](const NumberPopup& p) { return p.life > 0; }) < kPopups)
        SpawnPopup(AnyEnemy(frame * 7 + 3), 10 + static_cast<int32_t>(frame % 990), static_cast<int32_t>(frame % 4));
}

void FieldFrame(benchmark::State& state)
{
    uint32_t frame = 0;
    const double cpuStart = soak::CpuSeconds();
    for (auto _ : state) {
        TopUp(frame++);
        AppMessageLoop(true);
        GameRunFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // The CPU time of a frame over the 60 fps budget, in percent (the time column is the same
    // measure; a rate counter inverted would print as seconds).
    const double cpuPerFrame = (soak::CpuSeconds() - cpuStart) / std::max(frames, 1.0);
    state.counters["budget%"] = 100.0 * cpuPerFrame / kBudgetSeconds;
    state.counters["enemies"] = CountLive(EnemyObjects, [](const GameObject* o) { return o != nullptr; });
    state.counters["players"] = CountLive(PartyObjects, [](const GameObject* o) { return o != nullptr; });
    state.counters["shots"] = CountLive(ShotObjects, [](const GameObject* o) { return o != nullptr; });
    state.counters["particles"] = CountLive(ParticlePool, [](const Particle& p) { return p.active != 0; });
    state.counters["popups"] = CountLive(PopupRing, [](const NumberPopup& p) { return p.life > 0; });
}

// Takes `--png PATH` and `--frames N` out of the arguments, leaving the benchmark's own.
std::string TakeOwnArguments(int& argc, char** argv, long& frames)
{
    std::string path;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--png" && i + 1 < argc)
            path = argv[++i];
        else if (std::string(argv[i]) == "--frames" && i + 1 < argc)
            frames = std::strtol(argv[++i], nullptr, 10);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    long frames = 0;
    const std::string png = TakeOwnArguments(argc, argv, frames);
    benchmark::internal::Benchmark* timed = benchmark::RegisterBenchmark("FieldFrame", FieldFrame);
    timed->Unit(benchmark::kMicrosecond);
    if (frames > 0)
        timed->Iterations(frames);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    scenario::FieldParty party;
    party.members.resize(4);
    for (int32_t job = 0; job < 4; ++job) {
        party.members[static_cast<size_t>(job)].job = job;
        party.members[static_cast<size_t>(job)].level = 10;
    }
    int playFrames = 0;
    bool ran = false;
    soak::GameRun run;
    run.frame_begins = [&](uint64_t frame) {
        if (benchmarking)
            return true;
        if (frame == 2)
            scenario::EnterField(party);
        if (CurrentScene == kSceneField && FieldSubState == kFieldPlay)
            ++playFrames;
        if (playFrames < 60)
            return frame < 3000;
        for (const GameObject* enemy : EnemyObjects) {
            if (enemy)
                enemyTypes.push_back(enemy->type);
        }
        for (const SpawnRequest& request : SpawnQueue) {
            if (request.used && request.type >= 32 && request.type <= 80)
                enemyTypes.push_back(request.type);
        }
        for (size_t slot = 0; slot < PartyObjects.size(); ++slot) {
            if (const GameObject* player = PartyObjects[slot])
                partySpots[slot] = { player->x, player->depth };
        }
        AppSetFrameRate(0);
        benchmarking = true;
        benchmark::RunSpecifiedBenchmarks();
        benchmarking = false;
        ran = true;
        if (!png.empty()) {
            std::string error;
            if (const std::optional<scenario::Image> image = scenario::ReadBackBuffer();
                !image || !scenario::WritePng(png, *image, error))
                std::fprintf(stderr, "field_bench: no picture written: %s\n", error.c_str());
        }
        return false;
    };
    soak::RunGame(run);
    benchmark::Shutdown();
    if (!ran) {
        std::fprintf(stderr, "field_bench: the field never came into play\n");
        return 1;
    }
    return 0;
}
