/*
 * The fixture's SetUp installs RecordingModules, whose entries push text into g_calls through
 * Record and return false when that text is in g_failing; tests then compare g_calls with the
 * order they expect. TestGameCallbacks forwards each engine callback to whatever the test stored
 * in g_game, so a test may change g_game even after the callbacks were handed over. Clean stops
 * the engine, closes any window and resets the state, and runs both between and inside tests.
 */
#pragma once
// Shared by the application frame's tests (included from *_test.cpp files only): a game whose
// three callbacks the test sets, a module table of recording stand-ins, and a fixture that
// puts the frame, the window and the clock back to a clean headless state.
#include "engine/app/app.h"
#include "engine/app/app_module_table.h"
#include "engine/app/app_state.h"

#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace app_test {

// Each member may be left empty; the forwarding callbacks then fall back to a default.
struct TestGame {
    std::function<bool()> boot;
    std::function<void(int, char**)> main;
    std::function<void(uint32_t, uint32_t, uint32_t)> hook;
};

inline TestGame g_game;

// The game handed to the engine: each callback does what the running test put in g_game.
inline AppGameCallbacks TestGameCallbacks()
{
    AppGameCallbacks callbacks;
    callbacks.boot = [] { return g_game.boot ? g_game.boot() : true; };
    callbacks.main = [](int argc, char** argv) {
        if (g_game.main)
            g_game.main(argc, argv);
    };
    // The hook always reports the message as handled, whether or not a test set one.
    callbacks.windowHook = [](uint32_t message, uint32_t wParam, uint32_t lParam) {
        if (g_game.hook)
            g_game.hook(message, wParam, lParam);
        return true;
    };
    return callbacks;
}
// Every recorded call in order; tests clear it themselves before the part they check.
inline std::vector<std::string> g_calls;
// Texts whose Record returns false, making the matching start or init fail.
inline std::set<std::string> g_failing;

// Records even a failing call, so a failed step still shows up in g_calls.
inline bool Record(const std::string& what)
{
    g_calls.push_back(what);
    return g_failing.count(what) == 0;
}

// The name comes from the real table's entry at the same index, so the recorded text follows that
// table's names and order.
template <size_t I> bool ManagerStart() { return Record(std::string("start ") + AppRealModules().managers[I].name); }
template <size_t I> void ReleaseStep() { Record(std::string("release ") + AppRealModules().releases[I].name); }
template <size_t I> bool WindowTableStart()
{
    return Record(std::string("init ") + AppRealModules().windowTables[I].name);
}
template <size_t I> bool ModuleStart() { return Record(std::string("start ") + AppRealModules().modules[I].name); }
template <size_t I> void ModuleStop() { Record(std::string("stop ") + AppRealModules().modules[I].name); }

// A fold expression over the index pack assigns one instantiated function per entry.
template <size_t... I> void FillManagers(AppModuleTable& table, std::index_sequence<I...>)
{
    ((table.managers[I].start = ManagerStart<I>), ...);
}
template <size_t... I> void FillReleases(AppModuleTable& table, std::index_sequence<I...>)
{
    ((table.releases[I].stop = ReleaseStep<I>), ...);
}
template <size_t... I> void FillWindowTables(AppModuleTable& table, std::index_sequence<I...>)
{
    ((table.windowTables[I].start = WindowTableStart<I>), ...);
}
template <size_t... I> void FillModules(AppModuleTable& table, std::index_sequence<I...>)
{
    ((table.modules[I].start = ModuleStart<I>), ...);
    ((table.modules[I].stop = ModuleStop<I>), ...);
}

