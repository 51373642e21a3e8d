#pragma once
#include "platform/window/message_queue.h"

#include <SDL.h>

namespace plat::window {

// The virtual-key code of an SDL key, 0 for keys the game never sees as messages.
uint32_t virtual_key(SDL_Keycode key);

// Queues the messages the system would make of one event for `window`: key downs and ups
// (WM_SYSKEY* while Alt is held), WM_CHAR for typed text (Shift-JIS, one byte per message) and
// for the control keys Return, Backspace, Tab and Escape, activation, close requests,
// double-clicks, the wheel, and merged motion.
void translate_event(const SDL_Event& event, Handle window, MessageQueue& queue);

} // namespace plat::window
