// The harness itself, on the real program: frame counting, the frame limit, input and messages
// on the frames they were scripted for, the fixed seed, and the game's folder.
#include "tests/support/scenario.h"

#include "engine/app/app.h"
#include "engine/core/rand_seed.h"
#include "engine/render2d/point2d.h"
#include "engine/render2d/surface.h"
#include "game/framework/game_callbacks.h"

#include "platform/rand/rand.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace w = plat::window;

TEST(Scenario, AsksTheGameToExitAfterTheFrameLimit)
{
    scenario::Script script;
    script.frame_limit = 30;
    uint64_t counted = 0;
    script.watch("counted", [&] { return int64_t(++counted); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.hit_frame_limit);
    EXPECT_EQ(result.frames, 31u); // the frame in which the close request is taken
    ASSERT_EQ(result.watch("counted").size(), 30u);
    EXPECT_EQ(result.watch("counted").back(), 30);
    EXPECT_TRUE(result.watch("unknown").empty());
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_TRUE(result.log_contains("アプリケーション終了"));
    EXPECT_TRUE(result.wrote("system_log.html"));
    EXPECT_TRUE(result.wrote("save\\optinodata.bin")) << "the game's own separator and any letter case";
    EXPECT_EQ(w::current(), nullptr);
    EXPECT_FALSE(AppIsStarted());
    EXPECT_EQ(game.run().frames, result.frames) << "a second run() returns the first result";
}

// The engine needs no game: a stub that only starts it and pumps frames gets its frames
// counted, is asked to exit at the limit like the game, and the engine shuts down cleanly.
TEST(Scenario, RunsTheEngineWithAStubGame)
{
    scenario::Script script;
    script.frame_limit = 10;
    script.resources = false;
    script.game = AppGameCallbacks {};
    script.game.boot = [] {
        AppSetLogFile("stub_log", "html");
        AppSetUseOption(APP_USE_INPUT);
        return true;
    };
    script.game.main = [](int, char**) {
        if (!AppStart())
            return;
        while (AppMessageLoop(false)) { }
    };
    scenario::Scenario stub(script);
    const scenario::Result& result = stub.run();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.hit_frame_limit);
    EXPECT_EQ(result.frames, 11u);
    EXPECT_TRUE(result.wrote("stub_log.html"));
    EXPECT_FALSE(result.wrote("system_log.html"));
    EXPECT_EQ(w::current(), nullptr);
    EXPECT_FALSE(AppIsStarted());
}

// Nothing in the game makes a surface or a point list, but the engine offers both from its start
// to its stop, the surface manager first of all.
TEST(Scenario, TheEngineStartMakesTheSurfaceAndPointManagers)
{
    scenario::Script script;
    script.frame_limit = 2;
    script.resources = false;
    script.game = AppGameCallbacks {};
    script.game.boot = [] {
        AppSetLogFile("system_log", "html");
        return true;
    };
    static bool madeBoth;
    madeBoth = false;
    script.game.main = [](int, char**) {
        if (!AppStart())
            return;
        CSurface* surface = SurfaceGetManager() ? SurfaceGetManager()->Create(16, 16, 9) : nullptr;
        CPoint2D* points = Point2DGetManager() ? Point2DGetManager()->Create(8) : nullptr;
        madeBoth = surface && points;
        if (surface)
            surface->Release();
        if (points)
            points->Release();
        while (AppMessageLoop(false)) { }
    };
    scenario::Scenario stub(script);
    const scenario::Result& result = stub.run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(madeBoth);
    EXPECT_TRUE(result.log_contains("CSurface::Create"));
    EXPECT_TRUE(result.log_contains("CPoint2D::Create"));
    EXPECT_EQ(SurfaceGetManager(), nullptr);
    EXPECT_EQ(Point2DGetManager(), nullptr);
}

