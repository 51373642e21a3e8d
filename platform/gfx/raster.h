#pragma once
#include "platform/gfx/types.h"

#include <cstdint>

// The rasterizer: turns screen-space triangles, lines and points into pixels and runs each
// pixel through the texture stages, the alpha test, the depth test and the blender. The device
// fills a Pipeline from its states once per draw call.
namespace plat::gfx::raster {

inline constexpr int kMaxStages = int(max_texture_stages);

// One vertex on its way through the pipeline. Before projection x, y, z, w are clip-space
// coordinates; after it (and for pre-transformed vertices) they are screen x, y, depth and rhw.
// Colours are in byte order: b, g, r, a, each 0..255.
struct Vertex {
    float x, y, z, w;
    float color[4];
    float specular[4];
    // How much of the pixel's own colour survives the fog: 1 none fogged, 0 all fog colour.
    float fog;
    float uv[max_texture_coordinate_sets][2];
};

struct Stage {
    uint32_t color_op, color_arg1, color_arg2, color_arg0;
    uint32_t alpha_op, alpha_arg1, alpha_arg2, alpha_arg0;
    uint32_t result_arg;
    uint32_t constant;
    uint32_t coord_index;
    // Level 0 of the bound texture; texels == nullptr when none is bound (reads as opaque white).
    // Texture coordinates and addressing span tex_w x tex_h; only the top-left stored_w x
    // stored_h texels are in memory, tex_pitch to a row, and every texel beyond reads as clear
    // (0, or opaque black for an X8 texture). texel_at() reads one texel either way.
    const uint32_t* texels;
    int tex_w, tex_h;
    int tex_pitch, stored_w, stored_h;
    bool tex_x8;
    uint32_t address_u, address_v, border;
    bool mag_linear, min_linear;
    // Level 0's row covers (Surface::row_covers), when clear texels leave the target as it is
    // (the colour-key test, or blending onto a target with an alpha channel); nullptr otherwise.
    const RowCover* covers = nullptr;
};

// The common sprite case that has a vectorised pixel loop: one texture stage whose result is
// texel x constant (per channel), point sampled, optional "alpha > ref" test, and either no
// blending or source-alpha / inverse-source-alpha addition, no depth.
struct FastSetup {
    bool eligible = false;
    bool color_modulates = false; // colour = texel * diffuse, else texel
    bool alpha_modulates = false; // alpha = texel alpha * diffuse alpha, else texel alpha
    bool alpha_test = false; // pass when alpha > alpha_ref
    uint32_t alpha_ref = 0;
    bool blend = false;
};

struct Pipeline {
    int stage_count = 0; // stages before the first disabled colour op
    Stage stages[kMaxStages] {};
    uint32_t texture_factor = 0xFFFFFFFF;

    bool alpha_test = false;
    uint32_t alpha_func = cmp_always;
    uint32_t alpha_ref = 0;

    bool blend = false;
    uint32_t src_blend = blend_one, dest_blend = blend_zero, blend_op = blend_op_add;
    uint32_t src_blend_alpha = blend_one, dest_blend_alpha = blend_zero, blend_op_alpha = blend_op_add;
    uint32_t blend_factor = 0xFFFFFFFF;

    // After the stages the specular colour is added to the colour (specular enable), and then
    // the colour is drawn towards fog_color by the fog factor (fog enable); both are
    // interpolated from the vertices like the diffuse colour. The pixels carry the specular
    // colour only when something reads it: the add, or a stage taking it as an argument.
    bool specular_add = false;
    bool reads_specular = false;
    bool fog = false;
    uint32_t fog_color = 0;

    uint32_t* target = nullptr;
    int target_pitch = 0; // in pixels
    bool target_x8 = false;

    float* depth = nullptr; // nullptr: no depth test or write
    int depth_pitch = 0;
    uint32_t depth_func = cmp_less_equal;
    bool depth_write = false;

    // Pixels outside [left, right) x [top, bottom) are never touched.
    Rect clip {};
    uint32_t cull = cull_none;
    bool flat = false;
    bool last_pixel = true;

    FastSetup fast;
    bool fast_paths = true;
};

// Fills the fast-path fields from the rest of the pipeline.
void prepare_fast_path(Pipeline& p);

void draw_triangle(const Pipeline& p, const Vertex& a, const Vertex& b, const Vertex& c);
// The same as drawing the two triangles one after the other, in fewer steps.
void draw_triangle_pair(const Pipeline& p, const Vertex (&first)[3], const Vertex (&second)[3]);
// Pairs that form a screen-aligned sprite rectangle are drawn as one; tests turn that off to
// compare against the pair walked triangle by triangle.
void allow_quad_path(bool on);
// Rows where both halves of a scaled sprite step along one texture row go through the vectorised
// loop in one pass; tests turn that off to compare against the halves drawn one by one.
void allow_pair_rows(bool on);
void draw_line(const Pipeline& p, const Vertex& a, const Vertex& b);
void draw_point(const Pipeline& p, const Vertex& a);

// (a * b + 127) / 255 for a, b in 0..255: the rounding of every product of two 8-bit values.
inline constexpr uint32_t mul255(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

} // namespace plat::gfx::raster
