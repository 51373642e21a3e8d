/*
 * Turns draw calls into rasterizer work. The four public draws check their buffers and pass a byte
 * span, a stride and optional 16-bit indices to draw. draw takes the vertex layout from the
 * flexible vertex format, or from the declaration when a vertex program is bound, and checks the
 * vertex range the primitives use. It then builds a raster::Pipeline from the current render,
 * stage and sampler states and fills scratch_ with one raster::Vertex per used vertex.
 * Untransformed vertices go through world, view and projection (or the program), are clipped in
 * clip space and projected through the viewport; pre-transformed triangles go to the rasterizer in
 * pairs.
 */
#include "platform/gfx/device.h"
#include "platform/gfx/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::gfx {

using raster::Vertex;

namespace {

    // Where each element sits in a vertex of a flexible vertex format.
    struct Layout {
        // Set for xyzrhw formats: positions are already in pixels with rhw as w, so draw neither
        // transforms nor clips them.
        bool pretransformed = false;
        bool has_w = false; // untransformed position with its own w
        // Byte offsets within one vertex; -1 means the format lacks the element.
        int diffuse = -1;
        int specular = -1;
        // Byte offset and float count of each texture coordinate set; only the first tex_count
        // entries are filled.
        int tex[max_texture_coordinate_sets] = {};
        int tex_size[max_texture_coordinate_sets] = {};
        uint32_t tex_count = 0;
        // Bytes one vertex occupies; draw rejects a stride smaller than this.
        uint32_t size = 0;
    };

    // Walks the format bits in their fixed storage order (position, normal, point size, diffuse,
    // specular, texture sets) and accumulates byte offsets. Example: xyz with diffuse and one
    // two-float set gives diffuse at 12, tex[0] at 16 and size 24. Returns false for an unknown
    // position type or more texture sets than are supported.
    bool decode_fvf(uint32_t fvf, Layout& l)
    {
        uint32_t off = 0;
        switch (fvf & fvf_position_mask) {
        case fvf_xyz:
            off = 12;
            break;
        case fvf_xyzrhw:
            l.pretransformed = true;
            off = 16;
            break;
        case fvf_xyzw:
            l.has_w = true;
            off = 16;
            break;
        // The weight count is (code - fvf_xyzb1) / 2 + 1, four bytes each after the 12-byte
        // position.
        case fvf_xyzb1:
        case fvf_xyzb2:
        case fvf_xyzb3:
        case fvf_xyzb4:
        case fvf_xyzb5:
            // Blend weights are skipped: vertex blending is not supported.
            off = 12 + 4 * (((fvf & fvf_position_mask) - fvf_xyzb1) / 2 + 1);
            break;
        default:
            return false;
        }
        // Normal and point size only move later offsets; Layout keeps no field for them.
        if (fvf & fvf_normal)
            off += 12;
        if (fvf & fvf_psize)
            off += 4;
        if (fvf & fvf_diffuse) {
            l.diffuse = int(off);
            off += 4;
        }
        if (fvf & fvf_specular) {
            l.specular = int(off);
            off += 4;
        }
        l.tex_count = (fvf & fvf_texcount_mask) >> fvf_texcount_shift;
        if (l.tex_count > max_texture_coordinate_sets)
            return false;
        for (uint32_t i = 0; i < l.tex_count; ++i) {
            // Two bits per set, starting at bit 16, select the float count: 0 gives 2, 1 gives 3,
            // 2 gives 4, 3 gives 1.
            static constexpr int kFloats[4] = { 2, 3, 4, 1 };
            l.tex[i] = int(off);
            l.tex_size[i] = kFloats[(fvf >> (16 + 2 * i)) & 3];
            off += 4 * uint32_t(l.tex_size[i]);
        }
        l.size = off;
        return true;
    }

    // memcpy reads a float from any byte offset, since vertices sit at arbitrary strides in a byte
    // span.
    inline float read_float(const std::byte* p)
    {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }

    // Row-vector product a * b. With vertices multiplied as rows, world * view * projection
    // applies world first.
    Matrix multiply(const Matrix& a, const Matrix& b)
    {
        Matrix r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += a.m[i][k] * b.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }

