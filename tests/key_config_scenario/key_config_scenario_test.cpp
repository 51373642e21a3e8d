// The whole program, headless, from boot to the quit question: four players finish the key
// configuration (pads 0 and 1 on the keyboard, pads 2 and 3 on controllers) by scripted input,
// and "key.cfg" holds the rearranged table.
#include "engine/app/app.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/key_config_table.h"
#include "game/scenes/game_entry.h"
#include "game/scenes/key_config_scene.h"
#include "game/scenes/scene_dispatcher.h"

#include "platform/input/input.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace in = plat::input;
namespace w = plat::window;

constexpr int kControllers = 4;

// What a player does on one frame: a key, or a controller button or direction.
struct Action {
    uint32_t key = 0; // scan code, 0 for none
    int controller = -1; // scripted device for a controller action
    int button = -1; // physical button, counted from 0
    bool up = false;
};

class Script {
public:
    void Idle(int frames)
    {
        for (int i = 0; i < frames; ++i)
            steps_.push_back(Step({}));
    }
    // Held long enough for the pad to take it, then let go as long.
    void Press(const Action& action)
    {
        for (int i = 0; i < 4; ++i)
            steps_.push_back(Step(action));
        Idle(4);
    }
    std::vector<in::ScriptStep> steps_;

private:
    static in::ScriptStep Step(const Action& action)
    {
        in::ScriptStep step;
        if (action.key != 0)
            step.keys.push_back(action.key);
        for (int c = 0; c < kControllers; ++c) {
            in::JoystickRaw raw;
            if (c == action.controller) {
                if (action.button >= 0)
                    raw.buttons[static_cast<size_t>(action.button)] = in::kKeyDown;
                if (action.up)
                    raw.axes[1] = -32768;
            }
            step.joysticks.emplace_back(c, raw);
        }
        return step;
    }
};

Action Key(uint32_t key) { return Action { key, -1, -1, false }; }
Action Button(int controller, int button) { return Action { 0, controller, button, false }; }
Action Up(int controller) { return Action { 0, controller, -1, true }; }

TEST(KeyConfigScenario, FourPadsRearrangeTheirButtonsAndTheTableIsSaved)
{
    plat::os::set_headless(true);
    plat::clock::use_virtual(true);
    in::set_scripted(true);
    in::reset_scripted();
    for (int c = 0; c < kControllers; ++c)
        in::attach_scripted_joystick({});

    const auto folder = std::filesystem::temp_directory_path() / "tessaly_key_config_scenario";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Save");
    const auto previous = std::filesystem::current_path();
    AppSetExecutableFolder(folder.c_str());

    Script script;
    script.Idle(20);
    // Pads 1-3 join: only pad 0 edits when the scene starts.
    script.Press(Key(DIK_W));
    script.Press(Button(2, 0));
    script.Press(Button(3, 0));
    // Pad 1: button 2 onto slot 1, up twice to the done row, confirm.
    script.Press(Key(DIK_E));
    script.Press(Key(DIK_Y));
    script.Press(Key(DIK_Y));
    script.Press(Key(DIK_W));
    // Pad 2: button 3 onto slot 1.
    script.Press(Button(2, 2));
    script.Press(Up(2));
    script.Press(Up(2));
    script.Press(Button(2, 0));
    // Pad 3: button 6 onto slot 1.
    script.Press(Button(3, 5));
    script.Press(Up(3));
    script.Press(Up(3));
    script.Press(Button(3, 0));
    // Pad 0 last: button 2 onto slot 1, then the done row ends the scene.
    script.Press(Key(DIK_X));
    script.Press(Key(DIK_UP));
    script.Press(Key(DIK_UP));
    script.Press(Key(DIK_Z));
    script.Idle(20);
    const uint64_t quitStep = script.steps_.size() + 5;
    in::queue_script(script.steps_);
    w::script_message(quitStep, w::Message { nullptr, w::WM_KEYDOWN, w::VK_ESCAPE, 1 });
    plat::os::script_box_answers({ plat::os::BoxAnswer::Yes });

    // The game starts in the opening; this run starts where the players configure their pads.
    CurrentScene = kSceneKeyConfig;
    EXPECT_EQ(AppRun(GameCallbacks(), nullptr, 0, nullptr), 0);

    EXPECT_EQ(in::script_steps_left(), 0u);
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    // After the scene ended the game went on to the title.
    EXPECT_EQ(CurrentScene, kSceneTitle);
    EXPECT_EQ(KeyConfigPads[0].state, kKeyConfigDone);

    KeyConfigTable saved;
    ASSERT_TRUE(LoadKeyConfigFile(saved, (folder / "key.cfg").string()));
    using Row = std::array<uint32_t, kKeyConfigSlots>;
    EXPECT_EQ(saved.entry[0], (Row { 2, 1, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(saved.entry[1], (Row { 2, 1, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(saved.entry[2], (Row { 3, 2, 1, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(saved.entry[3], (Row { 6, 2, 3, 4, 5, 1, 7, 8, 9, 10 }));
    for (uint32_t p = 4; p < kKeyConfigPads; ++p)
        EXPECT_EQ(saved.entry[p], (Row { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })) << p;
    // The option record is written at the end of the run.
    EXPECT_EQ(std::filesystem::file_size(folder / "Save" / "OptinoData.bin"), 32u);

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

} // namespace
