#include "platform/gfx/raster.h"
#include "platform/gfx/shade.h"
#include "platform/gfx/test_support.h"

using namespace plat::gfx;
using namespace plat::gfx::test;

namespace {

constexpr uint32_t kW = 24, kH = 12;

// Rows with clear margins of every shape: all clear, one texel at either end, wide margins with
// clear and half-clear texels inside or with none (copied whole), no margin at all. The margins
// keep colour bits, so a margin texel drawn by mistake would show.
std::vector<uint32_t> margined_texels()
{
    struct Cover {
        uint32_t first, end;
        bool opaque;
    };
    const Cover rows[kH]
        = { { 0, 0, false }, { 0, 1, true }, { 23, 24, true }, { 5, 19, false }, { 0, 24, false }, { 1, 23, true },
              { 9, 10, true }, { 0, 0, false }, { 2, 17, false }, { 7, 24, true }, { 0, 13, false }, { 0, 24, true } };
    std::vector<uint32_t> t(size_t(kW) * kH);
    uint32_t seed = 31337;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            uint32_t& texel = t[size_t(y) * kW + x];
            texel = next() & 0xFFFFFF;
            const bool edge = x == rows[y].first || x + 1 == rows[y].end;
            if (x < rows[y].first || x >= rows[y].end)
                continue; // alpha 0
            const uint32_t kind = edge || rows[y].opaque ? 1 : next() % 4;
            texel |= kind == 0 ? 0u : kind == 1 ? 0xFF000000u : (next() % 254 + 1) << 24;
        }
    return t;
}

} // namespace

