#include "platform/gfx/raster.h"
#include "platform/gfx/shade.h"
#include "platform/gfx/test_support.h"

#include <cmath>

using namespace plat::gfx;
using namespace plat::gfx::test;

namespace {

std::vector<uint32_t> numbered_texels(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> t(size_t(w) * h);
    for (uint32_t i = 0; i < t.size(); ++i)
        t[i] = 0xFF000000u | (i * 0x0A0B07u + 0x102030u);
    return t;
}

// Every test below runs on the general pixel loop and on the vectorised one.
class Raster : public DeviceFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        dev().set_fast_paths(GetParam());
    }
};

} // namespace

// A picture drawn 1:1 with the half-pixel shift lands texel for texel, wherever it is placed
// and however the target clips it.
TEST_P(Raster, OneToOneQuadReproducesTheImage)
{
    const uint32_t tw = 7, th = 5;
    const auto texels = numbered_texels(tw, th);
    auto tex = make_texture(tw, th, texels);
    dev().set_texture(0, tex.get());
    struct Case {
        int x, y;
    } cases[] = { { 3, 2 }, { -2, -1 }, { 12, 13 }, { 0, 0 } };
    for (bool blend : { false, true }) {
        alpha_blend(blend);
        for (const Case& c : cases) {
            fill(0xFF000000u);
            ASSERT_EQ(quad(c.x - 0.5f, c.y - 0.5f, c.x + tw - 0.5f, c.y + th - 0.5f, 0xFFFFFFFF), res::ok);
            for (int y = 0; y < int(height()); ++y)
                for (int x = 0; x < int(width()); ++x) {
                    const int tx = x - c.x, ty = y - c.y;
                    const bool in = tx >= 0 && ty >= 0 && tx < int(tw) && ty < int(th);
                    ASSERT_EQ(pixel(x, y), in ? texels[size_t(ty) * tw + tx] : 0xFF000000u)
                        << "at " << x << "," << y << " quad at " << c.x << "," << c.y;
                }
        }
    }
}

// Pixel centres sit on integer coordinates and edges through them follow the top-left rule:
// a rectangle from (1,1) to (5,4) covers columns 1-4 and rows 1-3.
TEST_P(Raster, IntegerRectangleCoversTopLeftPixels)
{
    fill(0);
    quad(1, 1, 5, 4, 0xFFFFFFFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(x, y), (x >= 1 && x <= 4 && y >= 1 && y <= 3) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
}

// Triangles that share edges (a fan around an off-grid centre, and two quads split at a
// fractional x) draw every covered pixel exactly once: blending 50% over black shows gaps as
// black and double draws as a brighter value.
TEST_P(Raster, SharedEdgesLeaveNoGapAndNoDoubleBlend)
{
    alpha_blend(true);
    fill(0xFF000000u);
    const uint32_t c = 0x80FFFFFFu;
    const float cx = 7.37f, cy = 8.61f;
    std::vector<TVertex> fan { { cx, cy, 0, 1, c, 0, 0 } };
    for (int i = 0; i <= 12; ++i) {
        const double a = i * 2 * M_PI / 12;
        fan.push_back({ float(cx + 20 * std::cos(a)), float(cy + 20 * std::sin(a)), 0, 1, c, 0, 0 });
    }
    ASSERT_EQ(draw(PrimitiveType::TriangleFan, 12, fan.data(), fan.size()), res::ok);
    const uint32_t once = 0xFF808080u;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(pixel(x, y), once) << x << "," << y;

    fill(0xFF000000u);
    quad(0.2f, 1.3f, 6.7f, 9.9f, c);
    quad(6.7f, 1.3f, 12.1f, 9.9f, c);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool in = x >= 1 && x <= 12 && y >= 2 && y <= 9;
            ASSERT_EQ(pixel(x, y), in ? once : 0xFF000000u) << x << "," << y;
        }
}

TEST_P(Raster, UntexturedDrawShowsTheDiffuseColour)
{
    fill(0);
    dev().set_texture(0, nullptr);
    quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF336699);
    EXPECT_EQ(pixel(0, 0), 0xFF336699u);
    EXPECT_EQ(pixel(3, 3), 0xFF336699u);
    EXPECT_EQ(pixel(4, 4), 0xFF000000u);
}

// Gouraud colour along a row: corners at pixel centres give their own colour exactly and the
// middle the rounded mean.
TEST_P(Raster, GouraudColourIsInterpolated)
{
    fill(0);
    const TVertex v[4] = { { 0, 0, 0, 1, 0xFF000000u, 0, 0 }, { 10, 0, 0, 1, 0xFFFF0000u, 0, 0 },
        { 10, 10, 0, 1, 0xFFFF0000u, 0, 0 }, { 0, 10, 0, 1, 0xFF000000u, 0, 0 } };
    draw(PrimitiveType::TriangleFan, 2, v, 4);
    EXPECT_EQ(pixel(0, 5), 0xFF000000u);
    EXPECT_EQ(pixel(5, 5), 0xFF800000u); // 127.5 rounds up
    EXPECT_EQ(pixel(9, 5), 0xFFE60000u); // 229.5
}

