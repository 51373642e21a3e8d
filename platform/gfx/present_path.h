#pragma once
#include <string_view>

namespace plat::gfx {

// How finished frames reach the window. The game draws every frame in software and only shows a
// 640 x 480 picture, so an OpenGL renderer earns its cost only on a real GPU. Where the only
// OpenGL is a rasteriser running on the CPU (Mesa's llvmpipe, softpipe or swrast: any machine
// without a GPU, a virtual X server), it costs tens of megabytes of compiler and buffers and a
// third of the idle CPU to scale one texture; SDL's software renderer blits the same picture into
// the window surface for a fraction of that.
enum class PresentPath {
    Accelerated, // SDL's default renderer (OpenGL on Linux), or whatever the player asked SDL for
    Software, // SDL's software renderer into the window surface
};

// Whether the X server lets clients render with a GPU directly.
enum class DirectRendering {
    Unknown, // not an X server (Wayland, a console), or it could not be asked
    Offered, // the server offers DRI3, DRI2 or a vendor's own GL extension
    Absent, // none of these: the client's OpenGL can only rasterise on the CPU
};

// What is known about the machine when the window's renderer is chosen. Environment values are
// empty when unset.
struct PresentFacts {
    std::string_view requested_driver; // SDL_RENDER_DRIVER: the player's choice, always kept
    std::string_view libgl_always_software; // LIBGL_ALWAYS_SOFTWARE: Mesa made to rasterise on the CPU
    std::string_view gallium_driver; // GALLIUM_DRIVER: Mesa's driver named by the player
    DirectRendering x_direct_rendering = DirectRendering::Unknown;
    // GL_RENDERER of the accelerated renderer once it is made; empty before, or when it is not GL.
    std::string_view gl_renderer;
};

// The decision. Asked twice: before the renderer is made (gl_renderer empty), and, when that made
// an OpenGL renderer, once more with its GL_RENDERER, which names the rasteriser for certain and
// catches what the cheap signals could not see (a software Wayland compositor, a GPU whose Mesa
// driver is missing).
PresentPath choose_present_path(const PresentFacts& facts);

// Whether a GL_RENDERER string names one of Mesa's CPU rasterisers, alone or underneath a layered
// driver ("zink (llvmpipe ...)").
bool names_software_rasterizer(std::string_view gl_renderer);

} // namespace plat::gfx