TEST(Scenario, InputReachesTheGameOnTheFrameItWasScriptedFor)
{
    scenario::Script script;
    script.frame_limit = 12;
    script.mouse(5, { 100, 50, false, false, false });
    script.mouse(8, { 200, 60, true, false, false });
    script.mouse(9, { 200, 60, false, false, false });
    script.watch("x", [] { return int64_t(CurrentMouse.x); });
    script.watch("left", [] { return int64_t(CurrentMouse.leftDown); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    EXPECT_EQ(result.watch("x"), (std::vector<int64_t> { 0, 0, 0, 0, 100, 100, 100, 200, 200, 200, 200, 200 }));
    EXPECT_EQ(result.watch("left"), (std::vector<int64_t> { 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0 }));
}

TEST(Scenario, MessagesAndBoxAnswersComeOnTheirFrames)
{
    scenario::Script script;
    script.frame_limit = 10;
    script.key_message(6, w::VK_ESCAPE);
    script.box_answers = { plat::os::BoxAnswer::No };
    std::vector<size_t> boxes_seen;
    // Callbacks for frame n run as frame n + 1 begins, once its messages were handled.
    script.every_frame([&](const scenario::FrameView&) { boxes_seen.push_back(plat::os::shown_boxes().size()); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    EXPECT_EQ(boxes_seen, (std::vector<size_t> { 0, 0, 0, 0, 1, 1, 1, 1, 1, 1 }));
    EXPECT_TRUE(result.hit_frame_limit) << "No keeps the game running";
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].buttons, plat::os::BoxButtons::YesNo);
}

TEST(Scenario, RunsRepeatWithTheSameSeed)
{
    auto run_once = [](uint32_t seed) {
        scenario::Script script;
        script.seed = seed;
        script.frame_limit = 5;
        script.watch("engine seed", [] { return int64_t(RandGetState()[0]); });
        script.on_frame(3, [](const scenario::FrameView&) { /* nothing: callbacks may be empty */ });
        int64_t drawn = -1;
        script.on_frame(4, [&](const scenario::FrameView&) { drawn = plat::rand::rand(); });
        scenario::Scenario game(script);
        const scenario::Result& result = game.run();
        EXPECT_EQ(result.watch("engine seed"), std::vector<int64_t>(5, seed));
        return drawn;
    };
    const int64_t first = run_once(77);
    EXPECT_EQ(run_once(77), first);
    EXPECT_NE(run_once(78), first);
}

TEST(Scenario, GivesTheGameAFolderOfItsOwnAndReadsFilesByTheGamesNames)
{
    scenario::Script script;
    script.frame_limit = 2;
    script.before_start([](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "Save");
        std::ofstream(folder / "Save" / "note.txt") << "left before the start";
    });
    scenario::Scenario game(script);
    const std::filesystem::path folder = game.folder();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    const scenario::Result& result = game.run();

    EXPECT_EQ(game.read_file("SAVE\\NOTE.TXT"), "left before the start");
    EXPECT_EQ(game.read_file("Save//missing.txt"), "");
    EXPECT_FALSE(result.wrote("Save/note.txt")) << "files present at the start are not the game's writing";
    EXPECT_EQ(game.read_file("System_Log.html"), result.log);
    EXPECT_NE(std::filesystem::current_path(), folder);
}

TEST(Scenario, KeepsTheBackBufferOfTheFramesAskedForAndOfTheLastFrame)
{
    // The game ends by itself here: Escape at the start of frame 6, answered Yes.
    scenario::Script script;
    script.frame_limit = 100;
    script.key_message(6, w::VK_ESCAPE);
    script.capture(2);
    uint32_t width_seen = 0;
    script.on_frame(4, [&](const scenario::FrameView& frame) {
        if (const auto image = frame.back_buffer())
            width_seen = image->width;
    });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    EXPECT_FALSE(result.hit_frame_limit);
    EXPECT_EQ(result.frames, 6u);
    ASSERT_NE(result.frame(2), nullptr);
    EXPECT_EQ(result.frame(2)->width, 640u);
    EXPECT_EQ(result.frame(2)->height, 480u);
    EXPECT_EQ(result.frame(3), nullptr);
    ASSERT_NE(result.last_frame(), nullptr);
    EXPECT_EQ(result.last_frame(), result.frame(6)) << "the frame that took the close request is kept";
    EXPECT_EQ(result.captured.size(), 2u);
    EXPECT_EQ(width_seen, 640u);
}

} // namespace