// The texture-stage combiner: texel 0x80C04020 with diffuse 0x40806080.
TEST_P(Raster, StageOperationsGiveExactBytes)
{
    auto tex = make_texture(1, 1, { 0x80C04020u });
    dev().set_texture(0, tex.get());
    struct Case {
        uint32_t op;
        uint32_t expected_rgb;
    } cases[] = {
        { top_select_arg1, 0xC04020 }, { top_select_arg2, 0x806080 }, { top_modulate, 0x601810 },
        { top_modulate2x, 0xC13020 }, { top_modulate4x, 0xFF6040 }, { top_add, 0xFFA0A0 }, { top_add_signed, 0xC02020 },
        { top_subtract, 0x400000 },
        { top_blend_diffuse_alpha, 0x905868 }, // diffuse alpha 0x40 takes a quarter of arg 1
        { top_blend_texture_alpha, 0xA05050 }, // texture alpha 0x80, about half
    };
    dev().set_texture_stage_state(0, TextureStageState::ColorArg1, ta_texture);
    dev().set_texture_stage_state(0, TextureStageState::ColorArg2, ta_diffuse);
    dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_select_arg1);
    for (const Case& c : cases) {
        fill(0);
        dev().set_texture_stage_state(0, TextureStageState::ColorOp, c.op);
        quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x40806080u);
        EXPECT_EQ(pixel(0, 0) & 0xFFFFFF, c.expected_rgb) << "op " << c.op;
    }
    // Alpha goes its own way: modulated alpha 0x80 x 0x40.
    dev().set_texture_stage_state(0, TextureStageState::ColorOp, top_modulate);
    dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
    dev().set_texture_stage_state(0, TextureStageState::AlphaArg2, ta_diffuse);
    open(4, 4, Format::A8R8G8B8);
    dev().set_fast_paths(GetParam());
    tex = make_texture(1, 1, { 0x80C04020u });
    dev().set_texture(0, tex.get());
    dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
    quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x40806080u);
    EXPECT_EQ(pixel(0, 0), 0x20601810u);
    // Disabling stage 0 leaves the diffuse colour.
    dev().set_texture_stage_state(0, TextureStageState::ColorOp, top_disable);
    quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x40806080u);
    EXPECT_EQ(pixel(0, 0), 0x40806080u);
}

TEST_P(Raster, ModulateByDiffuseScalesEveryTexel)
{
    open(8, 8, Format::A8R8G8B8);
    dev().set_fast_paths(GetParam());
    std::vector<uint32_t> texels { 0xFFFFFFFFu, 0x80402010u, 0x00FF00FFu, 0xC0123456u };
    auto tex = make_texture(2, 2, texels);
    dev().set_texture(0, tex.get());
    dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
    dev().set_texture_stage_state(0, TextureStageState::AlphaArg2, ta_diffuse);
    const uint32_t diffuse = 0x80FF8040u;
    quad(-0.5f, -0.5f, 1.5f, 1.5f, diffuse);
    auto mod = [&](uint32_t t) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= raster::mul255((t >> (8 * c)) & 255, (diffuse >> (8 * c)) & 255) << (8 * c);
        return out;
    };
    EXPECT_EQ(pixel(0, 0), mod(texels[0]));
    EXPECT_EQ(pixel(1, 0), mod(texels[1]));
    EXPECT_EQ(pixel(0, 1), mod(texels[2]));
    EXPECT_EQ(pixel(1, 1), mod(texels[3]));
    EXPECT_EQ(pixel(0, 0), 0x80FF8040u);
    EXPECT_EQ(pixel(1, 0), 0x40401004u);
}

// One row per blend factor and operation, src 0x80C04020 drawn over 0x60306090.
TEST_P(Raster, BlendFactorsAndOperationsGiveExactBytes)
{
    open(4, 4, Format::A8R8G8B8);
    dev().set_fast_paths(GetParam());
    struct Case {
        uint32_t src, dest, op, expected;
    } cases[] = {
        { blend_zero, blend_one, blend_op_add, 0x60306090 },
        { blend_one, blend_one, blend_op_add, 0xE0F0A0B0 },
        { blend_src_color, blend_one, blend_op_add, 0xA0C17094 },
        { blend_inv_src_color, blend_one, blend_op_add, 0xA05F90AC },
        { blend_src_alpha, blend_one, blend_op_add, 0xA09080A0 },
        { blend_inv_src_alpha, blend_one, blend_op_add, 0xA09080A0 },
        { blend_dest_alpha, blend_one, blend_op_add, 0x9078789C },
        { blend_inv_dest_alpha, blend_one, blend_op_add, 0xB0A888A4 },
        { blend_dest_color, blend_one, blend_op_add, 0x905478A2 },
        { blend_inv_dest_color, blend_one, blend_op_add, 0xB0CC889E },
        { blend_src_alpha_sat, blend_one, blend_op_add, 0xE09080A0 },
        { blend_blend_factor, blend_one, blend_op_add, 0x80907094 },
        { blend_inv_blend_factor, blend_one, blend_op_add, 0xC09090AC },
        { blend_zero, blend_zero, blend_op_add, 0x00000000 },
        { blend_zero, blend_src_color, blend_op_add, 0x30241812 },
        { blend_zero, blend_inv_src_color, blend_op_add, 0x300C487E },
        { blend_zero, blend_src_alpha, blend_op_add, 0x30183048 },
        { blend_zero, blend_inv_src_alpha, blend_op_add, 0x30183048 },
        { blend_zero, blend_dest_alpha, blend_op_add, 0x24122436 },
        { blend_zero, blend_inv_dest_alpha, blend_op_add, 0x3C1E3C5A },
        { blend_zero, blend_dest_color, blend_op_add, 0x24092451 },
        { blend_zero, blend_inv_dest_color, blend_op_add, 0x3C273C3F },
        { blend_zero, blend_src_alpha_sat, blend_op_add, 0x60183048 },
        { blend_zero, blend_blend_factor, blend_op_add, 0x18181812 },
        { blend_zero, blend_inv_blend_factor, blend_op_add, 0x4818487E },
        { blend_src_alpha, blend_inv_src_alpha, blend_op_add, 0x70785058 },
        { blend_src_alpha, blend_inv_src_alpha, blend_op_subtract, 0x10480000 },
        { blend_src_alpha, blend_inv_src_alpha, blend_op_rev_subtract, 0x00001038 },
        { blend_src_alpha, blend_inv_src_alpha, blend_op_min, 0x60304020 },
        { blend_src_alpha, blend_inv_src_alpha, blend_op_max, 0x80C06090 },
        { blend_one, blend_one, blend_op_subtract, 0x20900000 },
        { blend_one, blend_one, blend_op_rev_subtract, 0x00002070 },
    };
    dev().set_render_state(RenderState::AlphaBlendEnable, 1);
    dev().set_render_state(RenderState::BlendFactor, 0x40804020);
    for (const Case& c : cases) {
        fill(0x60306090u);
        dev().set_render_state(RenderState::SrcBlend, c.src);
        dev().set_render_state(RenderState::DestBlend, c.dest);
        dev().set_render_state(RenderState::BlendOp, c.op);
        quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x80C04020u);
        EXPECT_EQ(pixel(0, 0), c.expected) << "src " << c.src << " dest " << c.dest << " op " << c.op;
        EXPECT_EQ(pixel(2, 2), 0x60306090u);
    }
    // An X8 target reads its alpha as FF and keeps writing FF.
    open(4, 4, Format::X8R8G8B8);
    dev().set_render_state(RenderState::AlphaBlendEnable, 1);
    dev().set_render_state(RenderState::SrcBlend, blend_zero);
    dev().set_render_state(RenderState::DestBlend, blend_dest_alpha);
    fill(0x00306090u);
    quad(-0.5f, -0.5f, 1.5f, 1.5f, 0x80C04020u);
    EXPECT_EQ(pixel(0, 0), 0xFF306090u);
}

