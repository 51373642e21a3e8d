#include "platform/gfx/raster_common.h"

namespace plat::gfx::raster {

using namespace detail;

// Line rule: each endpoint belongs to the pixel whose centre is nearest, halves rounding
// towards +infinity (floor(c + 0.5)). A line steps one pixel at a time along its major axis
// (x when |dx| >= |dy|) from its first endpoint's pixel towards its last endpoint's pixel; that
// last pixel is drawn only while the last-pixel state is on (its default). At each step the
// minor coordinate is taken on the line at the pixel centre and rounded the same way. Colours,
// fog factor, texture coordinates and depth are interpolated at that point.
//
// Point rule: a point covers the one pixel whose centre is nearest, rounded as above; point
// sizes other than one pixel are not drawn.
void draw_line(const Pipeline& p, const Vertex& a, const Vertex& b)
{
    if (!usable(a) || !usable(b))
        return;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    if (dx == 0 && dy == 0)
        return;
    const bool x_major = std::fabs(dx) >= std::fabs(dy);
    const double a_major = x_major ? a.x : a.y, a_minor = x_major ? a.y : a.x;
    const double d_major = x_major ? dx : dy, d_minor = x_major ? dy : dx;
    const int i0 = round_half_up(a_major), i1 = round_half_up(x_major ? b.x : b.y);
    const int step = i1 >= i0 ? 1 : -1;
    int count = std::abs(i1 - i0) + (p.last_pixel ? 1 : 0);

    // Skip the steps that fall outside the clip rectangle along the major axis.
    const int lo = x_major ? p.clip.left : p.clip.top, hi = x_major ? p.clip.right : p.clip.bottom;
    int first = 0;
    if (step > 0) {
        first = std::max(0, lo - i0);
        count = std::min(count, hi - i0);
    } else {
        first = std::max(0, i0 - (hi - 1));
        count = std::min(count, i0 - lo + 1);
    }

    const bool perspective = a.w != b.w && a.w > 0 && b.w > 0;
    for (int k = first; k < count; ++k) {
        const int i = i0 + k * step;
        const double t = std::clamp((double(i) - a_major) / d_major, 0.0, 1.0);
        const int j = round_half_up(a_minor + t * d_minor);
        // Attributes: linear in screen space, or through rhw when the endpoints differ in depth.
        double wa = 1, wb = 1, inv = 1;
        if (perspective) {
            wa = a.w;
            wb = b.w;
            inv = 1.0 / (wa + (wb - wa) * t);
        }
        auto mix = [&](float x, float y) { return float((x * wa + (y * wb - x * wa) * t) * inv); };
        float color[4], specular[4];
        for (int c = 0; c < 4; ++c) {
            color[c] = mix(a.color[c], b.color[c]);
            specular[c] = mix(a.specular[c], b.specular[c]);
        }
        const float fog = mix(a.fog, b.fog);
        float uv[max_texture_coordinate_sets][2];
        for (uint32_t s = 0; s < max_texture_coordinate_sets; ++s) {
            uv[s][0] = mix(a.uv[s][0], b.uv[s][0]);
            uv[s][1] = mix(a.uv[s][1], b.uv[s][1]);
        }
        const float z = float(a.z + (double(b.z) - a.z) * t);
        if (x_major)
            single_pixel(p, i, j, color, specular, fog, uv, z);
        else
            single_pixel(p, j, i, color, specular, fog, uv, z);
    }
}

void draw_point(const Pipeline& p, const Vertex& a)
{
    if (!usable(a))
        return;
    single_pixel(p, round_half_up(a.x), round_half_up(a.y), a.color, a.specular, a.fog, a.uv, a.z);
}

} // namespace plat::gfx::raster