    // Vertices the primitives consume. Example: 2 strip triangles use 4 vertices. An unknown type
    // gives 0, which draw turns into invalid_call.
    uint32_t vertex_count(PrimitiveType type, uint32_t primitives)
    {
        switch (type) {
        case PrimitiveType::PointList:
            return primitives;
        case PrimitiveType::LineList:
            return primitives * 2;
        case PrimitiveType::LineStrip:
            return primitives + 1;
        case PrimitiveType::TriangleList:
            return primitives * 3;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan:
            return primitives + 2;
        }
        return 0;
    }

    // Mixes every attribute at parameter t, used for clip intersections before projection.
    Vertex lerp(const Vertex& a, const Vertex& b, float t)
    {
        Vertex r;
        auto mix = [t](float x, float y) { return x + (y - x) * t; };
        r.x = mix(a.x, b.x);
        r.y = mix(a.y, b.y);
        r.z = mix(a.z, b.z);
        r.w = mix(a.w, b.w);
        for (int c = 0; c < 4; ++c) {
            r.color[c] = mix(a.color[c], b.color[c]);
            r.specular[c] = mix(a.specular[c], b.specular[c]);
        }
        r.fog = mix(a.fog, b.fog);
        for (uint32_t s = 0; s < max_texture_coordinate_sets; ++s) {
            r.uv[s][0] = mix(a.uv[s][0], b.uv[s][0]);
            r.uv[s][1] = mix(a.uv[s][1], b.uv[s][1]);
        }
        return r;
    }

    // Clip-space planes an untransformed primitive is cut against: near (z >= 0), far (z <= w)
    // and a wide guard band on x and y that keeps projected positions in range.
    constexpr int kPlanes = 6;
    // x and y may reach 64 times w before being cut, so a projected position stays within about 64
    // half-viewports of the centre.
    constexpr float kGuard = 64.0f;
    // Non-negative means inside. Planes 0 and 1 are near and far, 2 to 5 the guard band on x and
    // y.
    inline float plane_distance(int plane, const Vertex& v)
    {
        switch (plane) {
        case 0:
            return v.z;
        case 1:
            return v.w - v.z;
        case 2:
            return v.x + kGuard * v.w;
        case 3:
            return kGuard * v.w - v.x;
        case 4:
            return v.y + kGuard * v.w;
        default:
            return kGuard * v.w - v.y;
        }
    }

} // namespace

