/*
 * Keeps the controller side of plat::input in a process-wide Backend. The Backend holds the
 * scripted device list and a table of open handles, each naming either an SDL joystick or an index
 * into that list. open() must come first; while closed, the device count is 0 and opens fail.
 * open_joystick picks the backend with scripted() and the handle remembers which one it got. Reads
 * return either the state a test set with set_scripted_joystick_state, or SDL's current axis, hat
 * and button values converted into JoystickRaw.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/joystick_backend.h"
#include "platform/window/window.h"

namespace plat::input {

namespace {

    // A detached device stays in the list, only flagged, so list indices held by handles and tests
    // stay fixed until clear_scripted_joysticks.
    struct Scripted {
        ScriptedJoystick desc;
        JoystickRaw state;
        bool attached = true;
    };

    // One handle's slot; used false marks it free for add_handle to reuse.
    struct Opened {
        bool used = false;
        bool is_scripted = false;
        int scripted_index = -1;
        SDL_Joystick* sdl = nullptr;
    };

    struct Backend {
        bool open = false;
        bool sdl_joysticks = false; // the SDL joystick subsystem is ours to quit
        std::vector<Scripted> scripted;
        std::vector<Opened> opened;
    };

    Backend& backend()
    {
        static Backend b;
        return b;
    }

    // Null for negative, out-of-range or closed handles, which every handle call then treats as
    // failure.
    Opened* opened(int handle)
    {
        auto& b = backend();
        if (handle < 0 || static_cast<size_t>(handle) >= b.opened.size() || !b.opened[handle].used)
            return nullptr;
        return &b.opened[handle];
    }

    Scripted* scripted_device(int index)
    {
        auto& b = backend();
        if (index < 0 || static_cast<size_t>(index) >= b.scripted.size())
            return nullptr;
        return &b.scripted[index];
    }

    // Maps SDL hat bits to hundredths of a degree clockwise from up, 45 degrees per step
    // (SDL_HAT_RIGHT gives 9000). Centred and any other bit combination give kPovCentred.
    uint32_t pov_from_hat(Uint8 hat)
    {
        switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return kPovCentred;
        }
    }

    // Reuses the lowest free slot before growing, so a closed handle's number comes back on a
    // later open.
    int add_handle(Opened o)
    {
        auto& b = backend();
        o.used = true;
        for (size_t i = 0; i < b.opened.size(); ++i) {
            if (!b.opened[i].used) {
                b.opened[i] = o;
                return static_cast<int>(i);
            }
        }
        b.opened.push_back(o);
        return static_cast<int>(b.opened.size() - 1);
    }

} // namespace

namespace detail {

    void clear_scripted_joysticks() { backend().scripted.clear(); }

} // namespace detail

bool open()
{
    auto& b = backend();
    // A second open() changes nothing.
    if (b.open)
        return true;
    // Without a controller subsystem the keyboard and mouse still work: no controllers is a
    // normal state, not a failure.
    if (!scripted()) {
        // A failed subsystem start leaves sdl_joysticks false: counts read 0 and opens fail, but
        // open() still succeeds, and close() will not quit a subsystem it did not start.
        b.sdl_joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        // Keys reach our own table from the window's event stream, never from SDL's state.
        plat::window::add_raw_event_hook(handle_sdl_event);
    }
    b.open = true;
    return true;
}

void close()
{
    auto& b = backend();
    for (size_t i = 0; i < b.opened.size(); ++i)
        close_joystick(static_cast<int>(i));
    b.opened.clear();
    if (b.sdl_joysticks)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    b.sdl_joysticks = false;
    // Removed even when open() took the scripted path and added no hook.
    plat::window::remove_raw_event_hook(handle_sdl_event);
    b.open = false;
}

bool is_open() { return backend().open; }

int joystick_driver_slots() { return kMaxControllers; }

int joystick_device_count()
{
    auto& b = backend();
    if (!b.open)
        return 0;
    if (scripted()) {
        int n = 0;
        for (const auto& s : b.scripted)
            n += s.attached ? 1 : 0;
        return n;
    }
    return b.sdl_joysticks ? SDL_NumJoysticks() : 0;
}

int open_joystick(int index)
{
    auto& b = backend();
    if (!b.open || index < 0)
        return -1;
    if (scripted()) {
        // Device indices count attached devices only, as SDL's do.
        int seen = 0;
        for (size_t i = 0; i < b.scripted.size(); ++i) {
            if (!b.scripted[i].attached)
                continue;
            if (seen++ == index) {
                // Fails before a handle is taken, so no slot is used up.
                if (b.scripted[i].desc.open_fails)
                    return -1;
                return add_handle({ true, true, static_cast<int>(i), nullptr });
            }
        }
        return -1;
    }
    if (!b.sdl_joysticks)
        return -1;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (j == nullptr)
        return -1;
    return add_handle({ true, false, -1, j });
}

void close_joystick(int handle)
{
    Opened* o = opened(handle);
    if (o == nullptr)
        return;
    // Resetting the slot marks it unused; the number then fails every call until add_handle hands
    // it out again.
    if (o->sdl != nullptr)
        SDL_JoystickClose(o->sdl);
    *o = {};
}

bool joystick_caps(int handle, JoystickCaps& out)
{
    Opened* o = opened(handle);
    if (o == nullptr)
        return false;
    if (o->is_scripted) {
        Scripted* s = scripted_device(o->scripted_index);
        if (s == nullptr)
            return false;
        out = s->desc.caps;
        return true;
    }
    const int axes = SDL_JoystickNumAxes(o->sdl);
    const int buttons = SDL_JoystickNumButtons(o->sdl);
    const int hats = SDL_JoystickNumHats(o->sdl);
    if (axes < 0 || buttons < 0 || hats < 0)
        return false;
    // Axes beyond the six position axes and two sliders, and hats beyond four, are not reported.
    // The button count is passed on uncapped, while reads fill at most 16 buttons.
    out.axes = std::min(axes, kAxisCount + kSliderCount);
    out.buttons = buttons;
    out.povs = std::min(hats, kPovCount);
    out.force_feedback = SDL_JoystickHasRumble(o->sdl) == SDL_TRUE;
    out.polled = false; // SDL keeps joystick state from its event queue
    return true;
}

bool joystick_axis_range(int handle, int axis, AxisRange& out)
{
    Opened* o = opened(handle);
    // The axis is bounded only by the eight axis objects, not by caps.axes, for both backends.
    if (o == nullptr || axis < 0 || axis >= kAxisCount + kSliderCount)
        return false;
    if (o->is_scripted) {
        Scripted* s = scripted_device(o->scripted_index);
        if (s == nullptr || s->desc.range_fails)
            return false;
        out = s->desc.ranges[axis];
        return true;
    }
    out = AxisRange { -32768, 32767 }; // every SDL axis reports this range
    return true;
}

bool poll_joystick(int handle)
{
    Opened* o = opened(handle);
    if (o == nullptr)
        return false;
    // SDL_JoystickUpdate refreshes every open SDL joystick at once; scripted handles have nothing
    // to poll and still return true.
    if (!o->is_scripted)
        SDL_JoystickUpdate();
    return true;
}

bool read_joystick(int handle, JoystickRaw& out)
{
    Opened* o = opened(handle);
    if (o == nullptr)
        return false;
    if (o->is_scripted) {
        Scripted* s = scripted_device(o->scripted_index);
        if (s == nullptr || !s->attached)
            return false;
        // The last state set for this device, or the default (all zero, POVs centred) if none was
        // set.
        out = s->state;
        return true;
    }
    if (SDL_JoystickGetAttached(o->sdl) != SDL_TRUE)
        return false;
    // Filled locally and copied out at the end, so out is untouched on every failure return.
    JoystickRaw raw;
    const int axes = std::min(SDL_JoystickNumAxes(o->sdl), kAxisCount + kSliderCount);
    for (int a = 0; a < axes; ++a) {
        const int32_t v = SDL_JoystickGetAxis(o->sdl, a);
        // Axis objects 0 to 5 are the position axes, and 6 and 7 are the sliders; with 7 SDL axes,
        // axis 6 lands in sliders[0]. A negative count from SDL runs no iterations and leaves the
        // defaults.
        if (a < kAxisCount)
            raw.axes[a] = v;
        else
            raw.sliders[a - kAxisCount] = v;
    }
    const int hats = std::min(SDL_JoystickNumHats(o->sdl), kPovCount);
    for (int h = 0; h < hats; ++h)
        raw.povs[h] = pov_from_hat(SDL_JoystickGetHat(o->sdl, h));
    const int buttons = std::min(SDL_JoystickNumButtons(o->sdl), kButtonCount);
    for (int i = 0; i < buttons; ++i)
        raw.buttons[i] = SDL_JoystickGetButton(o->sdl, i) != 0 ? kKeyDown : 0;
    out = raw;
    return true;
}

// Returns the list index that set_scripted_joystick_state and detach_scripted_joystick take. It
// equals open_joystick's device index only while no earlier device is detached. Works before
// open() as well.
int attach_scripted_joystick(const ScriptedJoystick& joystick)
{
    auto& b = backend();
    b.scripted.push_back({ joystick, {}, true });
    return static_cast<int>(b.scripted.size() - 1);
}

void set_scripted_joystick_state(int index, const JoystickRaw& state)
{
    if (Scripted* s = scripted_device(index))
        s->state = state;
}

void detach_scripted_joystick(int index)
{
    if (Scripted* s = scripted_device(index))
        s->attached = false;
}

} // namespace plat::input
