/*
 * Turns SDL events into the engine's input state: key presses and releases become set_key calls
 * carrying a DIK code and the Alt state, focus changes go to set_focus, and mouse motion and
 * buttons update the stored position and button flags. A button event rewrites all three button
 * flags from the current mouse_state, so the other two buttons keep their state.
 */
#include <SDL2/SDL.h>

#include "platform/input/input.h"

namespace plat::input {

namespace {

    // SDL's left, right and middle buttons become 0, 1 and 2; any other button gives -1.
    int button_index(Uint8 sdl_button)
    {
        switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
        }
    }

    void set_button(int index, bool down)
    {
        // set_mouse_buttons takes all three flags, so the current state is read first. For index
        // -1 the same three flags are written back unchanged.
        MouseState m = mouse_state();
        if (index == 0)
            m.left = down;
        else if (index == 1)
            m.right = down;
        else if (index == 2)
            m.middle = down;
        set_mouse_buttons(m.left, m.right, m.middle);
    }

} // namespace

// Wheel turns and double clicks are not counted here: the window layer turns them into
// WM_MOUSEWHEEL and WM_xBUTTONDBLCLK, which reach the engine through its window procedure.
void handle_sdl_event(const SDL_Event* sdl_event)
{
    // A null event is ignored.
    if (sdl_event == nullptr)
        return;
    const SDL_Event& e = *sdl_event;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The third argument is true while either Alt key is held.
        set_key(
            dik_from_sdl_scancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_ALT) != 0);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            set_focus(false);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            set_focus(true);
        break;
    case SDL_MOUSEMOTION:
        set_mouse_position(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A button event carries its own coordinates, so the position is current even when no
        // motion event came before the click.
        set_mouse_position(e.button.x, e.button.y);
        const int index = button_index(e.button.button);
        set_button(index, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    default:
        break;
    }
}

} // namespace plat::input
