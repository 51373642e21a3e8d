#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/input/dik_codes.h"

union SDL_Event;

// Keyboard, mouse and game controllers for the engine's input module.
//
// The keyboard lives in our own 256-entry table indexed by DirectInput scan codes, fed from SDL
// key events (or from a script): SDL's keyboard state is never read, so scripted keys and real
// keys reach the engine the same way. The mouse position and buttons are kept from SDL mouse
// events the same way.
// Controllers go through SDL's joystick API in the real backend; the scripted backend (headless
// runs and tests) attaches controllers whose states a test sets frame by frame.

namespace plat::input {

inline constexpr int kKeyCount = 256;
inline constexpr uint8_t kKeyDown = 0x80; // key and button bytes read 0x80 when down, as DirectInput's
inline constexpr uint32_t kPovCentred = 0xFFFFFFFF;
inline constexpr int kMaxControllers = 16; // what the joystick driver reports as its slot count
inline constexpr int kAxisCount = 6; // X, Y, Z, Rx, Ry, Rz
inline constexpr int kSliderCount = 2;
inline constexpr int kPovCount = 4;
inline constexpr int kButtonCount = 16;

// Starts and stops the backend (controller subsystem). Keyboard and mouse tables work without it.
bool open();
void close();
bool is_open();

// True for the scripted backend: no SDL calls, controllers come from attach_scripted_joystick.
// Follows plat::os::headless() unless set here.
bool scripted();
void set_scripted(bool on);

// Every SDL event goes here before the window layer translates it.
void handle_sdl_event(const SDL_Event* sdl_event);

// ---- keyboard ----
int keyboard_key_count(); // keys the table can report (the mapped scan codes)
// Copies the key table (0x80 down, 0 up). False while the window lacks focus: keys typed into
// another window are not ours, and the table was cleared when focus left.
bool read_keyboard(std::span<uint8_t, kKeyCount> out);
bool key_down(uint32_t dik); // the table right now, between refreshes too
// An Enter that goes down while Alt is held (in the table, or `alt_held` by the system's own
// modifier state) is Alt+Enter, the window's: it stays up in the table until it is let go.
void set_key(uint32_t dik, bool down, bool alt_held = false);
void clear_keys();
void set_focus(bool focused);
// The DirectInput scan code for an SDL scancode, 0 when the key has none.
uint32_t dik_from_sdl_scancode(int sdl_scancode);

// ---- mouse ----
struct MouseState {
    int32_t x = 0, y = 0; // client-area position
    bool left = false, right = false, middle = false;
};
// Scripted wheel turns and double clicks, handed over once by take_mouse_events. Real ones come
// as window messages (WM_MOUSEWHEEL, WM_xBUTTONDBLCLK) to the engine's window procedure instead.
struct MouseEvents {
    int32_t wheel = 0; // 120 per notch, positive away from the user
    bool left_double = false, right_double = false, middle_double = false;
};
MouseState mouse_state();
MouseEvents take_mouse_events();
void set_mouse_position(int32_t x, int32_t y);
void set_mouse_buttons(bool left, bool right, bool middle);
void add_mouse_wheel(int32_t delta);
void add_double_click(int button); // 0 left, 1 right, 2 middle

// ---- controllers ----
struct JoystickCaps {
    int axes = 0; // axis objects: the six position axes first, then up to two sliders
    int buttons = 0;
    int povs = 0;
    bool force_feedback = false;
    bool polled = false; // needs poll() before each read
};
struct AxisRange {
    int32_t min = -32768, max = 32767;
};
// One read of a controller, raw. Buttons are 0x80 when down; POVs are hundredths of a degree
// clockwise from up, or kPovCentred.
struct JoystickRaw {
    std::array<int32_t, kAxisCount> axes {};
    std::array<int32_t, kSliderCount> sliders {};
    std::array<uint32_t, kPovCount> povs { kPovCentred, kPovCentred, kPovCentred, kPovCentred };
    std::array<uint8_t, kButtonCount> buttons {};
};

int joystick_driver_slots(); // how many controllers the system can hold
int joystick_device_count(); // attached now
// Opens attached device `index`; returns a handle >= 0, or -1.
int open_joystick(int index);
void close_joystick(int handle);
bool joystick_caps(int handle, JoystickCaps& out);
// Range of axis object `axis` (0..caps.axes - 1); false when the device cannot tell.
bool joystick_axis_range(int handle, int axis, AxisRange& out);
bool poll_joystick(int handle);
// False when the device is gone; out is left untouched then.
bool read_joystick(int handle, JoystickRaw& out);

// ---- scripted backend ----
struct ScriptedJoystick {
    JoystickCaps caps { 2, 12, 1, false, false };
    std::array<AxisRange, kAxisCount + kSliderCount> ranges {};
    bool open_fails = false;
    bool range_fails = false;
};
// Adds a controller to the scripted device list; returns its device index.
int attach_scripted_joystick(const ScriptedJoystick& joystick);
void set_scripted_joystick_state(int index, const JoystickRaw& state);
void detach_scripted_joystick(int index); // reads fail from now on
void reset_scripted(); // no controllers, no keys, mouse at rest

// One frame of a script: what the next refresh sees. Keys listed are down, all others up (an
// Enter listed with Alt is Alt+Enter, as set_key has it).
struct ScriptStep {
    std::vector<uint32_t> keys;
    MouseState mouse;
    MouseEvents mouse_events;
    std::vector<std::pair<int, JoystickRaw>> joysticks; // scripted device index, state
};
// Queued steps are applied one per begin_frame(); with the queue empty nothing changes.
void queue_script(std::vector<ScriptStep> steps);
size_t script_steps_left();
// Called by the engine at the start of each refresh.
void begin_frame();

} // namespace plat::input