TEST_P(Raster, AlphaTestComparesWithTheReference)
{
    struct Case {
        uint32_t func;
        bool below, equal, above; // alpha 0x7F, 0x80, 0x81 against reference 0x80
    } cases[] = {
        { cmp_never, false, false, false },
        { cmp_less, true, false, false },
        { cmp_equal, false, true, false },
        { cmp_less_equal, true, true, false },
        { cmp_greater, false, false, true },
        { cmp_not_equal, true, false, true },
        { cmp_greater_equal, false, true, true },
        { cmp_always, true, true, true },
    };
    dev().set_render_state(RenderState::AlphaTestEnable, 1);
    dev().set_render_state(RenderState::AlphaRef, 0x80);
    auto tex = make_texture(3, 1, { 0x7FFFFFFFu, 0x80FFFFFFu, 0x81FFFFFFu });
    dev().set_texture(0, tex.get());
    for (const Case& c : cases) {
        fill(0xFF000000u);
        dev().set_render_state(RenderState::AlphaFunc, c.func);
        quad(-0.5f, -0.5f, 2.5f, 0.5f, 0xFFFFFFFF);
        EXPECT_EQ(pixel(0, 0) == 0xFFFFFFFFu, c.below) << c.func;
        EXPECT_EQ(pixel(1, 0) == 0xFFFFFFFFu, c.equal) << c.func;
        EXPECT_EQ(pixel(2, 0) == 0xFFFFFFFFu, c.above) << c.func;
    }
}

// Texels equal to the colour key become transparent black at load time; with the alpha test
// ("alpha > 0") and blending those texels leave the target untouched.
TEST_P(Raster, ColourKeyedTexelsAreNotDrawn)
{
    const uint32_t M = 0xFFFF00FFu, R = 0xFFFF0000u, G = 0x8000FF00u;
    auto tex = make_texture(3, 1, { M, R, G });
    {
        // The loader applies the key; emulate its result through the texels.
        LockedRect lr;
        tex->lock_rect(0, &lr, nullptr, 0);
        auto* p = static_cast<uint32_t*>(lr.bits);
        for (int i = 0; i < 3; ++i)
            if (p[i] == M)
                p[i] = 0;
        tex->unlock_rect(0);
    }
    dev().set_texture(0, tex.get());
    alpha_blend(true);
    dev().set_render_state(RenderState::AlphaTestEnable, 1);
    dev().set_render_state(RenderState::AlphaFunc, cmp_greater);
    dev().set_render_state(RenderState::AlphaRef, 0);
    fill(0xFF0000FFu);
    quad(-0.5f, -0.5f, 2.5f, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel(1, 0), R);
    EXPECT_EQ(pixel(2, 0), 0xFF00807Fu); // half green over blue
}

