/*
 * Turns SDL events into the Windows-style messages the game reads and queues them on a
 * MessageQueue. translate_event dispatches on the event type. Keys go through virtual_key and
 * translate_key, typed text is converted to CP932 and queued byte by byte, motion is merged so
 * only the latest position waits, and focus, close, double-click and wheel events become one
 * message each. Across calls the only state kept is whether each Enter key went down with Alt,
 * held in a function-local static that every queue shares.
 */
#include "platform/window/sdl_events.h"

#include "platform/sjis/sjis.h"

#include <array>

namespace plat::window {

uint32_t virtual_key(SDL_Keycode key)
{
    // Letters map to their capitals, so SDLK_q gives 'Q'; digits keep their ASCII codes.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<uint32_t>(key - SDLK_F1);
    // Keypad 1 to 9 map to VK_NUMPAD0 plus 1 to 9, so keypad 5 gives 0x65; keypad 0 is handled in
    // the switch below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_SEMICOLON:
    case SDLK_COLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
    case SDLK_AT:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    // Any key not listed gives 0, and translate_key then posts nothing for its press or its
    // release.
    default:
        return 0;
    }
}

namespace {

    // The characters the system makes from keys that type no text.
    uint32_t control_char(SDL_Keycode key)
    {
        switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return '\r';
        case SDLK_BACKSPACE:
            return '\b';
        case SDLK_TAB:
            return '\t';
        case SDLK_ESCAPE:
            // Escape types the ASCII escape character.
            return 0x1B;
        default:
            return 0;
        }
    }

    // Whether each Enter (the main one, the keypad's) went down as Alt+Enter. That Enter stays
    // a system key until it is let go, even when Alt goes up first: its repeats and its release
    // are the window's too, never an Enter (or a typed '\r') for the game.
    bool& enter_taken_by_window(SDL_Keycode key)
    {
        static std::array<bool, 2> taken {};
        // Index 0 holds the main Enter and index 1 the keypad Enter, so each keeps its own state.
        // translate_key only calls this for keys whose virtual key is VK_RETURN.
        return taken[key == SDLK_KP_ENTER ? 1 : 0];
    }

    void translate_key(const SDL_KeyboardEvent& key, Handle window, MessageQueue& queue)
    {
        const uint32_t vk = virtual_key(key.keysym.sym);
        if (vk == 0)
            return;
        // The Alt key counts as Alt held on its own. Its release, which may come without KMOD_ALT,
        // is therefore still WM_SYSKEYUP.
        bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
        const bool down = key.type == SDL_KEYDOWN;
        if (vk == VK_RETURN) {
            bool& taken = enter_taken_by_window(key.keysym.sym);
            // A fresh press decides; a release we never saw (focus lost) is forgotten with it.
            if (down && !key.repeat)
                taken = alt;
            // Trace: Alt+Enter is pressed, so taken becomes true; Alt is let go; an Enter repeat
            // then comes without KMOD_ALT. alt is still true through taken, so the repeat is
            // WM_SYSKEYDOWN and types no '\r'. Its release is WM_SYSKEYUP and clears taken.
            alt = alt || taken;
            // Cleared only after alt is worked out, so the release itself is still a system key.
            if (!down)
                taken = false;
        }
        // Alt turns keys into system keys; F10 is one on its own.
        const bool system = alt || vk == VK_F10;
        // The low bits hold a repeat count of one on every message.
        intptr_t lparam = 1;
        if (alt)
            lparam |= kKeyAltDown;
        // A release is marked both previously down and released; a repeat is marked only
        // previously down.
        if (!down)
            lparam |= kKeyWasDown | kKeyReleased;
        else if (key.repeat)
            lparam |= kKeyWasDown;
        uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        queue.post(Message { window, message, vk, lparam });
        // A control character follows the key-down only without Alt. F10, a system key without
        // Alt, has no control character, so it adds none.
        if (down && !alt) {
            if (uint32_t ch = control_char(key.keysym.sym))
                queue.post(Message { window, WM_CHAR, ch, lparam });
        }
    }

    void translate_text(const char* utf8, Handle window, MessageQueue& queue)
    {
        const std::string cp932 = plat::sjis::from_utf8(utf8);
        // A double-byte character arrives as two messages, lead byte first, as the game's text
        // buffer expects.
        for (unsigned char byte : cp932)
            queue.post(Message { window, WM_CHAR, byte, 1 });
    }

} // namespace

void translate_event(const SDL_Event& event, Handle window, MessageQueue& queue)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(event.key, window, queue);
        break;
    case SDL_TEXTINPUT:
        translate_text(event.text.text, window, queue);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            queue.post(Message { window, WM_ACTIVATEAPP, 1, 0 });
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            queue.post(Message { window, WM_ACTIVATEAPP, 0, 0 });
            break;
        case SDL_WINDOWEVENT_CLOSE:
            queue.post(Message { window, WM_CLOSE, 0, 0 });
            break;
        default:
            break;
        }
        break;
    case SDL_QUIT:
        // A signal or the session ending: close the way the window's close box does.
        queue.post(Message { window, WM_CLOSE, 0, 0 });
        break;
    case SDL_MOUSEMOTION:
        // Motion skips the posted list: it replaces any motion still waiting and comes out after
        // every posted message, so a burst of motion never delays keys or close requests.
        queue.merge_motion(Message { window, WM_MOUSEMOVE, 0, make_lparam(event.motion.x, event.motion.y) });
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Only a click count of exactly two posts a message; single clicks, triple clicks and
        // buttons other than these three post nothing here.
        if (event.button.clicks == 2) {
            uint32_t message = 0;
            if (event.button.button == SDL_BUTTON_LEFT)
                message = WM_LBUTTONDBLCLK;
            else if (event.button.button == SDL_BUTTON_RIGHT)
                message = WM_RBUTTONDBLCLK;
            else if (event.button.button == SDL_BUTTON_MIDDLE)
                message = WM_MBUTTONDBLCLK;
            if (message)
                queue.post(Message { window, message, 0, make_lparam(event.button.x, event.button.y) });
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Only vertical scrolling is used, so a purely horizontal scroll has y of 0 and posts
        // nothing.
        int notches = event.wheel.y;
        // SDL reports a flipped device's values reversed; negating y gives back the normal
        // direction.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches == 0)
            break;
        // Example: -2 notches give -240, which is 0xFF10 as 16 bits, and is shifted into the upper
        // half to make wparam 0xFF100000 with the lower half zero.
        const auto delta = static_cast<uint16_t>(static_cast<int16_t>(notches * WHEEL_DELTA));
        queue.post(Message { window, WM_MOUSEWHEEL, static_cast<uintptr_t>(delta) << 16, 0 });
        break;
    }
    default:
        break;
    }
}

} // namespace plat::window
