#include "platform/input/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace plat::input;
using namespace plat::input::dik;

namespace {

class PlatInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_scripted(true);
        reset_scripted();
        take_mouse_events();
    }
    void TearDown() override
    {
        close();
        reset_scripted();
    }

    static SDL_Event key(SDL_Scancode code, bool down)
    {
        SDL_Event e {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        return e;
    }
    static std::array<uint8_t, kKeyCount> keys()
    {
        std::array<uint8_t, kKeyCount> k {};
        EXPECT_TRUE(read_keyboard(k));
        return k;
    }
};

TEST_F(PlatInput, KeyEventsReachTheScanCodeTable)
{
    SDL_Event e = key(SDL_SCANCODE_Z, true);
    handle_sdl_event(&e);
    EXPECT_EQ(keys()[DIK_Z], kKeyDown);
    EXPECT_TRUE(key_down(DIK_Z));
    e = key(SDL_SCANCODE_Z, false);
    handle_sdl_event(&e);
    EXPECT_EQ(keys()[DIK_Z], 0);
    // Keys with no scan code never land on entry 0 or anywhere else.
    e = key(SDL_SCANCODE_AC_BACK, true);
    handle_sdl_event(&e);
    for (uint8_t v : keys())
        EXPECT_EQ(v, 0);
    EXPECT_FALSE(key_down(0x1000));
}