// Texture coordinates through rhw: a trapezoid whose top edge is four times further away puts
// the middle of the texture at a fifth of its height, where screen-space interpolation would
// put it at half.
TEST_P(Raster, PerspectiveTextureMappingOnATrapezoid)
{
    open(32, 32);
    dev().set_fast_paths(GetParam());
    std::vector<uint32_t> texels(4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texels[y * 4 + x] = y < 2 ? 0xFFFF0000u : 0xFF0000FFu;
    auto tex = make_texture(4, 4, texels);
    dev().set_texture(0, tex.get());
    const float far_rhw = 0.25f;
    const TVertex v[4] = { { 12, 0, 0, far_rhw, 0xFFFFFFFF, 0, 0 }, { 20, 0, 0, far_rhw, 0xFFFFFFFF, 1, 0 },
        { 32, 32, 0, 1, 0xFFFFFFFF, 1, 1 }, { 0, 32, 0, 1, 0xFFFFFFFF, 0, 1 } };
    fill(0);
    draw(PrimitiveType::TriangleFan, 2, v, 4);
    for (int y = 0; y < 32; ++y) {
        const double t = y / 32.0;
        const double texel_v = t / ((1 - t) * far_rhw + t) * 4;
        if (std::fabs(texel_v - 2.0) < 0.05)
            continue;
        EXPECT_EQ(pixel(16, y), texel_v < 2.0 ? 0xFFFF0000u : 0xFF0000FFu) << "row " << y;
    }
    EXPECT_EQ(pixel(16, 5), 0xFFFF0000u);
    EXPECT_EQ(pixel(16, 8), 0xFF0000FFu);
}

TEST_P(Raster, AddressingAndBilinearSampling)
{
    auto tex = make_texture(2, 1, { 0xFF000000u, 0xFFFFFFFFu });
    dev().set_texture(0, tex.get());
    struct Case {
        uint32_t mode;
        uint32_t expected[6]; // u from -1 to 2 over six pixels
    } cases[] = {
        { taddress_wrap, { 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu } },
        { taddress_clamp, { 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu } },
        { taddress_mirror, { 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u } },
        { taddress_border, { 0x00000000u, 0x00000000u, 0xFF000000u, 0xFFFFFFFFu, 0x00000000u, 0x00000000u } },
    };
    open(8, 2, Format::A8R8G8B8);
    dev().set_fast_paths(GetParam());
    tex = make_texture(2, 1, { 0xFF000000u, 0xFFFFFFFFu });
    dev().set_texture(0, tex.get());
    for (const Case& c : cases) {
        fill(0);
        dev().set_sampler_state(0, SamplerState::AddressU, c.mode);
        quad(-0.5f, -0.5f, 5.5f, 0.5f, 0xFFFFFFFF, -1, 0, 2, 1);
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixel(x, 0), c.expected[x]) << "mode " << c.mode << " x " << x;
    }
    // Bilinear magnification x4 between a black and a white texel, clamped at the ends.
    dev().set_sampler_state(0, SamplerState::AddressU, taddress_clamp);
    dev().set_sampler_state(0, SamplerState::MagFilter, texf_linear);
    fill(0);
    quad(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1);
    const uint32_t grey[8] = { 0x00, 0x00, 0x20, 0x60, 0x9F, 0xDF, 0xFF, 0xFF };
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(pixel(x, 0), 0xFF000000u | grey[x] * 0x010101u) << x;
}

// Line rule (pinned): endpoints go to the nearest pixel centre, halves rounding up; steps run
// along the major axis; the last pixel is drawn while the last-pixel state is on.
TEST_P(Raster, LineAndPointRules)
{
    fill(0);
    const uint32_t W = 0xFFFFFFFFu;
    TVertex h[2] = { { 1.5f, 2.5f, 0, 1, W, 0, 0 }, { 6.5f, 2.5f, 0, 1, W, 0, 0 } };
    draw(PrimitiveType::LineList, 1, h, 2);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pixel(x, 3), (x >= 2 && x <= 7) ? W : 0xFF000000u) << x;
    EXPECT_EQ(pixel(4, 2), 0xFF000000u);

    dev().set_render_state(RenderState::LastPixel, 0);
    fill(0);
    draw(PrimitiveType::LineList, 1, h, 2);
    EXPECT_EQ(pixel(6, 3), W);
    EXPECT_EQ(pixel(7, 3), 0xFF000000u);

    // A shallow diagonal: one pixel per column, rows rounded from the line at each centre.
    fill(0);
    TVertex d[2] = { { 0, 0, 0, 1, W, 0, 0 }, { 6, 3, 0, 1, W, 0, 0 } };
    draw(PrimitiveType::LineList, 1, d, 2);
    const int rows[6] = { 0, 1, 1, 2, 2, 3 }; // y = x/2 rounded, halves up
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(pixel(x, y), y == rows[x] ? W : 0xFF000000u) << x << "," << y;

    // A steep line walks rows; a line strip shares its joints.
    fill(0);
    TVertex s[3] = { { 9, 1, 0, 1, W, 0, 0 }, { 9, 5, 0, 1, W, 0, 0 }, { 12, 5, 0, 1, W, 0, 0 } };
    dev().set_render_state(RenderState::LastPixel, 1);
    draw(PrimitiveType::LineStrip, 2, s, 3);
    for (int y = 1; y <= 5; ++y)
        EXPECT_EQ(pixel(9, y), W);
    for (int x = 9; x <= 12; ++x)
        EXPECT_EQ(pixel(x, 5), W);
    EXPECT_EQ(pixel(9, 0), 0xFF000000u);

    fill(0);
    TVertex pts[3]
        = { { 2.5f, 3.49f, 0, 1, W, 0, 0 }, { 0.2f, 0.7f, 0, 1, 0xFF00FF00u, 0, 0 }, { -0.6f, 4, 0, 1, W, 0, 0 } };
    draw(PrimitiveType::PointList, 3, pts, 3);
    EXPECT_EQ(pixel(3, 3), W);
    EXPECT_EQ(pixel(0, 1), 0xFF00FF00u);
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            lit += pixel(x, y) != 0xFF000000u;
    EXPECT_EQ(lit, 2); // (-0.6, 4) rounds to column -1, outside
}

