#include "engine/app/app_test_support.h"
#include "engine/core/log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace app_test;

using AppRun_ = AppFixture;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::vector<std::string> kManagerStarts {
    "start CSurfaceMgr",
    "start CTextureMgr",
    "start CSheetMgr",
    "start ZoroSimple",
    "start CFontMgr",
    "start CPoint2DMgr",
    "start CPoint3DMgr",
    "start CLine2DMgr",
    "start CLine3DMgr",
    "start CPrimitive2DMgr",
    "start CPrimitive3DMgr",
    "start CSprite2DMgr",
    "start CSprite3DMgr",
    "start CFontSprite2DMgr",
    "start CFontSprite3DMgr",
    "start CModelMgr",
};

const std::vector<std::string> kReleases {
    "release ZoroSimple",
    "release MapMesh",
    "release CModelMgr",
    "release HierarchyMesh",
    "release Camera",
    "release CSprite3DMgr",
    "release CPoint2DMgr",
    "release CPoint3DMgr",
    "release CLine2DMgr",
    "release CLine3DMgr",
    "release CPrimitive3DMgr",
    "release ZoroShader",
    "release CFontSprite3DMgr",
    "release CFontSprite2DMgr",
    "release CFontMgr",
    "release CSprite2DMgr",
    "release CPrimitive2DMgr",
    "release CSheetMgr",
    "release CTextureMgr",
    "release CSurfaceMgr",
};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void BootWithLog()
{
    AppSetLogFile("system_log", "html");
    AppSetApplicationName("Tessaly Ver1.01\t");
    AppSetScreenInfo(640, 480, true);
    AppSetFrameRate(60);
    AppSetUseOption(15);
}

TEST_F(AppRun_, FullSequenceStartsAndStopsEverythingInOrder)
{
    int main_argc = -1;
    g_game.boot = [] {
        Record("GameBoot");
        BootWithLog();
        return true;
    };
    g_game.main = [&](int argc, char**) {
        main_argc = argc;
        Record("GameMain");
        ASSERT_TRUE(AppStart());
        Record("loop");
    };
    char name[] = "tessaly";
    char* argv[] = { name, nullptr };
    EXPECT_EQ(AppRun(TestGameCallbacks(), nullptr, 1, argv), 0);
    EXPECT_EQ(main_argc, 1);

    const auto expected = Concat({
        { "GameBoot", "Zoro3D_Initialize" },
        { "init KeyCurve", "init Socket", "init Camera", "init Light", "init HierarchyMesh", "init MapMesh" },
        { "GameMain", "Zoro3D_CreateDevice" },
        kManagerStarts,
        { "start ZoroMedia", "start ZoroSound", "start ZoroMusic", "start ZoroInput" },
        { "Zoro3D_SetScaling2D", "Zoro3D_SetPerspective2D", "loop" },
        { "MciClose", "stop ZoroInput", "stop ZoroMusic", "stop ZoroSound", "stop ZoroMedia" },
        kReleases,
        { "SocketFinalize", "KeyCurveReleaseAll", "Zoro3D_Finalize" },
    });
    EXPECT_EQ(g_calls, expected);
    EXPECT_TRUE(BoxTexts().empty());

    const std::string log = ReadFile(folder_ / "system_log.html");
    EXPECT_NE(log.find("<TITLE>Tessaly Ver1.01\t</TITLE>"), std::string::npos);
    EXPECT_NE(log.find("Library Version"), std::string::npos);
    // The log is HTML: the banner's quotes are written as entities.
    std::string banner = kEngineBanner;
    for (size_t at = banner.find('"'); at != std::string::npos; at = banner.find('"', at))
        banner.replace(at, 1, "&quot;");
    EXPECT_NE(log.find(banner), std::string::npos);
    EXPECT_NE(log.find("アプリケーション開始"), std::string::npos);
    EXPECT_NE(log.find("</HTML>"), std::string::npos);
    // The window that the loop left open was closed at the end.
    EXPECT_EQ(plat::window::current(), nullptr);
}

// The stop tells an observer first, while the device still holds the last frame; a run that
// never started the engine has nothing to stop and tells nobody.
TEST_F(AppRun_, TheObserverHearsOfTheStopBeforeAnythingIsReleased)
{
    AppSetFrameObserver({ {}, [] { Record("observer stops"); } });
    g_game.boot = [] {
        BootWithLog();
        return true;
    };
    g_game.main = [](int, char**) { ASSERT_TRUE(AppStart()); };
    EXPECT_EQ(AppRun(TestGameCallbacks(), nullptr, 0, nullptr), 0);
    const auto stop = std::find(g_calls.begin(), g_calls.end(), "observer stops");
    ASSERT_NE(stop, g_calls.end());
    ASSERT_NE(stop + 1, g_calls.end());
    EXPECT_EQ(*(stop + 1), "MciClose");

    g_calls.clear();
    g_game.main = [](int, char**) {};
    EXPECT_EQ(AppRun(TestGameCallbacks(), nullptr, 0, nullptr), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "observer stops"), 0);
}

