// The frame's mouse lives with the framework that declares it, so the field's editor and its
// tests reach it without the scene table above them.
#include "game/framework/game_callbacks.h"

MouseData CurrentMouse {};
MouseData PreviousMouse {};
