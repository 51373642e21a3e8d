#include "engine/app/app_test_support.h"
#include "engine/core/ime_text.h"
#include "engine/core/log.h"
#include "engine/core/socket_layer.h"
#include "platform/net/net.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace app_test;
namespace w = plat::window;

class MessagePump : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        g_game.hook = [this](uint32_t message, uint32_t wParam, uint32_t) { hooked_.push_back({ message, wParam }); };
        AppSetApplicationName("Tessaly Ver1.01\t");
        AppSetScreenInfo(640, 480, true);
        ASSERT_TRUE(AppCreateWindow());
        window_ = AppGetWindowHandle();
        ASSERT_NE(window_, nullptr);
        // The activation that a shown window receives.
        ASSERT_TRUE(AppMessageLoop(false));
        ASSERT_TRUE(AppIsActive());
        hooked_.clear();
        g_calls.clear();
    }

    // Posts a message and runs the pump step that takes it.
    bool Step(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0)
    {
        w::post_message(window_, message, wParam, lParam);
        return AppMessageLoop(false);
    }

    std::vector<uint32_t> HookedMessages() const
    {
        std::vector<uint32_t> messages;
        for (const auto& seen : hooked_)
            messages.push_back(seen.first);
        return messages;
    }

    void* window_ = nullptr;
    std::vector<std::pair<uint32_t, uint32_t>> hooked_;
};

TEST_F(MessagePump, AStepPacesRefreshesInputAndBeginsTheFrame)
{
    AppSetFrameRate(60);
    App().lastFrameTime = AppGetTime();
    const double before = plat::clock::now_ms();
    ASSERT_TRUE(AppMessageLoop(false));
    EXPECT_NEAR(plat::clock::now_ms() - before, 1000.0 / 60.0, 0.01);
    EXPECT_EQ(
        g_calls, (std::vector<std::string> { "ZoroInput_Refresh", "ZoroInput_RefreshJoystick", "Zoro3D_BeginFrame" }));
}

// A harness watching the run sees each frame after the input refresh and before the device
// clears the back buffer for the next picture.
TEST_F(MessagePump, TheFrameObserverComesJustBeforeTheFrameBegins)
{
    AppSetFrameObserver({ [] { Record("observer"); }, {} });
    ASSERT_TRUE(AppMessageLoop(false));
    ASSERT_TRUE(AppMessageLoop(false));
    const std::vector<std::string> step { "ZoroInput_Refresh", "ZoroInput_RefreshJoystick", "observer",
        "Zoro3D_BeginFrame" };
    std::vector<std::string> twice = step;
    twice.insert(twice.end(), step.begin(), step.end());
    EXPECT_EQ(g_calls, twice);

    g_calls.clear();
    w::post_quit_message(0);
    EXPECT_FALSE(AppMessageLoop(false));
    EXPECT_TRUE(g_calls.empty()) << "no frame, no observer";
}

TEST_F(MessagePump, QuitEndsTheLoopWithoutPacingOrInput)
{
    AppSetFrameRate(60);
    App().lastFrameTime = AppGetTime();
    App().active = 0;
    w::post_quit_message(0);
    const double before = plat::clock::now_ms();
    EXPECT_FALSE(AppMessageLoop(false));
    EXPECT_EQ(plat::clock::now_ms(), before);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(AppIsActive());
}

TEST_F(MessagePump, AnInactiveWindowSleepsFiveMillisecondsUnlessAskedNotTo)
{
    AppSetFrameRate(0);
    double before = plat::clock::now_ms();
    ASSERT_TRUE(Step(w::WM_ACTIVATEAPP, 0));
    EXPECT_FALSE(AppIsActive());
    EXPECT_NEAR(plat::clock::now_ms() - before, 5.0, 1e-9);

    before = plat::clock::now_ms();
    ASSERT_TRUE(AppMessageLoop(true));
    EXPECT_EQ(plat::clock::now_ms(), before);

    ASSERT_TRUE(Step(w::WM_ACTIVATEAPP, 1));
    before = plat::clock::now_ms();
    ASSERT_TRUE(AppMessageLoop(false));
    EXPECT_EQ(plat::clock::now_ms(), before);
}

TEST_F(MessagePump, CloseEndsTheLoopAndDestroyWorkRunsOnce)
{
    // The cursor was hidden at creation (not enabled) and comes back once.
    EXPECT_FALSE(w::cursor_visible());
    EXPECT_FALSE(Step(w::WM_CLOSE));
    EXPECT_EQ(AppGetWindowHandle(), nullptr);
    EXPECT_FALSE(w::is_window(window_));
    EXPECT_TRUE(w::cursor_visible());
    // The hook saw the close and both WM_DESTROYs (sent by the close, then by the destruction).
    EXPECT_EQ(HookedMessages(), (std::vector<uint32_t> { w::WM_CLOSE, w::WM_DESTROY, w::WM_DESTROY }));
    // One quit message only.
    w::Message message;
    ASSERT_TRUE(w::peek_message(message));
    EXPECT_EQ(message.message, w::WM_QUIT);
    EXPECT_FALSE(w::peek_message(message));
    // Later steps keep returning false.
    EXPECT_FALSE(AppMessageLoop(true));
}

