#include "platform/input/input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <optional>

#include "platform/input/environment_script.h"
#include "platform/input/joystick_backend.h"
#include "platform/os/os.h"

namespace plat::input {

namespace {

    struct State {
        std::array<uint8_t, kKeyCount> keys {};
        bool focused = true;
        MouseState mouse;
        MouseEvents pending;
        std::optional<bool> scripted;
        std::deque<ScriptStep> script;
        // Enters that went down with Alt held: Alt+Enter switches full screen and is the
        // window's, so the table shows them up until they are let go.
        std::bitset<kKeyCount> window_enters;
    };

    State& state()
    {
        static State s;
        return s;
    }

    bool is_enter(uint32_t dik) { return dik == dik::DIK_RETURN || dik == dik::DIK_NUMPADENTER; }

    bool alt_down(const State& s) { return s.keys[dik::DIK_LMENU] != 0 || s.keys[dik::DIK_RMENU] != 0; }

    // `was_down`: the key was down before this change (a repeat, or a key still held).
    void change_key(State& s, uint32_t dik, bool down, bool was_down, bool alt_held)
    {
        if (is_enter(dik)) {
            if (!down) {
                s.window_enters.reset(dik);
            } else if (s.window_enters.test(dik) || (!was_down && (alt_held || alt_down(s)))) {
                s.window_enters.set(dik);
                s.keys[dik] = 0;
                return;
            }
        }
        s.keys[dik] = down ? kKeyDown : 0;
    }

} // namespace

bool scripted()
{
    auto& s = state();
    return s.scripted.value_or(plat::os::headless());
}

void set_scripted(bool on) { state().scripted = on; }

bool read_keyboard(std::span<uint8_t, kKeyCount> out)
{
    const auto& s = state();
    if (!s.focused)
        return false;
    std::copy(s.keys.begin(), s.keys.end(), out.begin());
    return true;
}

bool key_down(uint32_t dik) { return dik < kKeyCount && state().keys[dik] != 0; }

void set_key(uint32_t dik, bool down, bool alt_held)
{
    if (dik == 0 || dik >= kKeyCount)
        return;
    auto& s = state();
    change_key(s, dik, down, s.keys[dik] != 0, alt_held);
}

void clear_keys()
{
    auto& s = state();
    s.keys.fill(0);
    s.window_enters.reset();
}

void set_focus(bool focused)
{
    auto& s = state();
    s.focused = focused;
    // Key releases that happen in another window never reach us, so a key held while focus
    // leaves would otherwise stay down for good.
    if (!focused) {
        s.keys.fill(0);
        s.window_enters.reset();
    }
}

MouseState mouse_state() { return state().mouse; }

MouseEvents take_mouse_events()
{
    auto& s = state();
    MouseEvents taken = s.pending;
    s.pending = {};
    return taken;
}

void set_mouse_position(int32_t x, int32_t y)
{
    state().mouse.x = x;
    state().mouse.y = y;
}

void set_mouse_buttons(bool left, bool right, bool middle)
{
    auto& m = state().mouse;
    m.left = left;
    m.right = right;
    m.middle = middle;
}

void add_mouse_wheel(int32_t delta)
{
    // Unsigned sum: a wheel spun for ever wraps instead of overflowing.
    auto& w = state().pending.wheel;
    w = static_cast<int32_t>(static_cast<uint32_t>(w) + static_cast<uint32_t>(delta));
}

void add_double_click(int button)
{
    auto& p = state().pending;
    if (button == 0)
        p.left_double = true;
    else if (button == 1)
        p.right_double = true;
    else if (button == 2)
        p.middle_double = true;
}

void queue_script(std::vector<ScriptStep> steps)
{
    auto& q = state().script;
    for (auto& step : steps)
        q.push_back(std::move(step));
}

size_t script_steps_left() { return state().script.size(); }

void begin_frame()
{
    queue_environment_key_presses();
    auto& s = state();
    if (s.script.empty())
        return;
    ScriptStep step = std::move(s.script.front());
    s.script.pop_front();
    const std::array<uint8_t, kKeyCount> before = s.keys;
    s.keys.fill(0);
    // Every other key first: an Enter that comes in the same step as Alt came after it, as a
    // player presses Alt+Enter.
    for (uint32_t k : step.keys)
        if (k != 0 && k < kKeyCount && !is_enter(k))
            s.keys[k] = kKeyDown;
    for (uint32_t enter : { dik::DIK_RETURN, dik::DIK_NUMPADENTER }) {
        const bool down = std::find(step.keys.begin(), step.keys.end(), enter) != step.keys.end();
        change_key(s, enter, down, before[enter] != 0, false);
    }
    s.mouse = step.mouse;
    add_mouse_wheel(step.mouse_events.wheel);
    if (step.mouse_events.left_double)
        add_double_click(0);
    if (step.mouse_events.right_double)
        add_double_click(1);
    if (step.mouse_events.middle_double)
        add_double_click(2);
    for (const auto& [index, raw] : step.joysticks)
        set_scripted_joystick_state(index, raw);
}

void reset_scripted()
{
    auto& s = state();
    s.keys.fill(0);
    s.window_enters.reset();
    s.focused = true;
    s.mouse = {};
    s.pending = {};
    s.script.clear();
    detail::clear_scripted_joysticks();
}

} // namespace plat::input