// Fills the pipeline from the current states. Returns false when nothing can be drawn: no render
// target, a locked one, or an empty clip rectangle.
bool Device::build_pipeline(raster::Pipeline& p) const
{
    Surface* rt = render_target_.get();
    if (!rt || rt->is_locked())
        return false;
    const auto rs = [this](RenderState s) { return render_states_[uint32_t(s)]; };
    p.target = rt->pixels();
    // The pitch is counted in pixels, equal to the target's width.
    p.target_pitch = int(rt->width());
    p.target_x8 = rt->format() == Format::X8R8G8B8;
    p.clip = target_clip();
    Surface* depth = depth_stencil_.get();
    // A depth surface counts only while ZEnable is on; it then also narrows the clip to the
    // smaller of the two surfaces.
    if (depth && rs(RenderState::ZEnable) != zb_false) {
        p.depth = depth->depth();
        p.depth_pitch = int(depth->width());
        p.depth_func = rs(RenderState::ZFunc);
        p.depth_write = rs(RenderState::ZWriteEnable) != 0;
        p.clip.right = std::min<int32_t>(p.clip.right, int32_t(depth->width()));
        p.clip.bottom = std::min<int32_t>(p.clip.bottom, int32_t(depth->height()));
    }
    p.stage_count = 0;
    // Stages run up to the first whose ColorOp is disabled. Example: stage 0 modulate and stage 1
    // disabled gives stage_count 1, whatever later stages hold.
    for (uint32_t k = 0; k < max_texture_stages; ++k) {
        const auto& ts = stage_states_[k];
        const auto& ss = sampler_states_[k];
        if (ts[uint32_t(TextureStageState::ColorOp)] == top_disable)
            break;
        raster::Stage& st = p.stages[k];
        st.color_op = ts[uint32_t(TextureStageState::ColorOp)];
        st.color_arg1 = ts[uint32_t(TextureStageState::ColorArg1)];
        st.color_arg2 = ts[uint32_t(TextureStageState::ColorArg2)];
        st.color_arg0 = ts[uint32_t(TextureStageState::ColorArg0)];
        st.alpha_op = ts[uint32_t(TextureStageState::AlphaOp)];
        st.alpha_arg1 = ts[uint32_t(TextureStageState::AlphaArg1)];
        st.alpha_arg2 = ts[uint32_t(TextureStageState::AlphaArg2)];
        st.alpha_arg0 = ts[uint32_t(TextureStageState::AlphaArg0)];
        st.result_arg = ts[uint32_t(TextureStageState::ResultArg)];
        st.constant = ts[uint32_t(TextureStageState::Constant)];
        // Only the low half selects the coordinate set; the upper bits are dropped.
        st.coord_index = ts[uint32_t(TextureStageState::TexCoordIndex)] & 0xFFFF;
        st.texels = nullptr;
        if (const Texture* t = textures_[k].get()) {
            // Only level 0 is sampled. The pitch is stored_width, because an image texture stores
            // less than its full width.
            const Surface& level0 = *t->level(0);
            st.texels = level0.stored_texels();
            st.tex_w = int(level0.width());
            st.tex_h = int(level0.height());
            st.tex_pitch = int(level0.stored_width());
            st.stored_w = int(level0.stored_width());
            st.stored_h = int(level0.stored_height());
            st.tex_x8 = level0.format() == Format::X8R8G8B8;
        }
        st.address_u = ss[uint32_t(SamplerState::AddressU)];
        st.address_v = ss[uint32_t(SamplerState::AddressV)];
        st.border = ss[uint32_t(SamplerState::BorderColor)];
        // Any filter value at or above linear is treated as linear.
        st.mag_linear = ss[uint32_t(SamplerState::MagFilter)] >= texf_linear;
        st.min_linear = ss[uint32_t(SamplerState::MinFilter)] >= texf_linear;
        p.stage_count = int(k) + 1;
    }
    p.texture_factor = rs(RenderState::TextureFactor);
    p.alpha_test = rs(RenderState::AlphaTestEnable) != 0;
    p.alpha_func = rs(RenderState::AlphaFunc);
    p.alpha_ref = rs(RenderState::AlphaRef);
    p.blend = rs(RenderState::AlphaBlendEnable) != 0;
    p.src_blend = rs(RenderState::SrcBlend);
    p.dest_blend = rs(RenderState::DestBlend);
    p.blend_op = rs(RenderState::BlendOp);
    // Without separate alpha blending the alpha channel reuses the colour blend.
    if (rs(RenderState::SeparateAlphaBlendEnable)) {
        p.src_blend_alpha = rs(RenderState::SrcBlendAlpha);
        p.dest_blend_alpha = rs(RenderState::DestBlendAlpha);
        p.blend_op_alpha = rs(RenderState::BlendOpAlpha);
    } else {
        p.src_blend_alpha = p.src_blend;
        p.dest_blend_alpha = p.dest_blend;
        p.blend_op_alpha = p.blend_op;
    }
    p.blend_factor = rs(RenderState::BlendFactor);
    p.specular_add = rs(RenderState::SpecularEnable) != 0;
    // True when specular is added after the stages, or when any argument of an active stage
    // selects the specular colour.
    p.reads_specular = p.specular_add;
    for (int k = 0; k < p.stage_count; ++k) {
        const raster::Stage& st = p.stages[k];
        for (uint32_t arg :
            { st.color_arg0, st.color_arg1, st.color_arg2, st.alpha_arg0, st.alpha_arg1, st.alpha_arg2 })
            p.reads_specular = p.reads_specular || (arg & ta_select_mask) == ta_specular;
    }
    // The fog drawn is vertex fog, the factor each vertex carries; with a table mode set the
    // factor would come from each pixel's depth instead, which this device does not compute, so
    // such draws go unfogged.
    p.fog = rs(RenderState::FogEnable) != 0 && rs(RenderState::FogTableMode) == fog_none;
    p.fog_color = rs(RenderState::FogColor);
    p.cull = rs(RenderState::CullMode);
    p.flat = rs(RenderState::ShadeMode) == shade_flat;
    p.last_pixel = rs(RenderState::LastPixel) != 0;
    p.fast_paths = fast_paths_;
    // Runs once the stages and blend states are filled in; p.fast, read below, comes from it.
    raster::prepare_fast_path(p);
    // Sprites tested or blended by their own alpha may skip the clear margins of their rows,
    // unless they are drawn onto that very texture (whose covers would go stale mid-draw).
    raster::Stage& st0 = p.stages[0];
    // Null when stage 0 has no texture, which rules out the row covers below.
    const Surface* level0 = st0.texels ? textures_[0].get()->level(0) : nullptr;
    const bool by_own_alpha = p.fast.eligible && level0 && !st0.tex_x8 && level0 != rt;
    // A clear texel fails the alpha test, and blends to the target's own pixel where the target
    // keeps an alpha byte (an X8 target's is made opaque by the general loop): the pixel loop may
    // then skip a row's clear margins unread.
    st0.covers = nullptr;
    if (by_own_alpha && (p.fast.alpha_test || (p.fast.blend && !p.target_x8)))
        st0.covers = level0->row_covers();
    // A zero-size viewport or scissor, or a depth surface clipping everything, gives an empty
    // rectangle.
    return p.clip.left < p.clip.right && p.clip.top < p.clip.bottom;
}

