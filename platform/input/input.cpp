#include "platform/input/input.h"

#include <algorithm>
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
    };

    State& state()
    {
        static State s;
        return s;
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

void set_key(uint32_t dik, bool down)
{
    if (dik == 0 || dik >= kKeyCount)
        return;
    state().keys[dik] = down ? kKeyDown : 0;
}

void clear_keys() { state().keys.fill(0); }

void set_focus(bool focused)
{
    auto& s = state();
    s.focused = focused;
    // Key releases that happen in another window never reach us, so a key held while focus
    // leaves would otherwise stay down for good.
    if (!focused)
        s.keys.fill(0);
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
    s.keys.fill(0);
    for (uint32_t k : step.keys)
        set_key(k, true);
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
    s.focused = true;
    s.mouse = {};
    s.pending = {};
    s.script.clear();
    detail::clear_scripted_joysticks();
}

} // namespace plat::input