// The engine runs without a game: an empty set of callbacks boots, makes the window and
// closes it again without starting the engine.
TEST_F(AppRun_, EmptyCallbacksRunTheFrameAlone)
{
    EXPECT_EQ(AppRun(AppGameCallbacks {}, nullptr, 0, nullptr), 0);
    const auto expected = Concat({
        { "Zoro3D_Initialize" },
        { "init KeyCurve", "init Socket", "init Camera", "init Light", "init HierarchyMesh", "init MapMesh" },
        { "Zoro3D_Finalize" },
    });
    EXPECT_EQ(g_calls, expected);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(plat::window::current(), nullptr);
}

TEST_F(AppRun_, BootFailureShowsItsBoxAndStartsNothing)
{
    g_game.boot = [] {
        AppSetLogFile("system_log", "html");
        return false;
    };
    g_game.main = [](int, char**) { Record("GameMain"); };
    EXPECT_EQ(AppRun(TestGameCallbacks(), nullptr, 0, nullptr), 1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { "ERROR: ユーザー初期化に失敗" });
    EXPECT_FALSE(std::filesystem::exists(folder_ / "system_log.html"));
}

// Every failed start, its box shown or not, ends the run with a failure status.
TEST_F(AppRun_, EachStartFailureHasItsBoxTextAndAFailureStatus)
{
    struct Case {
        const char* failing;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases {
        { "Zoro3D_Initialize", { "ERROR: ３Ｄシステムの初期化に失敗" } },
        { "window", { "ERROR: ウィンドウ生成に失敗", "ERROR: DirectXの初期化に失敗" } },
        { "Zoro3D_CreateDevice", { "ERROR: ３Ｄシステムの起動に失敗" } },
        { "start CLine2DMgr", {} },
        { "start ZoroMusic", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        Clean();
        AppModules() = RecordingModules();
        AppSetExecutableFolder(folder_.c_str());
        g_calls.clear();
        g_failing = { c.failing };
        plat::os::clear_shown_boxes();
        bool started = true;
        bool main_ran = false;
        g_game.boot = [&] {
            BootWithLog();
            // A window can't have no size: this is how the window creation is made to fail.
            if (std::string(c.failing) == "window")
                AppSetScreenInfo(0, 0, true);
            return true;
        };
        g_game.main = [&](int, char**) {
            main_ran = true;
            started = AppStart();
        };
        EXPECT_EQ(AppRun(TestGameCallbacks(), nullptr, 0, nullptr), 1);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(g_calls.back(), "Zoro3D_Finalize");
        // The log is always closed properly.
        EXPECT_NE(ReadFile(folder_ / "system_log.html").find("</HTML>"), std::string::npos);
        if (main_ran) {
            EXPECT_FALSE(started);
        }
    }
}

TEST_F(AppRun_, StopAfterAFailedStartReleasesOnlyWhatWasCreated)
{
    AppSetUseOption(APP_USE_SOUND | APP_USE_INPUT | APP_USE_MEDIA);
    g_failing = { "start ZoroSound" };
    EXPECT_FALSE(AppStart());
    g_calls.clear();
    AppStop();
    // Media started; sound was attempted and gets its stop to free what it made; input never
    // started. Every manager was created, so every one is released.
    const auto expected = Concat({
        { "MciClose", "stop ZoroSound", "stop ZoroMedia" },
        kReleases,
        { "SocketFinalize", "KeyCurveReleaseAll" },
    });
    EXPECT_EQ(g_calls, expected);

    // A device that failed: no manager was created, none is released.
    Clean();
    AppModules() = RecordingModules();
    g_calls.clear();
    g_failing = { "Zoro3D_CreateDevice" };
    AppSetUseOption(15);
    EXPECT_FALSE(AppStart());
    g_calls.clear();
    AppStop();
    EXPECT_EQ(g_calls,
        (std::vector<std::string> { "MciClose", "release MapMesh", "release HierarchyMesh", "release Camera",
            "release ZoroShader", "SocketFinalize", "KeyCurveReleaseAll" }));

    // A manager in the middle failed: the ones before it and it are released.
    Clean();
    AppModules() = RecordingModules();
    g_failing = { "start CFontMgr" };
    EXPECT_FALSE(AppStart());
    g_calls.clear();
    AppStop();
    for (const char* released :
        { "release ZoroSimple", "release CFontMgr", "release CSheetMgr", "release CSurfaceMgr" })
        EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), released), g_calls.end()) << released;
    for (const char* kept : { "release CPoint2DMgr", "release CModelMgr", "release CFontSprite2DMgr" })
        EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), kept), g_calls.end()) << kept;

    // Stopping twice, or without a start, does nothing.
    g_calls.clear();
    AppStop();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(AppRun_, SettingsAreStoredAsGiven)
{
    AppSetScreenInfo(1280, 960, true);
    int32_t width = 0, height = 0;
    uint8_t windowed = 0;
    AppGetScreenInfo(&width, &height, &windowed);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(windowed, 1);
    AppGetScreenInfo(nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(AppScaleX(10.0f), 10.0f);
    EXPECT_FLOAT_EQ(AppScaleY(7.5f), 7.5f);

    // A long name is cut to 259 bytes, never inside a double-byte character.
    std::string longName(258, 'a');
    longName += "\x82\xA0"; // a double-byte character across the limit
    AppSetApplicationName(longName.c_str());
    EXPECT_EQ(std::string(AppGetApplicationName()), std::string(258, 'a'));
    AppSetApplicationName(nullptr);
    EXPECT_STREQ(AppGetApplicationName(), "");
}

} // namespace