// Maps clip space to viewport pixels, flipping y, and keeps 1/w in w like a pre-transformed
// vertex. Example: viewport 0, 0, 640x480 and clip (0.5, 0.5, 0.2, 1) give x = 480, y = 120, z =
// min_z + 0.2 * (max_z - min_z).
void Device::project(Vertex& v) const
{
    const float rhw = 1.0f / v.w;
    v.x = float(viewport_.x) + (v.x * rhw + 1.0f) * float(viewport_.width) * 0.5f;
    v.y = float(viewport_.y) + (1.0f - v.y * rhw) * float(viewport_.height) * 0.5f;
    v.z = viewport_.min_z + v.z * rhw * (viewport_.max_z - viewport_.min_z);
    v.w = rhw;
}

// `transformed` means the vertices still need clipping and projection; pre-transformed triangles
// go straight to the rasterizer unclipped.
void Device::emit_triangle(
    const raster::Pipeline& p, bool transformed, const Vertex& a, const Vertex& b, const Vertex& c)
{
    if (!transformed) {
        raster::draw_triangle(p, a, b, c);
        return;
    }
    // Sutherland-Hodgman against each plane in clip space, then a fan of the result.
    Vertex poly[3 + kPlanes], next[3 + kPlanes];
    int n = 3;
    poly[0] = a;
    poly[1] = b;
    poly[2] = c;
    // Stops early once the polygon has fewer than three vertices left.
    for (int plane = 0; plane < kPlanes && n >= 3; ++plane) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vertex& cur = poly[i];
            const Vertex& nxt = poly[(i + 1) % n];
            const float dc = plane_distance(plane, cur), dn = plane_distance(plane, nxt);
            // Inside vertices are kept, and an edge crossing the plane adds its crossing point.
            // Example: dc = 2, dn = -1 gives t = 2/3.
            if (dc >= 0)
                next[m++] = cur;
            if ((dc >= 0) != (dn >= 0))
                next[m++] = lerp(cur, nxt, dc / (dc - dn));
        }
        n = m;
        std::copy(next, next + n, poly);
    }
    if (n < 3)
        return;
    for (int i = 0; i < n; ++i)
        project(poly[i]);
    // The clipped convex polygon is drawn as a fan; a pentagon gives three triangles.
    for (int i = 1; i + 1 < n; ++i)
        raster::draw_triangle(p, poly[0], poly[i], poly[i + 1]);
}

void Device::emit_line(const raster::Pipeline& p, bool transformed, const Vertex& a, const Vertex& b)
{
    if (!transformed) {
        raster::draw_line(p, a, b);
        return;
    }
    // Parametric clipping: t0 rises where a lies outside a plane, t1 falls where b does.
    float t0 = 0, t1 = 1;
    for (int plane = 0; plane < kPlanes; ++plane) {
        const float da = plane_distance(plane, a), db = plane_distance(plane, b);
        if (da < 0 && db < 0)
            return;
        if (da < 0)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0)
            t1 = std::min(t1, da / (da - db));
    }
    // Each end clipped by a different plane past the other leaves nothing.
    if (t0 > t1)
        return;
    Vertex pa = lerp(a, b, t0), pb = lerp(a, b, t1);
    project(pa);
    project(pb);
    raster::draw_line(p, pa, pb);
}

void Device::emit_point(const raster::Pipeline& p, bool transformed, const Vertex& a)
{
    if (!transformed) {
        raster::draw_point(p, a);
        return;
    }
    // A point is drawn whole or dropped; outside any plane drops it.
    for (int plane = 0; plane < kPlanes; ++plane)
        if (plane_distance(plane, a) < 0)
            return;
    Vertex v = a;
    project(v);
    raster::draw_point(p, v);
}

