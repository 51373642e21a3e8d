/*
 * Keeps the program's single window and its message queue in one process-wide state and routes
 * every call through it. create() either opens an SDL window or, when headless, posts the
 * activation and an optional scripted close itself. It then sends WM_CREATE through send_message,
 * which calls the stored procedure or default_window_proc. peek_message first passes pending SDL
 * events to the raw hooks and, with a real window, turns them into queued messages, then takes one
 * message. dispatch_message hands that message to send_message, which drops it once its handle no
 * longer matches. Only destroy() clears the handle: it sends WM_DESTROY, closes SDL video and
 * resets the per-window fields.
 */
#include "platform/window/window.h"

#include "platform/os/os.h"
#include "platform/sjis/sjis.h"
#include "platform/window/message_queue.h"
#include "platform/window/sdl_events.h"
#include "platform/window/session_bus.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat::window {
namespace {

    // Title, width, height, queue, hooks and last_token survive destroy(); handle, proc, cursor
    // and fullscreen are reset there.
    struct WindowState {
        MessageQueue queue;
        // Counts up once per created window, so the first handle is 1, never null, and a new
        // handle never equals a stale one.
        uintptr_t last_token = 0;
        Handle handle = nullptr;
        WindowProc proc = nullptr;
        // Set while destroy() runs, so a procedure that answers WM_DESTROY by calling destroy
        // again returns at once instead of recursing.
        bool destroying = false;
        SDL_Window* sdl = nullptr; // null when headless
        bool video_started = false;
        std::string title; // CP932
        bool cursor = true;
        bool fullscreen = false;
        int width = 0;
        int height = 0;
        std::vector<RawEventHook> hooks;
        std::string error;
        // Set only when SDL video could not start or only an invisible driver was found; each
        // create() clears it first.
        bool no_display = false;
    };

    // Scripted messages with no window go to the window that exists when their step comes.
    const Handle kCurrentWindow = reinterpret_cast<Handle>(~uintptr_t { 0 });

    // Built on first use; the public functions all reach the one state through here.
    WindowState& state()
    {
        static WindowState s;
        return s;
    }

    void pump_sdl_events(WindowState& s)
    {
        // When SDL's event subsystem is not running, nothing is polled and only the queue is read.
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
            return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Hooks see every event in the order they were added, even headless, where no window
            // turns the event into a message.
            for (RawEventHook hook : s.hooks)
                hook(&event);
            if (s.sdl)
                translate_event(event, s.handle, s.queue);
        }
    }

    bool open_sdl_window(WindowState& s, const CreateParams& params)
    {
        keep_session_bus_from_starting();
        // SDL tries every video driver it has; none starting means no display could be reached.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            s.error = SDL_GetError();
            s.no_display = true;
            return false;
        }
        s.video_started = true;
        // With no display SDL falls back to drivers that show nothing; a window nobody can
        // see is a failure unless such a driver was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        // Example: with SDL_VIDEODRIVER unset and SDL landing on "dummy", create fails here; with
        // SDL_VIDEODRIVER=dummy the same driver is accepted and an invisible window is made.
        const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (invisible && !(requested && std::strcmp(requested, driver) == 0)) {
            s.error = "no display";
            s.no_display = true;
            // Video is shut down again, so a later create() starts from nothing.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            s.video_started = false;
            return false;
        }
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (params.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // SDL takes UTF-8 titles, while callers pass CP932 bytes.
        const std::string title = sjis::to_utf8(params.title);
        s.sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, params.client_width,
            params.client_height, flags);
        if (!s.sdl) {
            s.error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            s.video_started = false;
            return false;
        }
        // Text input stays on for the window's lifetime and is turned off in close_sdl_window.
        SDL_StartTextInput();
        return true;
    }

    // A headless run with a frame bound (TESSALY_HEADLESS_FRAMES, set by CI and tests, never by a
    // player) closes its window after that many pump steps, the way a user closing it would, so
    // the whole program can be started and stopped unattended.
    uint64_t headless_frame_bound()
    {
        const char* value = std::getenv("TESSALY_HEADLESS_FRAMES");
        if (!value || !*value)
            return 0;
        uint64_t frames = 0;
        const char* end = value + std::strlen(value);
        const auto [stop, error] = std::from_chars(value, end, frames);
        // Only a whole unsigned decimal counts: "5" gives 5, while "5x" (characters left over) and
        // "-3" (rejected by from_chars for unsigned) give 0, meaning no bound.
        return error == std::errc() && stop == end ? frames : 0;
    }

    // Each step checks its own flag, so parts that were never opened, as when headless, are left
    // alone.
    void close_sdl_window(WindowState& s)
    {
        if (s.sdl) {
            SDL_StopTextInput();
            SDL_DestroyWindow(s.sdl);
            s.sdl = nullptr;
        }
        if (s.video_started) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            s.video_started = false;
        }
    }

} // namespace

Handle create(const CreateParams& params)
{
    WindowState& s = state();
    // Errors from an earlier call are cleared, so last_error() describes this call alone.
    s.error.clear();
    s.no_display = false;
    if (s.handle) {
        s.error = "a window already exists";
        return nullptr;
    }
    if (params.client_width <= 0 || params.client_height <= 0) {
        s.error = "the window size must be positive";
        return nullptr;
    }
    // Headless runs skip SDL entirely; the rest of create is shared by both backends.
    if (!os::headless() && !open_sdl_window(s, params))
        return nullptr;

    // Handles are counters cast to pointers, not addresses of anything.
    s.handle = reinterpret_cast<Handle>(++s.last_token);
    s.proc = params.proc;
    s.title.assign(params.title);
    s.fullscreen = params.fullscreen;
    s.width = params.client_width;
    s.height = params.client_height;
    s.cursor = true;
    if (s.sdl) {
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        // A window that is shown becomes the active one; the real backend hears it from SDL.
        s.queue.post(Message { s.handle, WM_ACTIVATEAPP, 1, 0 });
        if (const uint64_t bound = headless_frame_bound(); bound > 0)
            s.queue.script(s.queue.steps() + bound - 1, Message { s.handle, WM_CLOSE, 0, 0 });
    }
    // Sent only after the handle and procedure are stored, so the procedure can already call
    // send_message or set_title with the handle.
    send_message(s.handle, WM_CREATE, 0, 0);
    return s.handle;
}

