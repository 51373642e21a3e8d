// The quit question that Escape asks, shown in the game's window with the engine's own Japanese
// face and answered there as a player does: with keys, the game's own OK and cancel, or a
// controller. It opens on No and takes no press in its first half second, since Escape may come
// from one player while another is still pressing attack. No goes on with the game as it was
// (the press that answered never reaches the scene under the box), Yes ends it. Only a key no
// player plays with (Enter, Space) answers Yes: a fight's keys and buttons may move the light
// and answer No, never end everyone's game.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/framework/scene_globals.h"

#include "platform/input/dik_codes.h"

#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace w = plat::window;
namespace in = plat::input;
using namespace plat::input::dik;

constexpr uint64_t kAsk = 40; // Escape comes in this frame
constexpr uint64_t kEarly = kAsk + 4; // within the box's first half second
constexpr uint64_t kAnswer = kAsk + 40; // the first frame of the answer
constexpr uint64_t kLimit = 160;
constexpr int64_t kTitle = 1;

in::JoystickRaw Buttons(std::initializer_list<int> down, int32_t x = 0)
{
    in::JoystickRaw raw;
    for (int b : down)
        raw.buttons[static_cast<size_t>(b)] = in::kKeyDown;
    raw.axes[0] = x;
    return raw;
}

// A controller state held for three frames, then let go.
void Hold(scenario::Script& script, uint64_t frame, const in::JoystickRaw& raw)
{
    script.pad(frame, 0, raw);
    script.pad(frame + 3, 0, in::JoystickRaw {});
}

scenario::Script TitleWithQuestion()
{
    scenario::Script script;
    script.start_scene = kTitle;
    script.frame_limit = kLimit;
    script.pads = { in::ScriptedJoystick {} };
    script.box_answers = { plat::os::BoxAnswer::ByPlayer };
    script.key_message(kAsk, w::VK_ESCAPE);
    script.capture(kAsk + 2);
    script.watch("scene", [] { return int64_t { CurrentScene }; });
    return script;
}

TEST(QuitQuestion, IsDrawnInTheWindowAndAnsweredByKeysAndControllers)
{
    struct Case {
        const char* how;
        std::function<void(scenario::Script&)> answer;
        bool quits;
    };
    const std::vector<Case> cases {
        { "Enter takes the lit answer, No first", [](scenario::Script& s) { s.key_message(kAnswer, w::VK_RETURN); },
            false },
        { "left, then Enter",
            [](scenario::Script& s) {
                s.key_message(kAnswer, w::VK_LEFT);
                s.key_message(kAnswer + 4, w::VK_RETURN);
            },
            true },
        { "Tab, then Space",
            [](scenario::Script& s) {
                s.key_message(kAnswer, w::VK_TAB);
                s.key_message(kAnswer + 4, w::VK_SPACE);
            },
            true },
        { "Y, player 2's up, answers nothing", [](scenario::Script& s) { s.key_message(kAnswer, 'Y'); }, false },
        { "left, then Y",
            [](scenario::Script& s) {
                s.key_message(kAnswer, w::VK_LEFT);
                s.key_message(kAnswer + 4, 'Y');
            },
            false },
        { "N", [](scenario::Script& s) { s.key_message(kAnswer, 'N'); }, false },
        { "Escape again", [](scenario::Script& s) { s.key_message(kAnswer, w::VK_ESCAPE); }, false },
        { "left, then Z, the game's OK, is no Yes",
            [](scenario::Script& s) {
                s.key_message(kAnswer, w::VK_LEFT);
                s.hold(kAnswer + 4, kAnswer + 6, DIK_Z);
            },
            false },
        { "Z takes the lit No", [](scenario::Script& s) { s.hold(kAnswer, kAnswer + 2, DIK_Z); }, false },
        { "left, then X, the game's cancel",
            [](scenario::Script& s) {
                s.key_message(kAnswer, w::VK_LEFT);
                s.hold(kAnswer + 4, kAnswer + 6, DIK_X);
            },
            false },
        { "first button takes the lit No", [](scenario::Script& s) { Hold(s, kAnswer, Buttons({ 0 })); }, false },
        { "stick left, then the first button: a controller never answers Yes",
            [](scenario::Script& s) {
                Hold(s, kAnswer, Buttons({}, -32767));
                Hold(s, kAnswer + 6, Buttons({ 0 }));
            },
            false },
        { "second button", [](scenario::Script& s) { Hold(s, kAnswer, Buttons({ 1 })); }, false },
        { "Y in its first half second is not taken", [](scenario::Script& s) { s.key_message(kEarly, 'Y'); }, false },
        { "nor left and Enter",
            [](scenario::Script& s) {
                s.key_message(kEarly, w::VK_LEFT);
                s.key_message(kEarly + 4, w::VK_RETURN);
            },
            false },
        { "nor left and the first button",
            [](scenario::Script& s) {
                Hold(s, kEarly, Buttons({}, -32767));
                Hold(s, kEarly + 6, Buttons({ 0 }));
            },
            false },
        { "nobody answers: the window closes under the box", [](scenario::Script&) {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        scenario::Script script = TitleWithQuestion();
        c.answer(script);
        scenario::Scenario game(script);
        const scenario::Result& result = game.run();

        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].caption, "確認");
        EXPECT_EQ(result.boxes[0].text, "終了しますか？");
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.hit_frame_limit, !c.quits);
        if (c.quits) {
            EXPECT_LT(result.frames, kAnswer + 20);
        } else {
            EXPECT_GE(result.frames, kLimit);
        }
        // The scene under the box never moved: the title's menu took none of the presses.
        const std::vector<int64_t>& scenes = result.watch("scene");
        ASSERT_FALSE(scenes.empty());
        for (int64_t scene : scenes)
            EXPECT_EQ(scene, kTitle);
        const scenario::Image* asked = result.frame(kAsk + 2);
        ASSERT_NE(asked, nullptr);
        EXPECT_TRUE(scenario::MatchesGolden(*asked, "quit-question"));
    }
}

// A fight goes on while another player asks: one player alternates left and his OK (on the
// keyboard, Left and Z, each press a key message and a key down, as the keyboard gives them; or
// a controller's stick and first button) from before Escape, through the deaf half second and
// the listening box, until the end. Every timing keeps the game going.
TEST(QuitQuestion, AFightsDirectionAndAttackNeverQuit)
{
    constexpr uint64_t kPeriod = 8; // left, then OK four frames later; each held three frames
    for (const bool controller : { false, true }) {
        for (uint64_t offset = 0; offset < kPeriod; ++offset) {
            SCOPED_TRACE(std::string(controller ? "controller" : "keyboard") + ", offset " + std::to_string(offset));
            scenario::Script script = TitleWithQuestion();
            for (uint64_t at = kAsk - kPeriod + offset; at + kPeriod < kLimit; at += kPeriod) {
                if (controller) {
                    Hold(script, at, Buttons({}, -32767));
                    Hold(script, at + 4, Buttons({ 0 }));
                } else {
                    script.key_message(at, w::VK_LEFT);
                    script.hold(at, at + 2, DIK_LEFT);
                    script.hold(at + 4, at + 6, DIK_Z);
                }
            }
            scenario::Scenario game(script);
            const scenario::Result& result = game.run();
            EXPECT_EQ(result.boxes.size(), 1u);
            EXPECT_TRUE(result.hit_frame_limit);
            EXPECT_GE(result.frames, kLimit);
        }
    }
}

} // namespace