// Validation comes first (layout, stride, vertex range), so a bad call reports invalid_call even
// while the device is lost. A lost device, or one without a usable target, returns ok and draws
// nothing.
Result Device::draw(PrimitiveType type, uint32_t primitive_count, std::span<const std::byte> vertices, uint32_t stride,
    const uint16_t* indices, int64_t base_vertex)
{
    Layout layout;
    const VertexDeclaration* declaration = declaration_.get();
    const VertexProgram* program = program_.get();
    if (program) {
        // A program reads its inputs through a declaration; there is none to read a format with.
        if (!declaration)
            return res::invalid_call;
        // With a program the declaration only sets the minimum stride; pretransformed stays false,
        // so program output is always clipped and projected.
        layout.size = declaration->layout().min_stride();
    } else if (declaration || !decode_fvf(fvf_, layout)) {
        return res::invalid_call;
    }
    if (stride < layout.size || layout.size == 0)
        return res::invalid_call;
    const uint32_t count = vertex_count(type, primitive_count);
    // Zero primitives of a known type succeed without drawing; an unknown type is invalid.
    if (count == 0)
        return type >= PrimitiveType::PointList && type <= PrimitiveType::TriangleFan ? res::ok : res::invalid_call;
    // The last vertex needs only layout.size bytes, not a whole stride. Example: 100 bytes, size
    // 24, stride 32 give 3 vertices, at 0, 32 and 64.
    const uint64_t available = vertices.size() >= layout.size ? (vertices.size() - layout.size) / stride + 1 : 0;

    // The range of vertices the primitives use, checked against the data before anything is read.
    int64_t lo = 0, hi = int64_t(count) - 1;
    // Indexed draws use the min and max of base + index, so a negative base that reaches below
    // vertex 0 is rejected.
    if (indices) {
        lo = INT64_MAX;
        hi = INT64_MIN;
        for (uint32_t i = 0; i < count; ++i) {
            lo = std::min<int64_t>(lo, base_vertex + indices[i]);
            hi = std::max<int64_t>(hi, base_vertex + indices[i]);
        }
    }
    if (lo < 0 || uint64_t(hi) >= available)
        return res::invalid_call;
    if (state_ != State::Operational)
        return res::ok;
    raster::Pipeline p;
    if (!build_pipeline(p))
        return res::ok;

    const bool transformed = !layout.pretransformed;
    Matrix wvp;
    if (transformed && !program)
        wvp = multiply(multiply(world_, view_), projection_);
    // scratch_ holds only vertices lo..hi, indexed by i - lo. Indices 1000 to 1003 need four
    // slots.
    scratch_.resize(size_t(hi - lo + 1));
    if (program)
        run_program(*program, declaration->layout(), vertices, stride, lo, hi);
    // Skipped when a program is bound, since run_program has already filled scratch_.
    for (int64_t i = lo; i <= hi && !program; ++i) {
        const std::byte* src = vertices.data() + size_t(i) * stride;
        Vertex& v = scratch_[size_t(i - lo)];
        const float x = read_float(src), y = read_float(src + 4), z = read_float(src + 8);
        // xyz formats use w = 1; a pre-transformed vertex's fourth float is its rhw.
        const float w = layout.pretransformed || layout.has_w ? read_float(src + 12) : 1.0f;
        if (transformed) {
            v.x = x * wvp.m[0][0] + y * wvp.m[1][0] + z * wvp.m[2][0] + w * wvp.m[3][0];
            v.y = x * wvp.m[0][1] + y * wvp.m[1][1] + z * wvp.m[2][1] + w * wvp.m[3][1];
            v.z = x * wvp.m[0][2] + y * wvp.m[1][2] + z * wvp.m[2][2] + w * wvp.m[3][2];
            v.w = x * wvp.m[0][3] + y * wvp.m[1][3] + z * wvp.m[2][3] + w * wvp.m[3][3];
        } else {
            v.x = x;
            v.y = y;
            v.z = z;
            v.w = w;
        }
        uint32_t diffuse = 0xFFFFFFFFu;
        if (layout.diffuse >= 0)
            std::memcpy(&diffuse, src + layout.diffuse, 4);
        // Byte c goes to color[c], lowest byte first, so colours are b, g, r, a in 0..255.
        // Example: 0x80FF0000 gives {0, 0, 255, 128}.
        for (int c = 0; c < 4; ++c)
            v.color[c] = float((diffuse >> (8 * c)) & 0xFF);
        // With no lighting here, a format's specular colour comes through as given and its alpha
        // is the vertex's fog factor; a format without one adds nothing and is clear of fog.
        uint32_t specular = 0xFF000000u;
        if (layout.specular >= 0)
            std::memcpy(&specular, src + layout.specular, 4);
        for (int c = 0; c < 4; ++c)
            v.specular[c] = float((specular >> (8 * c)) & 0xFF);
        v.fog = float(specular >> 24) / 255.0f;
        for (uint32_t s = 0; s < max_texture_coordinate_sets; ++s) {
            // Only the first two floats of a set are kept; a one-float set gets v = 0, and sets
            // beyond tex_count are zero.
            v.uv[s][0] = s < layout.tex_count ? read_float(src + layout.tex[s]) : 0.0f;
            v.uv[s][1] = s < layout.tex_count && layout.tex_size[s] > 1 ? read_float(src + layout.tex[s] + 4) : 0.0f;
        }
    }
    // Maps a primitive's vertex number to its slot in scratch_.
    auto at = [&](uint32_t i) -> const Vertex& {
        const int64_t index = indices ? base_vertex + indices[i] : int64_t(i);
        return scratch_[size_t(index - lo)];
    };

    // Pre-transformed triangles go to the rasterizer in pairs (a sprite's two halves).
    bool pending = false;
    Vertex held[3];
    // Clipped triangles go one at a time. A pre-transformed triangle waits in held until the next
    // arrives, and the two are drawn as a pair.
    auto triangle = [&](const Vertex& a, const Vertex& b, const Vertex& c) {
        if (transformed) {
            emit_triangle(p, true, a, b, c);
        } else if (!pending) {
            held[0] = a;
            held[1] = b;
            held[2] = c;
            pending = true;
        } else {
            const Vertex next[3] = { a, b, c };
            raster::draw_triangle_pair(p, held, next);
            pending = false;
        }
    };

    switch (type) {
    case PrimitiveType::PointList:
        for (uint32_t i = 0; i < count; ++i)
            emit_point(p, transformed, at(i));
        break;
    // Vertices 0-1, 2-3 and so on; LineStrip below shares each end with the next line.
    case PrimitiveType::LineList:
        for (uint32_t i = 0; i + 1 < count; i += 2)
            emit_line(p, transformed, at(i), at(i + 1));
        break;
    case PrimitiveType::LineStrip:
        for (uint32_t i = 0; i + 1 < count; ++i)
            emit_line(p, transformed, at(i), at(i + 1));
        break;
    case PrimitiveType::TriangleList:
        for (uint32_t i = 0; i + 2 < count; i += 3)
            triangle(at(i), at(i + 1), at(i + 2));
        break;
    case PrimitiveType::TriangleStrip:
        // Odd triangles swap their last two vertices to keep one winding.
        for (uint32_t i = 0; i + 2 < count; ++i) {
            if (i % 2 == 0)
                triangle(at(i), at(i + 1), at(i + 2));
            else
                triangle(at(i), at(i + 2), at(i + 1));
        }
        break;
    // Rotating (0, i, i + 1) to (i, i + 1, 0) keeps the winding.
    case PrimitiveType::TriangleFan:
        // The second vertex leads each fan triangle (it gives the flat colour).
        for (uint32_t i = 1; i + 1 < count; ++i)
            triangle(at(i), at(i + 1), at(0));
        break;
    }
    // An odd pre-transformed triangle left over is drawn alone. Example: three triangles draw a
    // pair, then the third.
    if (pending)
        raster::draw_triangle(p, held[0], held[1], held[2]);
    return res::ok;
}

