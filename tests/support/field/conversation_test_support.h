#pragma once
// Test frame for the conversation, the shops and the ring menu: the headless device, a scratch
// folder as the game's folder, scripted keyboard and controllers with the game's pads, and the
// field's globals back to their start-up values around each test.
#include <string>
#include <vector>

#include "engine/render2d/render2d_test_support.h"
#include "game/field/records/item_database.h"
#include "game/framework/input_test_frame.h"
#include "platform/input/input.h"
#include "platform/paths/paths.h"
#include "tests/support/field/field_test_support.h"

namespace fieldtest {

class InputFieldTest : public r2dtest::DeviceTest, protected ScriptedGameInput {
protected:
    void SetUp() override
    {
        r2dtest::DeviceTest::SetUp();
        plat::paths::forget_cache();
        ASSERT_NO_FATAL_FAILURE(StartInput());
        ResetField();
        BuildItemDatabase();
    }
    void TearDown() override
    {
        ResetField();
        StopInput();
        plat::paths::forget_cache();
        r2dtest::DeviceTest::TearDown();
    }

    // Frames with the key down until its pad takes it: `update` runs after each frame's input,
    // and the key is let go again over settled frames that run `update` too.
    template <typename Update> static void Press(uint32_t key, Update update)
    {
        plat::input::set_key(key, true);
        for (int i = 0; i < 3; ++i) {
            Frame();
            update();
        }
        plat::input::set_key(key, false);
        for (int i = 0; i < 3; ++i) {
            Frame();
            update();
        }
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

} // namespace fieldtest
