#pragma once
#include "platform/gfx/present_path.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace plat::gfx {

// Reading the facts the present path is chosen on, from the environment and the window system.
// Kept apart from the decision, which is a plain function that tests can feed a table.

// Whether the X server showing `window` offers direct rendering; Unknown when it is not X11.
DirectRendering x_direct_rendering(SDL_Window* window);

// GL_RENDERER of an OpenGL renderer's context (current while SDL makes the renderer); empty when
// the renderer is not OpenGL or has no current context.
std::string gl_renderer_name(SDL_Renderer* renderer);

} // namespace plat::gfx
