#pragma once
#include "platform/gfx/shade.h"

#include <algorithm>
#include <cmath>

namespace plat::gfx::raster::detail {

// Pre-transformed vertices may lie anywhere; beyond this many pixels from the origin a
// primitive is dropped (the guard band the device reports).
inline constexpr double kGuardBand = 2097152.0;

inline bool usable(const Vertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)
        && std::fabs(v.x) < kGuardBand && std::fabs(v.y) < kGuardBand;
}

// Texel coordinate (in texels) to 32.32 fixed point, clamped so that stepping across a
// whole row cannot overflow.
// Rounds half away from zero, as llround does, without the library call.
inline int64_t round_to_int64(double v) { return int64_t(v + (v >= 0 ? 0.5 : -0.5)); }

inline int64_t to_fixed(double texels)
{
    if (!(texels == texels))
        return 0;
    texels = std::clamp(texels, -1073741824.0, 1073741824.0);
    return round_to_int64(texels * 4294967296.0);
}

// Per-pixel step to 32.32 fixed point, rounded to 1/65536 texel so that a one-texel step
// computed from floating-point gradients comes out exact.
inline int64_t to_fixed_step(double texels_per_pixel)
{
    if (!(texels_per_pixel == texels_per_pixel))
        return 0;
    texels_per_pixel = std::clamp(texels_per_pixel, -65536.0, 65536.0);
    return round_to_int64(texels_per_pixel * 65536.0) * 65536;
}

inline uint32_t to_byte(double v)
{
    if (!(v == v))
        return 0;
    return uint32_t(std::clamp<int64_t>(round_to_int64(std::clamp(v, -1.0, 256.0)), 0, 255));
}

inline uint32_t pack_color(const float c[4])
{
    return to_byte(c[0]) | (to_byte(c[1]) << 8) | (to_byte(c[2]) << 16) | (to_byte(c[3]) << 24);
}

inline int round_half_up(double v) { return int(std::floor(v + 0.5)); }

// Fills one pixel's inputs from interpolated attributes (lines and points): colour, specular
// colour and fog factor as a vertex carries them.
inline void single_pixel(const Pipeline& p, int x, int y, const float color[4], const float specular[4], float fog,
    const float (&uv)[max_texture_coordinate_sets][2], float z)
{
    if (x < p.clip.left || x >= p.clip.right || y < p.clip.top || y >= p.clip.bottom)
        return;
    SpanPixels s;
    s.n = 1;
    s.color[0] = pack_color(color);
    s.specular[0] = pack_color(specular);
    s.fog[0] = to_byte(double(fog) * 255.0);
    s.z[0] = z;
    for (int k = 0; k < p.stage_count; ++k) {
        const Stage& st = p.stages[k];
        s.linear[k] = st.mag_linear;
        if (!st.texels)
            continue;
        const uint32_t idx = std::min(st.coord_index, max_texture_coordinate_sets - 1);
        s.u[k][0] = to_fixed(double(uv[idx][0]) * st.tex_w);
        s.v[k][0] = to_fixed(double(uv[idx][1]) * st.tex_h);
    }
    shade_span(p, x, y, s);
}

} // namespace plat::gfx::raster::detail
