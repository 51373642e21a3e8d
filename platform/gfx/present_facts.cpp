#include "platform/gfx/present_facts.h"

#include <SDL.h>
#include <SDL_syswm.h> // brings in Xlib where SDL was built with X11: kept to this file

#include <cstring>
#include <initializer_list>

namespace plat::gfx {

DirectRendering x_direct_rendering(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return DirectRendering::Unknown;
    // Asking for an extension is one round trip to the server and loads no OpenGL driver, which
    // is the whole point: making a GL context to ask it costs the CPU rasteriser's start-up.
    for (const char* name : { "DRI3", "DRI2", "NV-GLX" }) {
        int opcode = 0, first_event = 0, first_error = 0;
        if (XQueryExtension(info.info.x11.display, name, &opcode, &first_event, &first_error))
            return DirectRendering::Offered;
    }
    return DirectRendering::Absent;
#else
    (void)window;
    return DirectRendering::Unknown;
#endif
}

std::string gl_renderer_name(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return {};
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return {};
    constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

} // namespace plat::gfx