// The vectorised sprite loop and the general one give the same bytes for many placements,
// colours, targets and states.
TEST_P(Raster, FastAndGeneralPathsAgree)
{
    if (!GetParam())
        GTEST_SKIP() << "compares both paths in one run";
    const std::vector<uint32_t> texels = random_texels(16 * 16, 12345, 4);
    for (Format target : { Format::A8R8G8B8, Format::X8R8G8B8 }) {
        for (int variant = 0; variant < 8; ++variant) {
            // General path, 4-pixel vectors, 8-pixel vectors where the processor has them.
            std::vector<uint32_t> results[3];
            for (int fast = 0; fast < 3; ++fast) {
                open(48, 40, target);
                dev().set_fast_paths(fast > 0);
                raster::allow_wide_vectors(fast == 2);
                auto tex = make_texture(16, 16, texels, variant & 4 ? Format::X8R8G8B8 : Format::A8R8G8B8);
                dev().set_texture(0, tex.get());
                sprite_states(variant & 1, (variant & 2) != 0, 0x40);
                fill(0x80402010u);
                uint32_t s = 99;
                for (int i = 0; i < 40; ++i) {
                    s = s * 1103515245u + 12345u;
                    const int x = int((s >> 8) % 60) - 10, y = int((s >> 16) % 50) - 10;
                    const uint32_t colour = i % 3 == 0 ? 0xFFFFFFFFu : (0x80000000u | (s & 0xFFFFFF));
                    quad(x - 0.5f, y - 0.5f, x + 15.5f, y + 15.5f, colour);
                }
                const Surface& bb = *dev().back_buffer();
                results[fast].assign(bb.pixels(), bb.pixels() + bb.width() * bb.height());
            }
            raster::allow_wide_vectors(true);
            ASSERT_EQ(results[0], results[1]) << "variant " << variant;
            ASSERT_EQ(results[0], results[2]) << "variant " << variant;
        }
    }
}

// A sprite quad drawn as one rectangle gives the same bytes as its two triangles walked edge by
// edge and as the general pixel loop: odd sizes, clipping, negative positions, sub-pixel
// offsets, either diagonal, either winding, mirrored texture coordinates (read backwards along
// each row), scaled ones (which stay on the triangle path), colour-keyed texels, blending, the
// alpha test and diffuse modulation.
TEST_P(Raster, QuadPathMatchesTrianglePath)
{
    if (!GetParam())
        GTEST_SKIP() << "compares all paths in one run";
    const std::vector<uint32_t> texels = random_texels(16 * 16, 777, 4);
    struct Quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    const Quad quads[] = {
        { 2.5f, 1.5f, 18.5f, 17.5f, 0, 0, 1, 1 }, // 1:1 with the half-pixel shift
        { 3, 2, 19, 18, 0, 0, 1, 1 }, // edges through pixel centres
        { 4.5f, 6.5f, 9.5f, 13.5f, 3 / 16.f, 2 / 16.f, 8 / 16.f, 9 / 16.f }, // odd size, inner part
        { -5.5f, -3.5f, 10.5f, 12.5f, 0, 0, 1, 1 }, // negative position
        { 30.5f, 25.5f, 46.5f, 41.5f, 0, 0, 1, 1 }, // clipped right and bottom
        { 3.3f, 4.7f, 19.3f, 20.7f, 0, 0, 1, 1 }, // sub-pixel offset
        { 7.25f, 1.5f, 12.25f, 4.5f, 0.3f, 0.6f, 0.3f + 5 / 16.f, 0.6f + 3 / 16.f }, // sub-texel offset
        { 2.5f, 1.5f, 18.5f, 17.5f, 1, 0, 0, 1 }, // mirrored in u
        { 2.5f, 1.5f, 18.5f, 17.5f, 0, 1, 1, 0 }, // mirrored in v
        { 0.5f, 0.5f, 32.5f, 32.5f, 0, 0, 1, 1 }, // scaled twice
        { 1.5f, 1.5f, 9.5f, 9.5f, 0, 0, 1, 1 }, // scaled down
        { 10.5f, 5.5f, 26.5f, 21.5f, -0.5f, 0.25f, 0.5f, 1.25f }, // reads past the texture's edges
        { -5.5f, 3.5f, 10.5f, 19.5f, 1, 0, 0, 1 }, // mirrored, clipped on the left
        { 30.5f, 1.5f, 46.5f, 17.5f, 1, 1, 0, 0 }, // mirrored both ways, clipped on the right
        { 4.5f, 6.5f, 9.5f, 13.5f, 8 / 16.f, 2 / 16.f, 3 / 16.f, 9 / 16.f }, // mirrored odd inner part
        { 3.3f, 4.7f, 19.3f, 20.7f, 1, 0, 0, 1 }, // mirrored at a sub-pixel offset
        { 10.5f, 5.5f, 26.5f, 21.5f, 1.5f, 0, 0.5f, 1 }, // mirrored, reading past the right edge
    };
    // Corner orders: a fan split along one diagonal, a list split along the other, and the
    // fan wound the other way.
    enum Order { Fan, OtherDiagonal, Anticlockwise };
    for (Format target : { Format::A8R8G8B8, Format::X8R8G8B8 }) {
        for (int variant = 0; variant < 8; ++variant) {
            std::vector<uint32_t> results[3]; // general, pair walked by edges, rectangle
            for (int path = 0; path < 3; ++path) {
                open(40, 32, target);
                dev().set_fast_paths(path > 0);
                raster::allow_quad_path(path == 2);
                auto tex = make_texture(16, 16, texels);
                dev().set_texture(0, tex.get());
                sprite_states(variant & 1, (variant & 2) != 0, 0x30);
                int n = 0;
                for (const Quad& q : quads)
                    for (Order order : { Fan, OtherDiagonal, Anticlockwise }) {
                        fill(0x80402010u); // one quad per frame, so that no later one hides a difference
                        const uint32_t colour = variant & 4 ? 0xC0FF8040u + uint32_t(n++) * 0x01030507u : 0xFFFFFFFFu;
                        const TVertex a { q.x0, q.y0, 0, 1, colour, q.u0, q.v0 },
                            b { q.x1, q.y0, 0, 1, colour, q.u1, q.v0 };
                        const TVertex c { q.x1, q.y1, 0, 1, colour, q.u1, q.v1 },
                            d { q.x0, q.y1, 0, 1, colour, q.u0, q.v1 };
                        if (order == Fan) {
                            const TVertex v[4] = { a, b, c, d };
                            ASSERT_EQ(draw(PrimitiveType::TriangleFan, 2, v, 4), res::ok);
                        } else if (order == OtherDiagonal) {
                            const TVertex v[6] = { b, c, d, d, a, b };
                            ASSERT_EQ(draw(PrimitiveType::TriangleList, 2, v, 6), res::ok);
                        } else {
                            const TVertex v[4] = { a, d, c, b };
                            ASSERT_EQ(draw(PrimitiveType::TriangleFan, 2, v, 4), res::ok);
                        }
                        const Surface& bb = *dev().back_buffer();
                        results[path].insert(results[path].end(), bb.pixels(), bb.pixels() + bb.width() * bb.height());
                    }
            }
            raster::allow_quad_path(true);
            ASSERT_EQ(results[0], results[1]) << "variant " << variant;
            ASSERT_EQ(results[0], results[2]) << "variant " << variant;
        }
    }
}

