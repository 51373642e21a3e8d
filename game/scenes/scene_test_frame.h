#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/framework/input_test_frame.h"
#include "game/framework/window_config.h"
#include "game/scenes/option_overlay.h"
#include "game/scenes/scene_dispatcher.h"

// The dispatcher's frames on the scripted input backend, in a temporary current folder so that
// "key.cfg" and "Save/OptinoData.bin" are the test's own.
class SceneTestFrame : public InputTestFrame {
protected:
    void SetUp() override
    {
        EnterTestFolder("tessaly_scene_");
        InputTestFrame::SetUp();
        ResetSceneDispatcher();
        GetOptionOverlay().Reset();
    }
    void TearDown() override
    {
        GetOptionOverlay().Reset();
        ResetSceneDispatcher();
        InputTestFrame::TearDown();
        LeaveTestFolder();
    }
    // One whole frame of the game: input, then the dispatcher.
    static void GameFrame()
    {
        Frame();
        GetWindowConfig().UpdateScene();
    }
    static void GameFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            GameFrame();
    }
    // Down long enough for the pad to take it, then up as long.
    static void Press(uint32_t key)
    {
        plat::input::set_key(key, true);
        GameFrames(3);
        plat::input::set_key(key, false);
        GameFrames(3);
    }
};