const std::string& last_error() { return state().error; }

bool last_error_no_display() { return state().no_display; }

void destroy(Handle window)
{
    WindowState& s = state();
    // A null or stale handle, or re-entry from the WM_DESTROY handler, returns with no effect.
    if (!window || window != s.handle || s.destroying)
        return;
    s.destroying = true;
    // The procedure gets WM_DESTROY while the SDL window still exists.
    send_message(window, WM_DESTROY, 0, 0);
    close_sdl_window(s);
    // Title and client size are kept for the next window; the cursor and full screen go back to
    // their defaults.
    s.cursor = true;
    s.handle = nullptr;
    s.proc = nullptr;
    s.fullscreen = false;
    s.destroying = false;
}

bool is_window(Handle window) { return window && window == state().handle; }

Handle current() { return state().handle; }

intptr_t send_message(Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    WindowState& s = state();
    // A stale handle reaches no procedure, which is how messages still queued for a destroyed
    // window are dropped.
    if (!is_window(window))
        return 0;
    // Without a procedure, messages get the default handling, so WM_CLOSE still destroys the
    // window.
    if (!s.proc)
        return default_window_proc(window, message, wparam, lparam);
    return s.proc(window, message, wparam, lparam);
}

void post_message(Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // The window is not checked here; send_message filters it when the message is dispatched.
    state().queue.post(Message { window, message, wparam, lparam });
}

void post_quit_message(int exit_code) { state().queue.post_quit(exit_code); }

bool peek_message(Message& out)
{
    WindowState& s = state();
    // SDL events are turned into messages before the take, so events raised since the last step
    // can come out in this one.
    pump_sdl_events(s);
    if (!s.queue.take(out))
        return false;
    // A scripted message with no window gets the handle of the moment; if no window exists, that
    // handle is null and dispatch_message drops it.
    if (out.window == kCurrentWindow)
        out.window = s.handle;
    return true;
}

intptr_t dispatch_message(const Message& message)
{
    if (!is_window(message.window))
        return 0;
    return send_message(message.window, message.message, message.wparam, message.lparam);
}

intptr_t default_window_proc(Handle window, uint32_t message, uintptr_t, intptr_t)
{
    // destroy() ignores any handle but the live one, so a WM_CLOSE for a stale handle does
    // nothing.
    if (message == WM_CLOSE)
        destroy(window);
    return 0;
}

void set_title(std::string_view cp932)
{
    WindowState& s = state();
    s.title.assign(cp932);
    if (s.sdl) {
        const std::string utf8 = sjis::to_utf8(cp932);
        SDL_SetWindowTitle(s.sdl, utf8.c_str());
    }
}

std::string title() { return state().title; }

void show_cursor(bool visible)
{
    WindowState& s = state();
    s.cursor = visible;
    // The flag is kept when headless too, so cursor_visible() answers the same with either
    // backend.
    if (s.sdl)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool cursor_visible() { return state().cursor; }

bool set_fullscreen(bool on)
{
    WindowState& s = state();
    // Fails with no window; headless, only the flag changes.
    if (!s.handle)
        return false;
    if (s.sdl) {
        if (SDL_SetWindowFullscreen(s.sdl, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            s.error = SDL_GetError();
            return false;
        }
        if (!on) {
            // Leaving full screen brings the window back at the stored client size, centred.
            SDL_SetWindowSize(s.sdl, s.width, s.height);
            SDL_SetWindowPosition(s.sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    s.fullscreen = on;
    return true;
}

bool fullscreen() { return state().fullscreen; }

void set_client_size(int width, int height)
{
    WindowState& s = state();
    if (width <= 0 || height <= 0)
        return;
    s.width = width;
    s.height = height;
    // In full screen only the stored size changes; set_fullscreen(false) applies it later.
    if (s.sdl && !s.fullscreen) {
        SDL_SetWindowSize(s.sdl, width, height);
        SDL_SetWindowPosition(s.sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void client_size(int* width, int* height)
{
    const WindowState& s = state();
    if (width)
        *width = s.width;
    if (height)
        *height = s.height;
}

SDL_Window* native_handle() { return state().sdl; }

void add_raw_event_hook(RawEventHook hook)
{
    auto& hooks = state().hooks;
    // Null and duplicate hooks are ignored, so each hook runs at most once per event.
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

void remove_raw_event_hook(RawEventHook hook) { std::erase(state().hooks, hook); }

void script_message(uint64_t at_step, const Message& message)
{
    Message scripted = message;
    // A null window becomes the kCurrentWindow marker, resolved in peek_message; WM_QUIT keeps its
    // null window and stays a thread message.
    if (!scripted.window && scripted.message != WM_QUIT)
        scripted.window = kCurrentWindow;
    state().queue.script(at_step, scripted);
}

uint64_t pump_steps() { return state().queue.steps(); }

void reset_queue() { state().queue.reset(); }

} // namespace plat::window