// The two halves of a scaled sprite's row drawn in one pass give the same bytes as the halves
// drawn one by one and as the general loop: scales whose steps do not come out even (so the
// second half starts a little off the first half's steps), shrinking and growing, mirrored
// ones, sub-pixel positions, either diagonal and clipping.
TEST_P(Raster, ScaledSpriteRowsMatchHalvesAndGeneralPath)
{
    if (!GetParam())
        GTEST_SKIP() << "compares all paths in one run";
    const std::vector<uint32_t> texels = random_texels(16 * 16, 4242, 3);
    struct Quad {
        float x0, y0, x1, y1, u0, u1;
    };
    const Quad quads[] = {
        { 2.5f, 1.5f, 23.5f, 22.5f, 0, 1 }, // 16 texels over 21 pixels
        { 3.2f, 2.9f, 16.9f, 16.1f, 0, 1 }, // about 0.86, sub-pixel corners
        { 1.5f, 1.5f, 38.5f, 30.5f, 0.1f, 0.93f }, // grown, inner part
        { 5.5f, 4.5f, 12.5f, 11.5f, 0, 1 }, // shrunk to 7 pixels
        { 2.5f, 1.5f, 23.5f, 22.5f, 1, 0 }, // mirrored
        { 4.7f, 3.3f, 17.1f, 19.9f, 0.95f, 0.02f }, // mirrored inner part, sub-pixel
        { -6.5f, 2.5f, 14.5f, 23.5f, 0, 1 }, // clipped on the left
        { 25.5f, 10.5f, 46.5f, 31.5f, 1, 0 }, // mirrored, clipped right and bottom
    };
    for (int variant = 0; variant < 8; ++variant) {
        std::vector<uint32_t> results[3]; // general, halves one by one, rows in one pass
        for (int path = 0; path < 3; ++path) {
            open(40, 32, variant & 4 ? Format::X8R8G8B8 : Format::A8R8G8B8);
            dev().set_fast_paths(path > 0);
            raster::allow_pair_rows(path == 2);
            auto tex = make_texture(16, 16, texels);
            dev().set_texture(0, tex.get());
            sprite_states(variant & 1, (variant & 2) != 0, 0x30);
            for (const Quad& q : quads)
                for (bool other_diagonal : { false, true }) {
                    fill(0x80402010u);
                    const uint32_t colour = variant & 4 ? 0xC0FF8040u : 0xFFFFFFFFu;
                    const TVertex a { q.x0, q.y0, 0, 1, colour, q.u0, 0 }, b { q.x1, q.y0, 0, 1, colour, q.u1, 0 };
                    const TVertex c { q.x1, q.y1, 0, 1, colour, q.u1, 1 }, d { q.x0, q.y1, 0, 1, colour, q.u0, 1 };
                    if (other_diagonal) {
                        const TVertex v[6] = { b, c, d, d, a, b };
                        ASSERT_EQ(draw(PrimitiveType::TriangleList, 2, v, 6), res::ok);
                    } else {
                        const TVertex v[4] = { a, b, c, d };
                        ASSERT_EQ(draw(PrimitiveType::TriangleFan, 2, v, 4), res::ok);
                    }
                    const Surface& bb = *dev().back_buffer();
                    results[path].insert(results[path].end(), bb.pixels(), bb.pixels() + bb.width() * bb.height());
                }
        }
        raster::allow_pair_rows(true);
        ASSERT_EQ(results[0], results[1]) << "variant " << variant;
        ASSERT_EQ(results[0], results[2]) << "variant " << variant;
    }
}