// Where clear texels leave the target alone (the colour-key or another alpha test, or blending
// onto a target with an alpha channel) the vectorised loop skips each texture row's clear
// margins unread. That gives the same bytes as the general loop and the 4-pixel one for
// sprites drawn 1:1, mirrored, clipped, at sub-pixel offsets and scaled, and in the states where
// margins are drawn after all (no test and no blending, or blending onto an X8 target).
TEST_F(DeviceFixture, ClearMarginsMatchGeneralPath)
{
    const std::vector<uint32_t> texels = margined_texels();
    struct Sprite {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    const float tw = 1.0f / kW, th = 1.0f / kH;
    const Sprite sprites[] = {
        { 2.5f, 1.5f, 26.5f, 13.5f, 0, 0, 1, 1 }, // 1:1
        { -7.5f, 3.5f, 16.5f, 15.5f, 0, 0, 1, 1 }, // clipped on the left and below
        { 22.5f, -4.5f, 46.5f, 7.5f, 0, 0, 1, 1 }, // clipped on the right and above
        { 4.5f, 2.5f, 14.5f, 9.5f, 6 * tw, 2 * th, 16 * tw, 9 * th }, // an inner part starting in a margin
        { 2.5f, 1.5f, 26.5f, 13.5f, 1, 0, 0, 1 }, // mirrored
        { -9.5f, 5.5f, 14.5f, 17.5f, 1, 0, 0, 1 }, // mirrored, clipped on the left
        { 30.5f, 1.5f, 54.5f, 13.5f, 1, 1, 0, 0 }, // mirrored both ways, clipped on the right
        { 5.5f, 2.5f, 15.5f, 9.5f, 17 * tw, 1 * th, 7 * tw, 8 * th }, // a mirrored inner part
        { 3.3f, 4.7f, 27.3f, 16.7f, 0, 0, 1, 1 }, // sub-pixel offset: triangle by triangle
        { 0.5f, 0.5f, 48.5f, 24.5f, 0, 0, 1, 1 }, // twice: gathered texels
    };
    struct State {
        bool blend, test;
        uint32_t func, ref;
    };
    const State states[] = {
        { true, true, cmp_greater, 0 }, // colour-keyed sprites
        { true, true, cmp_greater_equal, 1 },
        { false, true, cmp_greater, 0 },
        { true, true, cmp_greater, 0x60 },
        { false, true, cmp_greater_equal, 0xFF },
        { true, false, cmp_always, 0 },
        { false, false, cmp_always, 0 },
    };
    for (Format target : { Format::A8R8G8B8, Format::X8R8G8B8 })
        for (const State& state : states) {
            std::vector<uint32_t> results[3]; // general, 4-pixel vectors, 8-pixel vectors
            for (int path = 0; path < 3; ++path) {
                open(48, 20, target);
                dev().set_fast_paths(path > 0);
                raster::allow_wide_vectors(path == 2);
                auto tex = make_texture(kW, kH, texels);
                dev().set_texture(0, tex.get());
                alpha_blend(state.blend);
                dev().set_render_state(RenderState::AlphaTestEnable, state.test);
                dev().set_render_state(RenderState::AlphaFunc, state.func);
                dev().set_render_state(RenderState::AlphaRef, state.ref);
                dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
                dev().set_texture_stage_state(0, TextureStageState::AlphaArg2, ta_diffuse);
                for (const uint32_t colour : { 0xFFFFFFFFu, 0xC0FF8040u })
                    for (const Sprite& q : sprites) {
                        // Under an alpha test any alpha byte on an X8 target too: the pixels the
                        // test leaves alone must keep it. (Blending alone makes X8 pixels
                        // opaque, and the device never leaves them otherwise.)
                        const uint32_t opaque = target == Format::X8R8G8B8 && !state.test ? 0xFF000000u : 0u;
                        auto* px = dev().back_buffer()->pixels();
                        for (size_t i = 0; i < size_t(width()) * height(); ++i)
                            px[i] = (0x80402010u + uint32_t(i) * 0x01000001u) | opaque;
                        ASSERT_EQ(quad(q.x0, q.y0, q.x1, q.y1, colour, q.u0, q.v0, q.u1, q.v1), res::ok);
                        const Surface& bb = *dev().back_buffer();
                        results[path].insert(results[path].end(), bb.pixels(), bb.pixels() + bb.width() * bb.height());
                    }
            }
            raster::allow_wide_vectors(true);
            ASSERT_EQ(results[0], results[1]) << "blend " << state.blend << " test " << state.test;
            ASSERT_EQ(results[0], results[2]) << "blend " << state.blend << " test " << state.test;
        }
}

// A texture's row covers follow what is written into it, through a lock or straight into the
// level's pixels, and a sprite drawn after the write shows the new texels in what were margins.
TEST_F(DeviceFixture, RowCoversFollowTextureWrites)
{
    std::vector<uint32_t> texels(8 * 4, 0x00123456u);
    texels[1 * 8 + 2] = 0xFF00FF00u;
    texels[1 * 8 + 5] = 0x80FF0000u;
    texels[3 * 8 + 7] = 0x01000000u;
    auto tex = make_texture(8, 4, texels);
    const Surface& level = *tex->level(0);
    auto covers = [&] {
        const RowCover* c = level.row_covers();
        std::vector<std::pair<int32_t, int32_t>> out;
        for (uint32_t y = 0; y < level.height(); ++y)
            out.emplace_back(c[y].first, c[y].end);
        return out;
    };
    using Covers = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(covers(), (Covers { { 0, 0 }, { 2, 6 }, { 0, 0 }, { 7, 8 } }));

    LockedRect lr;
    const Rect r { 0, 2, 2, 3 };
    ASSERT_EQ(tex->lock_rect(0, &lr, &r, 0), res::ok);
    static_cast<uint32_t*>(lr.bits)[0] = 0xFF0000FFu;
    ASSERT_EQ(tex->unlock_rect(0), res::ok);
    tex->level(0)->pixels()[1 * 8 + 7] = 0xFFFFFFFFu;
    tex->level(0)->pixels()[3 * 8 + 7] = 0x00FFFFFFu;
    EXPECT_EQ(covers(), (Covers { { 0, 0 }, { 2, 8 }, { 0, 1 }, { 0, 0 } }));

    // Drawn colour-keyed, the texel written into the old margin shows.
    dev().set_texture(0, tex.get());
    alpha_blend(true);
    dev().set_render_state(RenderState::AlphaTestEnable, 1);
    dev().set_render_state(RenderState::AlphaFunc, cmp_greater);
    dev().set_render_state(RenderState::AlphaRef, 0);
    fill(0xFF000000u);
    ASSERT_EQ(quad(-0.5f, -0.5f, 7.5f, 3.5f, 0xFFFFFFFFu), res::ok);
    EXPECT_EQ(pixel(7, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(0, 2), 0xFF0000FFu);
    EXPECT_EQ(pixel(7, 3), 0xFF000000u);
}
