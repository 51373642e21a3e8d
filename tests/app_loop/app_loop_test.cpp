// The real program loop, headless, for 120 frames: boot, engine start, the main loop paced at
// 60 frames a second on the virtual clock, Escape answered Yes, and a clean shut-down.
#include "engine/core/app.h"
#include "game/framework/game_callbacks.h"

#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace w = plat::window;

// Names the callbacks so the linker takes them from the game's library (the engine calls them).
struct GameCallbacks {
    bool (*boot)();
    void (*main)(int, char**);
    bool (*hook)(uint32_t, uint32_t, uint32_t);
};
[[gnu::used]] const GameCallbacks kGameCallbacks { GameBoot, GameMain, OnEscapeKey };

TEST(AppLoop, RunsOneHundredTwentyFramesAndShutsDownCleanly)
{
    plat::os::set_headless(true);
    plat::clock::use_virtual(true);
    const auto folder = std::filesystem::temp_directory_path() / "tessaly_app_loop";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(folder / "Save"); // as shipped with the game
    const auto previous = std::filesystem::current_path();
    AppSetExecutableFolder(folder.c_str());

    // The first step takes the window's activation; frames 1..120 follow; Escape comes with
    // the step after them and is answered Yes, and the close ends the loop one step later.
    constexpr uint64_t kFrames = 120;
    w::script_message(kFrames + 1, w::Message { nullptr, w::WM_KEYDOWN, w::VK_ESCAPE, 1 });
    plat::os::script_box_answers({ plat::os::BoxAnswer::Yes });
    const double start = plat::clock::now_ms();

    EXPECT_EQ(AppRun(nullptr, 0, nullptr), 0);

    const double elapsed = plat::clock::now_ms() - start;
    EXPECT_EQ(w::pump_steps(), kFrames + 3);
    // 122 paced frames at 60 per second (the first starts its period at the engine start).
    EXPECT_NEAR(elapsed, (kFrames + 2) * 1000.0 / 60.0, 1.0);
    EXPECT_EQ(w::current(), nullptr);
    EXPECT_FALSE(AppIsStarted());
    EXPECT_EQ(g_soundManager, nullptr);
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    EXPECT_EQ(plat::os::shown_boxes()[0].text, "終了しますか？");

    std::ifstream in(folder / "system_log.html", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    for (const char* part : { "<TITLE>Tessaly Ver1.01\t</TITLE>", "Library Version", "アプリケーション開始",
             "アプリケーション終了", "</BODY>\r\n</HTML>" }) {
        const size_t found = log.find(part, at);
        EXPECT_NE(found, std::string::npos) << part;
        if (found != std::string::npos)
            at = found;
    }

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

} // namespace