// Every entry records its call as "start X", "release X", "stop X", "init X" or its own name,
// and fails when that text is in g_failing.
inline AppModuleTable RecordingModules()
{
    // Starting from a copy of the real table keeps every name, bit and startIndex; only the
    // functions are swapped.
    AppModuleTable table = AppRealModules();
    table.zoro3dInitialize = [] { return Record("Zoro3D_Initialize"); };
    table.zoro3dFinalize = [] { Record("Zoro3D_Finalize"); };
    table.zoro3dCreateDevice = [](void*, bool) { return Record("Zoro3D_CreateDevice"); };
    // The text carries the windowed and fullscreen state at the time of the reset, so tests can
    // check what the device was reset into.
    table.zoro3dResetDevice = [](bool force) {
        Record(std::string("Zoro3D_ResetDevice") + (force ? " forced" : "") + " windowed="
            + std::to_string(AppScreen().windowed) + " fullscreen=" + std::to_string(plat::window::fullscreen()));
    };
    table.zoro3dBeginFrame = [] { return Record("Zoro3D_BeginFrame"); };
    table.zoro3dSetScaling2D = [](bool, float, float, float) { Record("Zoro3D_SetScaling2D"); };
    table.zoro3dSetPerspective2D = [](bool, float, float, float) { Record("Zoro3D_SetPerspective2D"); };
    // These counts decide how many entries get a recording function; any entry past a count keeps
    // the real table's function.
    FillManagers(table, std::make_index_sequence<16> {});
    FillReleases(table, std::make_index_sequence<20> {});
    FillWindowTables(table, std::make_index_sequence<6> {});
    FillModules(table, std::make_index_sequence<4> {});
    table.mciClose = [] { Record("MciClose"); };
    table.socketFinalize = [] { Record("SocketFinalize"); };
    table.keyCurveReleaseAll = [] { Record("KeyCurveReleaseAll"); };
    table.inputRefresh = [] { Record("ZoroInput_Refresh"); };
    table.inputRefreshJoystick = [] { Record("ZoroInput_RefreshJoystick"); };
    table.inputOnMouseWheel = [](int16_t delta) { Record("wheel " + std::to_string(delta)); };
    table.inputOnLeftDoubleClick = [] { Record("double-click left"); };
    table.inputOnRightDoubleClick = [] { Record("double-click right"); };
    table.inputOnMiddleDoubleClick = [] { Record("double-click middle"); };
    table.mciOnNotify = [](uint32_t flags, uint32_t) { return Record("MciOnNotify " + std::to_string(flags)); };
    table.socketOnEvent = [](void*, uint32_t socket, uint32_t) { Record("SocketOnEvent " + std::to_string(socket)); };
    table.mediaOnGraphEvent = [] { Record("ZoroMedia_OnGraphEvent"); };
    // Polling records nothing, so it never adds entries to g_calls.
    table.socketPoll = [] {};
    return table;
}

// Calls made so far that start with `prefix`.
inline std::vector<std::string> CallsStartingWith(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& call : g_calls) {
        // rfind from position 0 only matches at the start, so this is a prefix test.
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    }
    return out;
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Headless mode and the virtual clock are set before Clean, so closing a leftover window
        // already runs under them.
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        Clean();
        // Clean has run AppStop before the recording table replaces whatever the previous test
        // left.
        AppModules() = RecordingModules();
        g_game = TestGame {};
        // Tests that make the window without AppRun still have the game's hook see messages.
        App().game = TestGameCallbacks();
        g_calls.clear();
        g_failing.clear();
        plat::os::clear_shown_boxes();
        plat::os::script_box_answers({});
        plat::os::set_default_box_answer(plat::os::BoxAnswer::Yes);
        // The process id, random seed and test name keep folders of parallel or repeated runs
        // apart.
        folder_ = std::filesystem::temp_directory_path()
            / ("tessaly_app_" + std::to_string(::getpid()) + "_"
                + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Saved because AppRun and AppSetLogFile change the current directory to the executable
        // folder.
        previous_dir_ = std::filesystem::current_path();
        AppSetExecutableFolder(folder_.c_str());
    }

    void TearDown() override
    {
        AppSetFrameObserver({});
        Clean();
        AppModules() = AppRealModules();
        // The directory is restored before the folder is removed, so the process no longer sits
        // inside it.
        std::filesystem::current_path(previous_dir_);
        std::filesystem::remove_all(folder_);
    }

    static void Clean()
    {
        // Stopping comes first, while the window still exists; a stop that has nothing started
        // returns at once.
        AppStop();
        if (plat::window::current())
            plat::window::send_message(plat::window::current(), plat::window::WM_CLOSE, 0, 0);
        // Messages still queued from this test would otherwise reach the next one.
        plat::window::reset_queue();
        AppResetState();
    }

    // Joined as "caption: text", the form the tests' expected box lists use.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : plat::os::shown_boxes())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }

    std::filesystem::path folder_;
    std::filesystem::path previous_dir_;
};

} // namespace app_test
