/*
 * Tests the game's boot, loop and escape callbacks headless, with a virtual clock, scripted
 * message-box answers and a scripted message queue. Each test gets a fresh temporary folder with a
 * Save subfolder as its executable folder. The fixture deletes that folder and restores the
 * working directory afterwards. The tests check the engine settings that boot chooses, which
 * scenes ask before quitting on escape, and that a quit ends AppRun with the sound, texture and
 * draw globals released and the log closed.
 */
#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/framework/window_config.h"
#include "game/scenes/game_entry.h"

#include "engine/app/app.h"
#include "engine/app/app_state.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace w = plat::window;

class GameSpine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With no real window or boxes, answers come from the script first and then from the
        // default Yes.
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        w::reset_queue();
        AppResetState();
        GetWindowConfig().quitting = 0;
        plat::os::clear_shown_boxes();
        plat::os::script_box_answers({});
        plat::os::set_default_box_answer(plat::os::BoxAnswer::Yes);
        // Joining the process id and the test name keeps parallel runs and separate tests from
        // sharing files.
        folder_ = std::filesystem::temp_directory_path()
            / ("tessaly_game_" + std::to_string(::getpid()) + "_"
                + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::create_directories(folder_ / "Save"); // as shipped with the game
        // TearDown returns to this directory before deleting the folder.
        previous_ = std::filesystem::current_path();
        AppSetExecutableFolder(folder_.c_str());
    }
    void TearDown() override
    {
        // A window left open by a test is closed with WM_CLOSE before the queue is cleared.
        if (w::current())
            w::send_message(w::current(), w::WM_CLOSE, 0, 0);
        w::reset_queue();
        AppResetState();
        GetWindowConfig().quitting = 0;
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    std::string Log() const
    {
        // Reads the whole log; a missing file gives an empty string.
        std::ifstream in(folder_ / "system_log.html", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

TEST_F(GameSpine, BootConfiguresTheEngine)
{
    ASSERT_TRUE(GameBoot());
    EXPECT_STREQ(AppGetApplicationName(), "Tessaly Ver1.01\t");
    int32_t width = 0, height = 0;
    uint8_t windowed = 0;
    AppGetScreenInfo(&width, &height, &windowed);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(windowed, 1);
    EXPECT_EQ(AppGetFrameRate(), 60u);
    EXPECT_EQ(AppGetUseOption(), 15u);
    EXPECT_EQ(App().cursorEnabled, 1);
    ASSERT_NE(g_drawListSet, nullptr);
    ASSERT_NE(g_textureCache, nullptr);
    ASSERT_NE(g_soundManager, nullptr);
    EXPECT_FLOAT_EQ(g_soundManager->bgmVolume, 70.0f);
    EXPECT_FLOAT_EQ(g_soundManager->seVolume, 100.0f);
    // Released here because no GameMain run follows to release them.
    g_soundManager.reset();
    g_textureCache.reset();
    g_drawListSet.reset();
}

// Runs the whole program with keys pressed at the given pump steps.
void RunGame(const std::vector<std::pair<uint64_t, uint32_t>>& keys)
{
    // Each key is queued as a WM_KEYDOWN delivered at its pump step.
    for (const auto& [step, key] : keys)
        w::script_message(step, w::Message { nullptr, WM_KEYDOWN, key, 1 });
    AppRun(GameCallbacks(), nullptr, 0, nullptr);
}

TEST_F(GameSpine, EscapeAnsweredNoGoesOnAndYesEndsTheGame)
{
    // No at step 3 keeps the game running, so the escape at step 10 shows a second box.
    plat::os::script_box_answers({ plat::os::BoxAnswer::No, plat::os::BoxAnswer::Yes });
    RunGame({ { 3, VK_ESCAPE }, { 10, VK_ESCAPE } });
    const auto& boxes = plat::os::shown_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "確認");
    EXPECT_EQ(boxes[0].text, "終了しますか？");
    EXPECT_EQ(boxes[0].buttons, plat::os::BoxButtons::YesNo);
    // Yes at step 10: the close comes at step 11 and the loop ends there.
    EXPECT_EQ(w::pump_steps(), 12u);
    EXPECT_EQ(g_drawListSet, nullptr);
    EXPECT_EQ(g_soundManager, nullptr);
    EXPECT_NE(Log().find("アプリケーション終了"), std::string::npos);
}

TEST_F(GameSpine, EscapeAsksNothingInTheScenesWhereItCancels)
{
    struct Case {
        uint32_t scene;
        size_t boxes;
    };
    // Scenes expecting 0 boxes treat escape as their own cancel; the others ask to quit, and the
    // default No keeps the game going.
    const Case cases[] = { { kSceneOpening, 1 }, { kSceneTitle, 1 }, { kSceneNewChar, 0 }, { kSceneLogin, 0 },
        { kSceneSaveMenu, 0 }, { kSceneField, 1 }, { kSceneKeyConfig, 1 } };
    plat::os::set_default_box_answer(plat::os::BoxAnswer::No);
    for (const Case& c : cases) {
        plat::os::clear_shown_boxes();
        CurrentScene = c.scene;
        EXPECT_TRUE(OnEscapeKey(WM_KEYDOWN, VK_ESCAPE, 1));
        EXPECT_EQ(plat::os::shown_boxes().size(), c.boxes) << c.scene;
    }
    // Put back so the scene global does not leak into later tests.
    CurrentScene = kSceneOpening;
}

TEST_F(GameSpine, QuitGameTwiceQuitsOnceAndEndsTheLoop)
{
    QuitGame();
    // The second call, with quitting already 1, must post no further WM_QUIT.
    QuitGame();
    EXPECT_EQ(GetWindowConfig().quitting, 1);
    w::Message message;
    int quits = 0;
    while (w::peek_message(message))
        quits += message.message == w::WM_QUIT;
    EXPECT_EQ(quits, 1);

    // In a run: the quit posted before the loop ends it at its first step, and the game
    // shuts down normally.
    w::reset_queue();
    // Cleared so that QuitGame posts its quit again.
    GetWindowConfig().quitting = 0;
    QuitGame();
    AppRun(GameCallbacks(), nullptr, 0, nullptr);
    EXPECT_EQ(g_soundManager, nullptr);
    EXPECT_EQ(w::current(), nullptr);
    EXPECT_NE(Log().find("</HTML>"), std::string::npos);
}

} // namespace