TEST_F(MessagePump, AltEnterSwitchesModesResettingTheDeviceOnTheRightSide)
{
    // From a window: restyle first (full screen), then reset.
    ASSERT_TRUE(Step(w::WM_SYSKEYDOWN, w::VK_RETURN, w::kKeyAltDown));
    EXPECT_TRUE(w::fullscreen());
    // From full screen: reset first (still full screen), then restyle.
    ASSERT_TRUE(Step(w::WM_SYSKEYDOWN, w::VK_RETURN, w::kKeyAltDown));
    EXPECT_FALSE(w::fullscreen());
    EXPECT_EQ(CallsStartingWith("Zoro3D_ResetDevice"),
        (std::vector<std::string> { "Zoro3D_ResetDevice forced windowed=0 fullscreen=1",
            "Zoro3D_ResetDevice forced windowed=1 fullscreen=1" }));
    // A plain Return does nothing of the kind.
    ASSERT_TRUE(Step(w::WM_KEYDOWN, w::VK_RETURN));
    EXPECT_EQ(CallsStartingWith("Zoro3D_ResetDevice").size(), 2u);
}

TEST_F(MessagePump, AltF4ExitsThroughTheClosePath)
{
    AppSetLogFile("system_log", "html");
    LogOpen("test");
    ASSERT_TRUE(Step(w::WM_SYSKEYDOWN, w::VK_F4, w::kKeyAltDown));
    EXPECT_FALSE(AppMessageLoop(false)); // takes the posted WM_CLOSE
    LogClose();
    std::ifstream in(folder_ / "system_log.html", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("アプリケーション終了"), std::string::npos);
}

TEST_F(MessagePump, MessagesReachTheirModules)
{
    ASSERT_TRUE(Step(w::WM_LBUTTONDBLCLK));
    ASSERT_TRUE(Step(w::WM_RBUTTONDBLCLK));
    ASSERT_TRUE(Step(w::WM_MBUTTONDBLCLK));
    ASSERT_TRUE(Step(w::WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16));
    ASSERT_TRUE(Step(w::MM_MCINOTIFY, 1, 42));
    // The socket and media modules post from their own threads.
    std::thread poster([this] {
        w::post_message(window_, w::WM_USER + 1, 77, 0);
        w::post_message(window_, w::WM_USER + 2, 0, 0);
    });
    poster.join();
    ASSERT_TRUE(AppMessageLoop(false));
    ASSERT_TRUE(AppMessageLoop(false));
    std::vector<std::string> handled;
    for (const std::string& call : g_calls) {
        if (call.rfind("ZoroInput_Refresh", 0) != 0 && call != "Zoro3D_BeginFrame")
            handled.push_back(call);
    }
    EXPECT_EQ(handled,
        (std::vector<std::string> { "double-click left", "double-click right", "double-click middle", "wheel -120",
            "MciOnNotify 1", "SocketOnEvent 77", "ZoroMedia_OnGraphEvent" }));
}

TEST_F(MessagePump, EachStepLooksAtTheSocketsAndTheirEventsComeBackAsMessages)
{
    AppModules().socketPoll = SocketPoll;
    ASSERT_TRUE(SocketListen(window_, plat::net::kLoopback, 0));
    const plat::net::Socket client = plat::net::open_tcp();
    plat::net::connect(client, { plat::net::kLoopback, SocketListenPort() });
    for (int i = 0; i < 1000 && CallsStartingWith("SocketOnEvent").empty(); ++i)
        ASSERT_TRUE(AppMessageLoop(true));
    // One accept event waits for its handler (a stand-in here, which takes nothing): the poll
    // does not post it again every frame.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(AppMessageLoop(true));
    EXPECT_EQ(CallsStartingWith("SocketOnEvent").size(), 1u);
    plat::net::close(client);
    SocketFinalize();
}

TEST_F(MessagePump, TypedCharactersGoToTheTextBuffer)
{
    for (int byte : { int { 'a' }, 0x82, 0xA0, int { 'b' } })
        ASSERT_TRUE(Step(w::WM_CHAR, static_cast<uintptr_t>(byte)));
    EXPECT_EQ(ImeGetText(),
        "a\x82\xA0"
        "b");
    ASSERT_TRUE(Step(w::WM_CHAR, 8));
    ASSERT_TRUE(Step(w::WM_CHAR, 8));
    EXPECT_EQ(ImeGetText(), "a");
}

} // namespace
