// The real program loop, headless, for 120 frames: boot, engine start, the main loop paced at
// 60 frames a second on the virtual clock, Escape answered Yes, and a clean shut-down.
#include "tests/support/scenario.h"

#include "engine/app/app.h"
#include "game/framework/game_callbacks.h"

#include "platform/window/window.h"

#include <gtest/gtest.h>

namespace {

namespace w = plat::window;

TEST(AppLoop, RunsOneHundredTwentyFramesAndShutsDownCleanly)
{
    // The first frame takes the window's activation; frames 2..121 are the 120 that follow;
    // Escape comes at the start of frame 122 and is answered Yes, and the close it posts ends
    // the loop at the next step.
    constexpr uint64_t kFrames = 120;
    scenario::Script script;
    script.frame_limit = 1000; // never reached: the game ends through the Escape question
    script.key_message(kFrames + 2, w::VK_ESCAPE);
    script.box_answers = { plat::os::BoxAnswer::Yes };
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(result.hit_frame_limit);
    EXPECT_EQ(result.frames, kFrames + 2);
    EXPECT_EQ(result.pump_steps, kFrames + 3);
    // 122 paced frames at 60 per second (the first starts its period at the engine start).
    EXPECT_NEAR(result.elapsed_ms, (kFrames + 2) * 1000.0 / 60.0, 1.0);
    EXPECT_EQ(w::current(), nullptr);
    EXPECT_FALSE(AppIsStarted());
    EXPECT_EQ(g_soundManager, nullptr);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text, "終了しますか？");

    size_t at = 0;
    for (const char* part : { "<TITLE>Tessaly Ver1.01\t</TITLE>", "Library Version", "アプリケーション開始",
             "アプリケーション終了", "</BODY>\r\n</HTML>" }) {
        const size_t found = result.log.find(part, at);
        EXPECT_NE(found, std::string::npos) << part;
        if (found != std::string::npos)
            at = found;
    }
}

} // namespace

namespace {

// Alt+Enter twice forces two device resets through every module's loss and reset hooks,
// the 3D managers and tables included; the game then exits and every module stops in order.
TEST(AppLoop, AltEnterResetsTheDeviceThroughEveryThreeDModule)
{
    scenario::Script script;
    script.frame_limit = 1000;
    script.message(30, w::WM_SYSKEYDOWN, w::VK_RETURN, 0x20000000);
    script.message(40, w::WM_SYSKEYDOWN, w::VK_RETURN, 0x20000000);
    script.key_message(60, w::VK_ESCAPE);
    script.box_answers = { plat::os::BoxAnswer::Yes };
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(result.hit_frame_limit);
    EXPECT_FALSE(AppIsStarted());
    // No red line from the 3D objects: no failed restore, no object left to destroy at exit.
    for (const char* red : { "リストア", "頂点", "Destruct", "インデックスバッファ" })
        EXPECT_FALSE(result.log_contains(std::string("<B><FONT color=\"RED\">") + red)) << red;
    EXPECT_TRUE(result.log_contains("アプリケーション終了"));
}

} // namespace
