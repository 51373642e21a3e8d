#pragma once
#include "platform/window/messages.h"

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;
union SDL_Event;

// The program's one window and its message queue, shaped the way the engine's pump reads them:
// one message taken per step, a window procedure that receives every message for the window,
// and a default procedure that does what the system would do with what the engine leaves alone.
//
// Two backends behind one interface, chosen when the window is created: SDL2 with a real window,
// or headless (plat::os::headless()): no window at all, the same queue, scripted messages. A
// headless window closes itself after TESSALY_HEADLESS_FRAMES pump steps when that is set (CI's
// bounded run of the player's start command).

namespace plat::window {

using WindowProc = intptr_t (*)(Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

struct CreateParams {
    std::string_view title; // Shift-JIS (CP932) bytes
    int client_width = 640;
    int client_height = 480;
    bool fullscreen = false; // full screen takes the desktop's mode
    WindowProc proc = nullptr;
};

// Creates the window and sends it WM_CREATE (the procedure may already use the handle then).
// Null on failure (no display, or a window already exists); last_error() says why.
Handle create(const CreateParams& params);
const std::string& last_error();
// True when the last create() failed because no display could be reached at all.
bool last_error_no_display();

// Sends WM_DESTROY to the window's procedure, then removes the window. Messages still queued
// for it are dropped when they come up. Safe with a null or stale handle.
void destroy(Handle window);

bool is_window(Handle window);
Handle current(); // the live window, or null

// Calls the window's procedure at once (nothing is queued). 0 for a stale handle.
intptr_t send_message(Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Queues a message. Safe from any thread (the socket and media modules post from theirs).
// A null window makes it a thread message, which is taken but never dispatched.
void post_message(Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// WM_QUIT comes out once everything posted before it has been taken.
void post_quit_message(int exit_code);

// Takes one message, reading the window system's pending events first. False when none is
// waiting. Mouse motion is merged into one WM_MOUSEMOVE with the latest position that comes
// out only when nothing else waits, so a burst of motion never holds up a key or a close.
bool peek_message(Message& out);

// Hands a message to its window's procedure; thread messages and messages for a window that is
// gone are dropped (result 0).
intptr_t dispatch_message(const Message& message);

// What the system does with a message the procedure passes on: WM_CLOSE destroys the window;
// everything else is ignored.
intptr_t default_window_proc(Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Title, Shift-JIS bytes (converted to UTF-8 for the window system).
void set_title(std::string_view cp932);
std::string title(); // as last set, in Shift-JIS

void show_cursor(bool visible);
bool cursor_visible();

// Full screen on the desktop's mode, or back to a window of the client size, centred.
bool set_fullscreen(bool on);
bool fullscreen();
void set_client_size(int width, int height);
void client_size(int* width, int* height);

// The window of the real backend; null when headless or without a window.
SDL_Window* native_handle();

// Every SDL event goes to these before it is turned into messages (plat::input keeps its own
// key, mouse and joystick state from them). Called on the main thread inside peek_message.
using RawEventHook = void (*)(const SDL_Event* sdl_event);
void add_raw_event_hook(RawEventHook hook);
void remove_raw_event_hook(RawEventHook hook);

// Headless scripting (works with either backend): the message becomes available when the
// pump has taken `at_step` steps (peek_message calls so far). Tests use it to press keys or to
// close the window after a number of frames. A message with no window goes to the window that
// exists when it comes out (handles are made at run time, after the script is written).
void script_message(uint64_t at_step, const Message& message);
uint64_t pump_steps();

// Forgets queued and scripted messages, the quit request and the step count (tests).
void reset_queue();

} // namespace plat::window