// For each vertex lo..hi: decode it through the declaration, run the program from a freshly
// initialised output so nothing carries over from the last vertex, and convert the results into
// scratch_.
void Device::run_program(const VertexProgram& program, const DeclarationLayout& declaration,
    std::span<const std::byte> vertices, uint32_t stride, int64_t lo, int64_t hi)
{
    ProgramInput in;
    ProgramOutput out;
    for (int64_t i = lo; i <= hi; ++i) {
        declaration.decode(vertices.data() + size_t(i) * stride, in);
        out = ProgramOutput {};
        program.run(in, out);
        Vertex& v = scratch_[size_t(i - lo)];
        v.x = out.position[0];
        v.y = out.position[1];
        v.z = out.position[2];
        v.w = out.position[3];
        // A position that is not a number goes behind the near plane, where the clipper drops it.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.w)) {
            // z = -1 with w = 1 lies at distance -1 from the near plane.
            v.x = v.y = 0.0f;
            v.z = -1.0f;
            v.w = 1.0f;
        }
        // Colours travel as b, g, r, a in 0..255; the program's are r, g, b, a in 0..1. The
        // comparisons also turn NaN into 0.
        static constexpr int kFrom[4] = { 2, 1, 0, 3 };
        auto saturate = [](float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; };
        for (int c = 0; c < 4; ++c) {
            v.color[c] = saturate(out.color0[size_t(kFrom[c])]) * 255.0f;
            v.specular[c] = saturate(out.color1[size_t(kFrom[c])]) * 255.0f;
        }
        v.fog = saturate(out.fog);
        for (uint32_t s = 0; s < max_texture_coordinate_sets; ++s)
            for (uint32_t k = 0; k < 2; ++k) {
                // The program supplies only two coordinate sets; the rest are zero, and a
                // non-finite coordinate becomes 0.
                const float value = s < 2 ? out.texcoord[s][k] : 0.0f;
                v.uv[s][k] = std::isfinite(value) ? value : 0.0f;
            }
    }
}