// Scaled, mirrored and turned sprites have their texels gathered before the vectorised loop;
// that gives the same bytes as the general loop for every addressing mode that reads only
// texels, both texture formats, blending, the alpha test and diffuse colours.
TEST_P(Raster, GatheredSpritesMatchGeneralPath)
{
    if (!GetParam())
        GTEST_SKIP() << "compares all paths in one run";
    const std::vector<uint32_t> texels = random_texels(16 * 8, 4242, 4);
    struct Corner {
        float x, y, u, v;
    };
    struct Sprite {
        Corner c[4];
    };
    auto turned = [](float cx, float cy, float half, float degrees, float u0, float v0, float u1, float v1) {
        const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        const float lx[4] = { -half, half, half, -half }, ly[4] = { -half, -half, half, half };
        const float u[4] = { u0, u1, u1, u0 }, v[4] = { v0, v0, v1, v1 };
        Sprite s {};
        for (int i = 0; i < 4; ++i)
            s.c[i] = { cx + lx[i] * cs - ly[i] * sn, cy + lx[i] * sn + ly[i] * cs, u[i], v[i] };
        return s;
    };
    const Sprite sprites[] = {
        { { { 2.5f, 1.5f, 0, 0 }, { 34.5f, 1.5f, 1, 0 }, { 34.5f, 17.5f, 1, 1 }, { 2.5f, 17.5f, 0, 1 } } }, // twice
        { { { 3.5f, 2.5f, 0, 0 }, { 27.5f, 2.5f, 1, 0 }, { 27.5f, 14.5f, 1, 1 }, { 3.5f, 14.5f, 0, 1 } } }, // 1.5 times
        { { { 1.5f, 1.5f, 0, 0 }, { 9.5f, 1.5f, 1, 0 }, { 9.5f, 5.5f, 1, 1 }, { 1.5f, 5.5f, 0, 1 } } }, // halved
        { { { 2.5f, 1.5f, 1, 0 }, { 18.5f, 1.5f, 0, 0 }, { 18.5f, 9.5f, 0, 1 }, { 2.5f, 9.5f, 1, 1 } } }, // mirrored
        { { { 1.5f, 2.5f, 15 / 16.0f, 0 }, { 14.5f, 2.5f, 2 / 16.0f, 0 }, { 14.5f, 8.5f, 2 / 16.0f, 1 },
            { 1.5f, 8.5f, 15 / 16.0f, 1 } } }, // mirrored, 13 texels of the middle
        { { { -6.5f, -3.5f, -0.5f, -1 }, { 40.5f, -3.5f, 1.5f, -1 }, { 40.5f, 30.5f, 1.5f, 2 },
            { -6.5f, 30.5f, -0.5f, 2 } } }, // reads past every edge, clipped
        { { { 5.3f, 4.7f, 0.1f, 0.2f }, { 29.9f, 4.7f, 0.9f, 0.2f }, { 29.9f, 21.1f, 0.9f, 0.8f },
            { 5.3f, 21.1f, 0.1f, 0.8f } } }, // sub-pixel placement and texel offsets
        turned(20, 16, 10, 30, 0, 0, 1, 1),
        turned(18, 15, 14, 135, 0, 0, 1, 1),
        turned(20, 16, 20, 200, -0.25f, -0.25f, 1.25f, 1.25f), // turned and reading past the edges
        turned(21, 17, 6, 90, 0, 0, 1, 1),
    };
    const uint32_t modes[] = { taddress_wrap, taddress_mirror, taddress_clamp, taddress_mirror_once };
    for (Format format : { Format::A8R8G8B8, Format::X8R8G8B8 }) {
        for (uint32_t mode : modes) {
            for (int variant = 0; variant < 8; ++variant) {
                std::vector<uint32_t> results[3]; // general, 4-pixel vectors, 8-pixel vectors
                for (int path = 0; path < 3; ++path) {
                    open(40, 32, Format::X8R8G8B8);
                    dev().set_fast_paths(path > 0);
                    raster::allow_wide_vectors(path == 2);
                    auto tex = make_texture(16, 8, texels, format);
                    dev().set_texture(0, tex.get());
                    dev().set_sampler_state(0, SamplerState::AddressU, mode);
                    dev().set_sampler_state(0, SamplerState::AddressV, mode);
                    sprite_states(variant & 1, (variant & 2) != 0, 0x30);
                    int n = 0;
                    for (const Sprite& q : sprites) {
                        fill(0x80402010u);
                        const uint32_t colour = variant & 4 ? 0xC0FF8040u + uint32_t(n++) * 0x01030507u : 0xFFFFFFFFu;
                        TVertex v[4];
                        for (int i = 0; i < 4; ++i)
                            v[i] = { q.c[i].x, q.c[i].y, 0, 1, colour, q.c[i].u, q.c[i].v };
                        ASSERT_EQ(draw(PrimitiveType::TriangleFan, 2, v, 4), res::ok);
                        const Surface& bb = *dev().back_buffer();
                        results[path].insert(results[path].end(), bb.pixels(), bb.pixels() + bb.width() * bb.height());
                    }
                }
                raster::allow_wide_vectors(true);
                ASSERT_EQ(results[0], results[1]) << "mode " << mode << " variant " << variant;
                ASSERT_EQ(results[0], results[2]) << "mode " << mode << " variant " << variant;
            }
        }
    }
}

