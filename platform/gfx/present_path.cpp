#include "platform/gfx/present_path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace plat::gfx {

namespace {

    std::string lower(std::string_view text)
    {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return out;
    }

    // Mesa reads LIBGL_ALWAYS_SOFTWARE as a boolean: set and not "0" or "false" turns it on.
    bool env_flag_on(std::string_view value)
    {
        if (value.empty())
            return false;
        const std::string v = lower(value);
        return v != "0" && v != "false" && v != "no" && v != "off";
    }

} // namespace

bool names_software_rasterizer(std::string_view gl_renderer)
{
    // "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa ... swrast", and the classic swrast's
    // "Software Rasterizer".
    static constexpr std::array<std::string_view, 4> kNames { "llvmpipe", "softpipe", "swrast", "software rasterizer" };
    const std::string name = lower(gl_renderer);
    return std::any_of(
        kNames.begin(), kNames.end(), [&](std::string_view n) { return name.find(n) != std::string::npos; });
}

PresentPath choose_present_path(const PresentFacts& facts)
{
    // A player who names SDL's renderer gets it, whatever it costs.
    if (!facts.requested_driver.empty())
        return PresentPath::Accelerated;
    // The GL_RENDERER of a context that exists is the rasteriser itself: it settles the question.
    if (!facts.gl_renderer.empty())
        return names_software_rasterizer(facts.gl_renderer) ? PresentPath::Software : PresentPath::Accelerated;
    if (env_flag_on(facts.libgl_always_software) || names_software_rasterizer(facts.gallium_driver))
        return PresentPath::Software;
    // Mesa's GLX renders on a GPU only through DRI3 or DRI2 (the proprietary NVIDIA driver through
    // its own extension); an X server with none of them (Xvfb, most VNC servers, an X server on a
    // machine without a GPU) leaves it the CPU rasteriser, and loading that costs the most.
    if (facts.x_direct_rendering == DirectRendering::Absent)
        return PresentPath::Software;
    return PresentPath::Accelerated;
}

} // namespace plat::gfx