// The start is a byte offset: stream offset 0, start vertex 10 and stride 32 give 320. A start
// equal to the buffer size leaves an empty span, which draw rejects unless nothing is drawn.
Result Device::draw_primitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count)
{
    VertexBuffer* vb = stream_.get();
    if (!vb || stream_stride_ == 0)
        return res::invalid_call;
    const uint64_t start = stream_offset_ + uint64_t(start_vertex) * stream_stride_;
    if (start > vb->size())
        return res::invalid_call;
    return draw(
        type, primitive_count, std::span(vb->data() + start, vb->size() - size_t(start)), stream_stride_, nullptr, 0);
}

// The minimum vertex and vertex count are ignored; draw finds the range from the indices
// themselves.
Result Device::draw_indexed_primitive(
    PrimitiveType type, int32_t base_vertex_index, uint32_t, uint32_t, uint32_t start_index, uint32_t primitive_count)
{
    VertexBuffer* vb = stream_.get();
    IndexBuffer* ib = indices_.get();
    if (!vb || !ib || stream_stride_ == 0)
        return res::invalid_call;
    const uint64_t count = vertex_count(type, primitive_count);
    // Indices are 2 bytes each. Example: start 6 and 6 indices need 24 bytes.
    if ((uint64_t(start_index) + count) * 2 > ib->size())
        return res::invalid_call;
    // The indices are copied into a local vector, and that copy is what draw reads.
    std::vector<uint16_t> idx(count);
    if (count)
        std::memcpy(idx.data(), ib->data() + size_t(start_index) * 2, size_t(count) * 2);
    return draw(type, primitive_count, std::span(vb->data() + stream_offset_, vb->size() - stream_offset_),
        stream_stride_, idx.data(), base_vertex_index);
}

// Stream 0 is unbound whatever draw returns.
Result Device::draw_primitive_up(
    PrimitiveType type, uint32_t primitive_count, std::span<const std::byte> vertices, uint32_t stride)
{
    if (stride == 0)
        return res::invalid_call;
    const Result r = draw(type, primitive_count, vertices, stride, nullptr, 0);
    stream_.set(nullptr);
    stream_offset_ = stream_stride_ = 0;
    return r;
}

Result Device::draw_indexed_primitive_up(PrimitiveType type, uint32_t, uint32_t, uint32_t primitive_count,
    std::span<const uint16_t> indices, std::span<const std::byte> vertices, uint32_t stride)
{
    // The index span must hold every index the primitives consume.
    if (stride == 0 || indices.size() < vertex_count(type, primitive_count))
        return res::invalid_call;
    const Result r = draw(type, primitive_count, vertices, stride, indices.data(), 0);
    stream_.set(nullptr);
    stream_offset_ = stream_stride_ = 0;
    // Unlike draw_primitive_up, this also unbinds the index buffer.
    indices_.set(nullptr);
    return r;
}

} // namespace plat::gfx