// The colour-key test ("alpha > 0", or ">= 1") under blending has its own form in the 8-pixel
// loop: clear texels leave the target's pixel, alpha byte included, on an X8 target too. It
// gives the same bytes as the general loop and the 4-pixel one for sprites drawn 1:1 (one
// rectangle), at sub-pixel offsets (triangle by triangle) and scaled (gathered texels), with
// clear, opaque and partly clear texels side by side.
TEST_P(Raster, ColourKeyTestMatchesGeneralPath)
{
    if (!GetParam())
        GTEST_SKIP() << "compares all paths in one run";
    std::vector<uint32_t> texels(24 * 8);
    uint32_t seed = 2718;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (uint32_t& t : texels) {
        const uint32_t kind = next() % 4;
        t = (next() & 0xFFFFFF) | (kind == 0 ? 0u : kind == 1 ? 0xFF000000u : (next() & 0xFF) << 24);
    }
    struct Sprite {
        float x0, y0, x1, y1;
    };
    const Sprite sprites[] = {
        { 2.5f, 1.5f, 26.5f, 9.5f }, // 1:1
        { -5.5f, 3.5f, 18.5f, 11.5f }, // 1:1, clipped on the left
        { 3.3f, 4.7f, 27.3f, 12.7f }, // sub-pixel offset
        { 0.5f, 0.5f, 48.5f, 16.5f }, // twice
        { 1.5f, 2.5f, 37.5f, 14.5f }, // 1.5 times
    };
    for (Format target : { Format::A8R8G8B8, Format::X8R8G8B8 }) {
        for (int variant = 0; variant < 4; ++variant) {
            std::vector<uint32_t> results[3]; // general, 4-pixel vectors, 8-pixel vectors
            for (int path = 0; path < 3; ++path) {
                open(44, 24, target);
                dev().set_fast_paths(path > 0);
                raster::allow_wide_vectors(path == 2);
                auto tex = make_texture(24, 8, texels, variant & 2 ? Format::X8R8G8B8 : Format::A8R8G8B8);
                dev().set_texture(0, tex.get());
                alpha_blend(true);
                dev().set_render_state(RenderState::AlphaTestEnable, 1);
                dev().set_render_state(RenderState::AlphaFunc, variant & 1 ? cmp_greater_equal : cmp_greater);
                dev().set_render_state(RenderState::AlphaRef, variant & 1 ? 1 : 0);
                dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
                dev().set_texture_stage_state(0, TextureStageState::AlphaArg2, ta_diffuse);
                for (const uint32_t colour : { 0xFFFFFFFFu, 0xC0FF8040u })
                    for (const Sprite& q : sprites) {
                        // Written past fill(), which keeps X8 alpha at FF: a locked X8 target may
                        // hold any alpha byte, and the pixels nothing is drawn on must keep it.
                        auto* px = dev().back_buffer()->pixels();
                        std::fill(px, px + size_t(width()) * height(), 0x80402010u);
                        ASSERT_EQ(quad(q.x0, q.y0, q.x1, q.y1, colour), res::ok);
                        const Surface& bb = *dev().back_buffer();
                        results[path].insert(results[path].end(), bb.pixels(), bb.pixels() + bb.width() * bb.height());
                    }
            }
            raster::allow_wide_vectors(true);
            ASSERT_EQ(results[0], results[1]) << "variant " << variant;
            ASSERT_EQ(results[0], results[2]) << "variant " << variant;
        }
    }
}

// A blended sprite reads the texture as it is at the draw: after a write through a lock or
// straight into the level's pixels it gives the same bytes as a new texture holding the new
// texels.
TEST_P(Raster, BlendedSpriteSeesTextureChanges)
{
    std::vector<uint32_t> before(16 * 8), after(16 * 8);
    for (size_t i = 0; i < before.size(); ++i) {
        before[i] = (uint32_t(i * 37 % 256) << 24) | uint32_t(i * 0x030507u);
        after[i] = (uint32_t(255 - i * 11 % 256) << 24) | uint32_t(i * 0x070301u);
    }
    auto draw_with = [&](Texture& tex) {
        dev().set_texture(0, &tex);
        alpha_blend(true);
        dev().set_render_state(RenderState::AlphaTestEnable, 1);
        dev().set_render_state(RenderState::AlphaFunc, cmp_greater);
        dev().set_render_state(RenderState::AlphaRef, 0);
        fill(0xFF336699u);
        EXPECT_EQ(quad(1.5f, 2.5f, 17.5f, 10.5f, 0xFFFFFFFFu), res::ok);
        const Surface& bb = *dev().back_buffer();
        return std::vector<uint32_t>(bb.pixels(), bb.pixels() + bb.width() * bb.height());
    };
    auto fresh = make_texture(16, 8, after);
    const auto expected = draw_with(*fresh.get());

    auto locked = make_texture(16, 8, before);
    draw_with(*locked.get());
    LockedRect lr;
    ASSERT_EQ(locked->lock_rect(0, &lr, nullptr, 0), res::ok);
    std::memcpy(lr.bits, after.data(), after.size() * 4);
    locked->unlock_rect(0);
    EXPECT_EQ(draw_with(*locked.get()), expected);

    auto direct = make_texture(16, 8, before);
    draw_with(*direct.get());
    std::copy(after.begin(), after.end(), direct->level(0)->pixels());
    EXPECT_EQ(draw_with(*direct.get()), expected);

    // Two small locks between draws: only their rectangles change.
    std::vector<uint32_t> mixed = before;
    auto part = make_texture(16, 8, before);
    draw_with(*part.get());
    for (const Rect r : { Rect { 3, 1, 9, 4 }, Rect { 12, 5, 16, 8 } }) {
        ASSERT_EQ(part->lock_rect(0, &lr, &r, 0), res::ok);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const size_t i = size_t(y) * 16 + size_t(x);
                static_cast<uint32_t*>(lr.bits)[size_t(y - r.top) * (lr.pitch / 4) + size_t(x - r.left)] = after[i];
                mixed[i] = after[i];
            }
        part->unlock_rect(0);
    }
    auto fresh_mixed = make_texture(16, 8, mixed);
    EXPECT_EQ(draw_with(*part.get()), draw_with(*fresh_mixed.get()));
}

INSTANTIATE_TEST_SUITE_P(Paths, Raster, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& path) { return path.param ? "Fast" : "General"; });

// (x * y + 127) / 255 as computed by the vectorised loop's shift form, for every pair.
TEST(RasterRounding, ShiftFormMatchesDivision)
{
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t t = a * b + 127;
            ASSERT_EQ((t + 1 + (t >> 8)) >> 8, raster::mul255(a, b)) << a << " " << b;
        }
}

// One high multiply divides by 255: t * 0x8081 >> 23, for every 16-bit t.
TEST(RasterRounding, MultiplyFormMatchesDivision)
{
    for (uint32_t t = 0; t < 65536; ++t)
        ASSERT_EQ((t * 0x8081u) >> 23, t / 255) << t;
}

// The 8-pixel loop rounds and divides in one high multiply: (a * b + 128) * 257 >> 16.
TEST(RasterRounding, OffsetMultiplyFormMatchesDivision)
{
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t b = 0; b < 256; ++b)
            ASSERT_EQ(((a * b + 128) * 257) >> 16, raster::mul255(a, b)) << a << " " << b;
}
