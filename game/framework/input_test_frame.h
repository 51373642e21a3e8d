#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/zoro_input.h"
#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"
#include "platform/input/input.h"

// The input side of the game's frame on the scripted backend: eight scripted controllers, the
// game's pads and key blocks, and an identity key table. A mix-in, so fixtures built on other
// test bases (a device, a field) drive input the same way.
class ScriptedGameInput {
protected:
    // Wrap in ASSERT_NO_FATAL_FAILURE: a failed start must stop the caller's SetUp too.
    static void StartInput()
    {
        namespace in = plat::input;
        ZoroInput_Finalize();
        in::set_scripted(true);
        in::reset_scripted();
        for (int i = 0; i < 8; ++i)
            in::attach_scripted_joystick({});
        ASSERT_TRUE(ZoroInput_Initialize());
        static const bool set_up = (SetUpGameInput(), true);
        (void)set_up;
        GetGameInput()->Init(8, true, 30, 3);
        KeyConfig.Reset();
        Settle();
    }
    static void StopInput()
    {
        ZoroInput_Finalize();
        plat::input::reset_scripted();
    }
    static void Frame()
    {
        ZoroInput_Refresh();
        ZoroInput_RefreshJoystick();
        GetGameInput()->Update();
    }
    // Enough empty frames for every pad to accept the empty mask and leave its edges behind.
    static void Settle()
    {
        for (int i = 0; i < 4; ++i)
            Frame();
    }
};

class InputTestFrame : public ::testing::Test, protected ScriptedGameInput {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartInput()); }
    void TearDown() override { StopInput(); }

    // A fresh current folder with an empty "Save" in it, so the files a scene writes are the
    // test's own; named after the process and the test, as checkouts may run the same test at once.
    void EnterTestFolder(const char* prefix)
    {
        folder_ = std::filesystem::temp_directory_path()
            / (prefix + std::to_string(::getpid()) + "_"
                + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Save");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void LeaveTestFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