// Alt+Enter switches full screen: its Enter is the window's and stays up in the table for as long
// as it is held, whether it comes from SDL's events or from a script's steps.
TEST_F(PlatInput, TheEnterOfAltEnterNeverShowsInTheTable)
{
    auto event = [](SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e = key(code, down);
        e.key.keysym.mod = mod;
        handle_sdl_event(&e);
    };
    event(SDL_SCANCODE_LALT, true, KMOD_LALT);
    event(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    EXPECT_FALSE(key_down(DIK_RETURN));
    EXPECT_TRUE(key_down(DIK_LMENU));
    // Alt let go first: the Enter's repeats are still the window's.
    event(SDL_SCANCODE_LALT, false);
    event(SDL_SCANCODE_RETURN, true);
    EXPECT_FALSE(key_down(DIK_RETURN));
    event(SDL_SCANCODE_RETURN, false);
    // A press of its own is the game's again, and an Enter already held stays the game's when Alt
    // comes.
    event(SDL_SCANCODE_RETURN, true);
    EXPECT_TRUE(key_down(DIK_RETURN));
    event(SDL_SCANCODE_RALT, true, KMOD_RALT);
    event(SDL_SCANCODE_RETURN, true, KMOD_RALT);
    EXPECT_TRUE(key_down(DIK_RETURN));
    event(SDL_SCANCODE_RALT, false);
    event(SDL_SCANCODE_RETURN, false);
    // Alt held while the window had no focus: the system's modifier state says so.
    event(SDL_SCANCODE_KP_ENTER, true, KMOD_RALT);
    EXPECT_FALSE(key_down(DIK_NUMPADENTER));
    event(SDL_SCANCODE_KP_ENTER, false);

    // A script's steps: Alt and Enter listed together are Alt+Enter, until Enter is let go.
    std::vector<ScriptStep> steps(5);
    steps[0].keys = { DIK_LMENU, DIK_RETURN };
    steps[1].keys = { DIK_RETURN };
    steps[3].keys = { DIK_RETURN };
    steps[4].keys = { DIK_RETURN, DIK_LMENU };
    queue_script(steps);
    std::vector<bool> enter;
    for (int i = 0; i < 5; ++i) {
        begin_frame();
        enter.push_back(key_down(DIK_RETURN));
    }
    EXPECT_EQ(enter, (std::vector<bool> { false, false, false, true, true }));
}

TEST_F(PlatInput, EveryDefaultBindingIsReachableOnAUsKeyboard)
{
    // Physical positions: the key right of P and the key right of the semicolon carry the
    // Japanese-layout codes the second player block is bound to.
    EXPECT_EQ(dik_from_sdl_scancode(SDL_SCANCODE_LEFTBRACKET), DIK_AT);
    EXPECT_EQ(dik_from_sdl_scancode(SDL_SCANCODE_APOSTROPHE), DIK_COLON);
    const uint32_t bound[]
        = { DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT, DIK_Z, DIK_X, DIK_C, DIK_V, DIK_LCONTROL, DIK_F, DIK_Y, DIK_H, DIK_G,
              DIK_J, DIK_W, DIK_E, DIK_R, DIK_T, DIK_Q, DIK_5, DIK_AT, DIK_COLON, DIK_SEMICOLON, DIK_RBRACKET, DIK_L,
              DIK_PERIOD, DIK_COMMA, DIK_SLASH, DIK_RETURN, DIK_SPACE, DIK_ESCAPE, DIK_F1, DIK_4, DIK_P };
    for (uint32_t code : bound) {
        bool found = false;
        for (int sc = 0; sc < SDL_NUM_SCANCODES && !found; ++sc)
            found = dik_from_sdl_scancode(sc) == code;
        EXPECT_TRUE(found) << "scan code " << code;
    }
    EXPECT_EQ(dik_from_sdl_scancode(-1), 0u);
    EXPECT_EQ(dik_from_sdl_scancode(SDL_NUM_SCANCODES), 0u);
    EXPECT_GT(keyboard_key_count(), 100);
}

TEST_F(PlatInput, FocusLossReleasesKeysAndFailsReads)
{
    SDL_Event e = key(SDL_SCANCODE_UP, true);
    handle_sdl_event(&e);
    SDL_Event w {};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    handle_sdl_event(&w);
    std::array<uint8_t, kKeyCount> k {};
    EXPECT_FALSE(read_keyboard(k));
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    handle_sdl_event(&w);
    EXPECT_EQ(keys()[DIK_UP], 0);
}

TEST_F(PlatInput, MouseEventsGivePositionAndButtonsOnly)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    handle_sdl_event(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.clicks = 2;
    e.button.x = 101;
    e.button.y = 51;
    handle_sdl_event(&e);
    MouseState m = mouse_state();
    EXPECT_EQ(m.x, 101);
    EXPECT_EQ(m.y, 51);
    EXPECT_TRUE(m.right);
    EXPECT_FALSE(m.left);
    e.type = SDL_MOUSEBUTTONUP;
    handle_sdl_event(&e);
    EXPECT_FALSE(mouse_state().right);

    // The wheel and double clicks reach the engine as window messages, never twice.
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    handle_sdl_event(&e);
    MouseEvents ev = take_mouse_events();
    EXPECT_EQ(ev.wheel, 0);
    EXPECT_FALSE(ev.right_double);

    add_mouse_wheel(-360);
    add_double_click(1);
    ev = take_mouse_events();
    EXPECT_EQ(ev.wheel, -360);
    EXPECT_TRUE(ev.right_double);
    EXPECT_FALSE(take_mouse_events().right_double);
}

TEST_F(PlatInput, ScriptedJoysticksAttachReadAndDetach)
{
    ScriptedJoystick desc;
    desc.caps.axes = 3;
    const int a = attach_scripted_joystick(desc);
    desc.open_fails = true;
    attach_scripted_joystick(desc);
    ASSERT_TRUE(open());
    EXPECT_EQ(joystick_device_count(), 2);
    EXPECT_EQ(open_joystick(1), -1);
    const int h = open_joystick(0);
    ASSERT_GE(h, 0);
    JoystickCaps caps;
    ASSERT_TRUE(joystick_caps(h, caps));
    EXPECT_EQ(caps.axes, 3);
    AxisRange range;
    EXPECT_TRUE(joystick_axis_range(h, 0, range));
    EXPECT_EQ(range.min, -32768);
    EXPECT_FALSE(joystick_axis_range(h, 8, range));

    JoystickRaw raw;
    raw.axes[0] = -20000;
    raw.buttons[3] = kKeyDown;
    raw.povs[0] = 9000;
    set_scripted_joystick_state(a, raw);
    JoystickRaw got;
    ASSERT_TRUE(read_joystick(h, got));
    EXPECT_EQ(got.axes[0], -20000);
    EXPECT_EQ(got.buttons[3], kKeyDown);
    EXPECT_EQ(got.povs[0], 9000u);
    EXPECT_EQ(got.povs[1], kPovCentred);

    detach_scripted_joystick(a);
    EXPECT_FALSE(read_joystick(h, got));
    close_joystick(h);
    EXPECT_FALSE(joystick_caps(h, caps));
    EXPECT_FALSE(read_joystick(-1, got));
}

TEST_F(PlatInput, ScriptStepsApplyOnePerFrame)
{
    const int pad = attach_scripted_joystick({});
    ScriptStep one;
    one.keys = { DIK_X, DIK_AT };
    one.mouse.x = 7;
    one.mouse.left = true;
    one.mouse_events.wheel = 120;
    one.mouse_events.middle_double = true;
    JoystickRaw raw;
    raw.buttons[0] = kKeyDown;
    one.joysticks.emplace_back(pad, raw);
    queue_script({ one, ScriptStep {} });
    EXPECT_EQ(script_steps_left(), 2u);

    begin_frame();
    EXPECT_TRUE(key_down(DIK_X));
    EXPECT_TRUE(key_down(DIK_AT));
    EXPECT_EQ(mouse_state().x, 7);
    EXPECT_TRUE(mouse_state().left);
    MouseEvents ev = take_mouse_events();
    EXPECT_EQ(ev.wheel, 120);
    EXPECT_TRUE(ev.middle_double);
    ASSERT_TRUE(open());
    const int h = open_joystick(0);
    JoystickRaw got;
    ASSERT_TRUE(read_joystick(h, got));
    EXPECT_EQ(got.buttons[0], kKeyDown);

    begin_frame();
    EXPECT_FALSE(key_down(DIK_X));
    EXPECT_FALSE(mouse_state().left);
    // An empty queue leaves the state alone so tests can also set it directly.
    set_key(DIK_C, true);
    begin_frame();
    EXPECT_TRUE(key_down(DIK_C));
    EXPECT_EQ(script_steps_left(), 0u);
}

} // namespace
