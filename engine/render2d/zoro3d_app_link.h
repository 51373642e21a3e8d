#pragma once
#include <cstdint>

// What Zoro3D takes from the application frame: the screen size and windowed flag, and the exit
// request. Same signatures as the frame's own declarations.
void AppGetScreenInfo(int32_t* width, int32_t* height, uint8_t* windowed);
void AppSetScreenInfo(int32_t width, int32_t height, bool windowed);
void AppExit();

// The window system's own window (null headless): the presenter draws into it.
namespace plat::window {
void* native_handle();
}
