#pragma once
// Shared by the device's unit tests: a headless device on a small back buffer and quick ways to
// draw screen-space quads on it.
#include "platform/gfx/device.h"
#include "platform/gfx/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace plat::gfx::test {

// Pre-transformed vertex with colour and one texture set (FVF 0x144).
struct TVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
inline constexpr uint32_t kTVertexFvf = fvf_xyzrhw | fvf_diffuse | fvf_tex1;

class DeviceFixture : public ::testing::Test {
protected:
    void open(uint32_t w, uint32_t h, Format format = Format::X8R8G8B8, bool depth = false)
    {
        system_ = System::create();
        PresentParams pp;
        pp.back_buffer_width = w;
        pp.back_buffer_height = h;
        pp.back_buffer_format = format;
        pp.flags = present_flag_lockable_back_buffer;
        pp.enable_auto_depth_stencil = depth;
        pp.auto_depth_stencil_format = depth ? Format::D24X8 : Format::Unknown;
        params_ = pp;
        ASSERT_EQ(system_->create_device(0, DeviceType::Hal, nullptr, create_mixed_vertex_processing, &pp, &device_),
            res::ok);
        // As the engine sets it up: no culling, texture alpha times diffuse alpha.
        dev().set_render_state(RenderState::CullMode, cull_none);
        dev().set_render_state(RenderState::Lighting, 0);
        dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
    }
    void SetUp() override { open(16, 16); }

    Device& dev() { return *device_; }
    uint32_t width() const { return device_->back_buffer()->width(); }
    uint32_t height() const { return device_->back_buffer()->height(); }
    uint32_t pixel(int x, int y) const { return device_->back_buffer()->pixels()[size_t(y) * width() + x]; }
    // X8 targets always hold alpha FF.
    void fill(uint32_t c)
    {
        if (device_->back_buffer()->format() == Format::X8R8G8B8)
            c |= 0xFF000000u;
        auto* p = device_->back_buffer()->pixels();
        std::fill(p, p + size_t(width()) * height(), c);
    }

    // A texture holding the given texels (row after row) in the managed pool.
    Ref<Texture> make_texture(
        uint32_t w, uint32_t h, const std::vector<uint32_t>& texels, Format format = Format::A8R8G8B8)
    {
        Ref<Texture> t;
        EXPECT_EQ(dev().create_texture(w, h, 1, 0, format, Pool::Managed, t.put()), res::ok);
        LockedRect lr;
        EXPECT_EQ(t->lock_rect(0, &lr, nullptr, 0), res::ok);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.bits) + size_t(y) * lr.pitch, texels.data() + size_t(y) * w, w * 4);
        t->unlock_rect(0);
        return t;
    }

    // Draws an axis-aligned quad as a fan, corners given as drawn (no shift applied here).
    Result quad(
        float x0, float y0, float x1, float y1, uint32_t color, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
    {
        const TVertex v[4] = { { x0, y0, 0, 1, color, u0, v0 }, { x1, y0, 0, 1, color, u1, v0 },
            { x1, y1, 0, 1, color, u1, v1 }, { x0, y1, 0, 1, color, u0, v1 } };
        return draw(PrimitiveType::TriangleFan, 2, v, 4);
    }

    Result draw(PrimitiveType type, uint32_t primitives, const TVertex* v, size_t count)
    {
        dev().set_fvf(kTVertexFvf);
        return dev().draw_primitive_up(type, primitives, std::as_bytes(std::span(v, count)), uint32_t(sizeof(TVertex)));
    }

    void alpha_blend(bool on)
    {
        dev().set_render_state(RenderState::AlphaBlendEnable, on);
        dev().set_render_state(RenderState::SrcBlend, blend_src_alpha);
        dev().set_render_state(RenderState::DestBlend, blend_inv_src_alpha);
    }

    // A sprite's states in the path comparisons: blending by the texel's alpha or not, the test
    // "alpha > ref" or none, and the texel's alpha modulated by the diffuse colour's.
    void sprite_states(bool blend, bool alpha_test, uint32_t ref)
    {
        alpha_blend(blend);
        dev().set_render_state(RenderState::AlphaTestEnable, alpha_test);
        dev().set_render_state(RenderState::AlphaFunc, cmp_greater);
        dev().set_render_state(RenderState::AlphaRef, ref);
        dev().set_texture_stage_state(0, TextureStageState::AlphaOp, top_modulate);
        dev().set_texture_stage_state(0, TextureStageState::AlphaArg2, ta_diffuse);
    }

    // Texels of random colour and alpha from a fixed seed, one in `clear_one_in` made clear (as
    // colour-keyed texels arrive), so every path meets clear, partly clear and opaque ones.
    static std::vector<uint32_t> random_texels(size_t count, uint32_t seed, uint32_t clear_one_in)
    {
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        std::vector<uint32_t> texels(count);
        for (uint32_t& t : texels) {
            t = next() | (next() << 24);
            if (next() % clear_one_in == 0)
                t &= 0x00FFFFFF;
        }
        return texels;
    }

    std::unique_ptr<System> system_;
    std::unique_ptr<Device> device_;
    PresentParams params_;
};

} // namespace plat::gfx::test
