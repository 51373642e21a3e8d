/*
 * Tests check the graphics system and its device from the outside: capability and display-mode
 * queries, device creation, default states, resource creation and locking, surface copies, clears,
 * depth testing, transform and clipping, bounds checks on draws, device loss and reset,
 * presenting, and reference counts. The System tests each create their own System. The
 * DeviceBehaviour tests use the device and helpers that DeviceFixture provides: dev(), pixel(),
 * draw(), quad(), fill(), open(), make_texture() and params_. The loss test fixes the order the
 * engine needs: present reports the loss, polling says when a reset may run, and every
 * default-pool hold is released before the reset.
 */
#include "platform/gfx/test_support.h"

using namespace plat::gfx;
using namespace plat::gfx::test;

TEST(System, AdapterAnswersWhatTheEngineAsks)
{
    auto sys = System::create();
    Caps caps;
    // The engine needs adapter 0 to report hardware rasterization and transform-and-light,
    // textures of at least 4096 on each side, and no anisotropic filtering.
    ASSERT_EQ(sys->get_device_caps(0, DeviceType::Hal, &caps), res::ok);
    EXPECT_GE(caps.max_texture_width, 4096u);
    EXPECT_GE(caps.max_texture_height, 4096u);
    EXPECT_TRUE(caps.dev_caps & devcaps_hw_rasterization);
    EXPECT_TRUE(caps.dev_caps & devcaps_hw_transform_and_light);
    EXPECT_FALSE(caps.texture_filter_caps & (pfiltercaps_min_anisotropic | pfiltercaps_mag_anisotropic));

    DisplayMode desktop;
    ASSERT_EQ(sys->get_adapter_display_mode(0, &desktop), res::ok);
    EXPECT_EQ(desktop.format, Format::X8R8G8B8);
    // Only X8R8G8B8 lists display modes; R5G6B5 reports none.
    const uint32_t modes = sys->get_adapter_mode_count(0, Format::X8R8G8B8);
    ASSERT_GT(modes, 0u);
    EXPECT_EQ(sys->get_adapter_mode_count(0, Format::R5G6B5), 0u);
    DisplayMode m;
    // Mode 0 is 640 wide, and an index equal to the count is one past the end, so it is refused.
    EXPECT_EQ(sys->enum_adapter_modes(0, Format::X8R8G8B8, 0, &m), res::ok);
    EXPECT_EQ(m.width, 640u);
    EXPECT_EQ(sys->enum_adapter_modes(0, Format::X8R8G8B8, modes, &m), res::invalid_call);

    struct Case {
        uint32_t usage;
        ResourceType type;
        Format format;
        Result expected;
    } cases[] = {
        { 0, ResourceType::Texture, Format::A8R8G8B8, res::ok },
        { 0, ResourceType::Texture, Format::X8R8G8B8, res::ok },
        { 0, ResourceType::Texture, Format::A4R4G4B4, res::not_available },
        { 0, ResourceType::Texture, Format(0x31545844) /* DXT1 */, res::not_available },
        { usage_render_target, ResourceType::Texture, Format::A8R8G8B8, res::ok },
        { usage_render_target, ResourceType::Texture, Format::X8R8G8B8, res::ok },
        { usage_depth_stencil, ResourceType::Surface, Format::D24X8, res::ok },
        { usage_depth_stencil, ResourceType::Surface, Format::D16, res::not_available },
        { usage_depth_stencil, ResourceType::Surface, Format::D24S8, res::not_available },
    };
    // Each case asks about a resource format on an X8R8G8B8 display; the format's number is
    // streamed so that a failing case can be told apart. Plain textures and render targets accept
    // only the two 32-bit colour formats, and depth surfaces accept only D24X8.
    for (const Case& c : cases)
        EXPECT_EQ(sys->check_device_format(0, DeviceType::Hal, Format::X8R8G8B8, c.usage, c.type, c.format), c.expected)
            << uint32_t(c.format);
}

TEST(System, CreationChecksThePresentationParameters)
{
    auto sys = System::create();
    std::unique_ptr<Device> d;
    PresentParams pp; // headless with no size
    // A default PresentParams has no size, so creation is refused.
    EXPECT_EQ(sys->create_device(0, DeviceType::Hal, nullptr, 0, &pp, &d), res::invalid_call);
    pp.back_buffer_width = 64;
    pp.back_buffer_height = 48;
    pp.back_buffer_format = Format::R5G6B5;
    // A size is not enough: an explicit R5G6B5 back buffer is still refused.
    EXPECT_EQ(sys->create_device(0, DeviceType::Hal, nullptr, 0, &pp, &d), res::invalid_call);
    pp.back_buffer_format = Format::Unknown; // the display's format
    ASSERT_EQ(sys->create_device(0, DeviceType::Hal, nullptr, 0, &pp, &d), res::ok);
    // create_device writes the chosen format back into the caller's parameters.
    EXPECT_EQ(pp.back_buffer_format, Format::X8R8G8B8);
    EXPECT_EQ(d->back_buffer()->width(), 64u);
    // Shifting right by 20 turns bytes into mebibytes, so the device must report at least 512.
    EXPECT_GE(d->get_available_texture_mem() >> 20, 512u);
}

class DeviceBehaviour : public DeviceFixture { };

TEST_F(DeviceBehaviour, StatesStartAtTheirDefaultsAndRejectUnknownNumbers)
{
    uint32_t v = 0;
    struct Case {
        RenderState state;
        uint32_t value;
    } cases[] = { { RenderState::ZEnable, 0 }, { RenderState::ZWriteEnable, 1 }, { RenderState::CullMode, cull_none },
        { RenderState::SrcBlend, blend_one }, { RenderState::DestBlend, blend_zero },
        { RenderState::AlphaFunc, cmp_always }, { RenderState::ZFunc, cmp_less_equal },
        { RenderState::TextureFactor, 0xFFFFFFFF }, { RenderState::ColorWriteEnable, 0xF },
        { RenderState::PointSize, 0x3F800000 }, { RenderState::BlendOpAlpha, blend_op_add } };
    // Each state is read back before anything is set, so every value checked is a default.
    for (const Case& c : cases) {
        ASSERT_EQ(dev().get_render_state(c.state, &v), res::ok);
        EXPECT_EQ(v, c.value) << uint32_t(c.state);
    }
    // Unknown state numbers are refused both when setting and when getting.
    EXPECT_EQ(dev().set_render_state(RenderState(10), 1), res::invalid_call);
    EXPECT_EQ(dev().get_render_state(RenderState(210), &v), res::invalid_call);
    EXPECT_EQ(dev().get_texture_stage_state(0, TextureStageState::ColorOp, &v), res::ok);
    EXPECT_EQ(v, top_modulate);
    EXPECT_EQ(dev().get_texture_stage_state(1, TextureStageState::AlphaOp, &v), res::ok);
    EXPECT_EQ(v, top_disable);
    // Stage 3's coordinate index defaults to 3, not 0.
    EXPECT_EQ(dev().get_texture_stage_state(3, TextureStageState::TexCoordIndex, &v), res::ok);
    EXPECT_EQ(v, 3u);
    EXPECT_EQ(dev().get_sampler_state(2, SamplerState::MagFilter, &v), res::ok);
    EXPECT_EQ(v, texf_point);
    EXPECT_EQ(dev().set_texture_stage_state(0, TextureStageState(12), 0), res::invalid_call);
    EXPECT_EQ(dev().set_sampler_state(0, SamplerState(14), 0), res::invalid_call);
    // A texture stage of 8 is refused.
    EXPECT_EQ(dev().set_texture(8, nullptr), res::invalid_call);
}

TEST_F(DeviceBehaviour, TexturesLockByRectangleAndUpdateTheirDirtyRegion)
{
    Ref<Texture> sys_tex, gpu_tex;
    ASSERT_EQ(dev().create_texture(8, 4, 1, 0, Format::A8R8G8B8, Pool::SystemMem, sys_tex.put()), res::ok);
    ASSERT_EQ(dev().create_texture(8, 4, 1, 0, Format::A8R8G8B8, Pool::Default, gpu_tex.put()), res::ok);
    EXPECT_EQ(dev().create_texture(4097, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, nullptr), res::invalid_call);
    Ref<Texture> mips;
    // A level count of 0 asks for the whole chain, halving each side down to 1x1.
    ASSERT_EQ(dev().create_texture(8, 4, 0, 0, Format::A8R8G8B8, Pool::Managed, mips.put()), res::ok);
    EXPECT_EQ(mips->get_level_count(), 4u); // 8x4, 4x2, 2x1, 1x1

    LockedRect lr;
    // Default-pool textures without the dynamic usage cannot be locked.
    EXPECT_EQ(gpu_tex->lock_rect(0, &lr, nullptr, 0), res::invalid_call);
    ASSERT_EQ(dev().update_texture(sys_tex.get(), gpu_tex.get()), res::ok); // new textures are all dirty
    // Right and bottom are exclusive, so the rectangle covers columns 2 to 4 and rows 1 to 2.
    Rect r { 2, 1, 5, 3 };
    ASSERT_EQ(sys_tex->lock_rect(0, &lr, &r, 0), res::ok);
    // The pitch is 8 texels of 4 bytes each, and bits points at texel (2,1), so rows step by 8
    // uint32 values.
    EXPECT_EQ(lr.pitch, 32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            static_cast<uint32_t*>(lr.bits)[y * 8 + x] = 0x11223344u;
    EXPECT_EQ(sys_tex->lock_rect(0, &lr, nullptr, 0), res::invalid_call); // already locked
    // Unlocking a rectangle lock adds that rectangle to the dirty region, which is all the next
    // update copies.
    sys_tex->unlock_rect(0);
    // Texels outside the dirty region are not copied again.
    sys_tex->level(0)->pixels()[0] = 0x55555555u;
    ASSERT_EQ(dev().update_texture(sys_tex.get(), gpu_tex.get()), res::ok);
    const uint32_t* g = gpu_tex->level(0)->pixels();
    // (2,1) and (4,2) are the first and last texels of the rectangle. Texel 0 keeps the zero from
    // the first, whole copy.
    EXPECT_EQ(g[1 * 8 + 2], 0x11223344u);
    EXPECT_EQ(g[2 * 8 + 4], 0x11223344u);
    EXPECT_EQ(g[0], 0u);
    // A null rectangle marks the whole level dirty, so the next update carries texel 0 across.
    sys_tex->add_dirty_rect(nullptr);
    ASSERT_EQ(dev().update_texture(sys_tex.get(), gpu_tex.get()), res::ok);
    EXPECT_EQ(g[0], 0x55555555u);
    // Copying from a default-pool texture into a system-memory texture is refused.
    EXPECT_EQ(dev().update_texture(gpu_tex.get(), sys_tex.get()), res::invalid_call);
}

TEST_F(DeviceBehaviour, SurfaceCopies)
{
    Ref<Surface> sys_s, plain, rt, small;
    ASSERT_EQ(dev().create_offscreen_plain_surface(4, 4, Format::X8R8G8B8, Pool::SystemMem, sys_s.put()), res::ok);
    ASSERT_EQ(dev().create_offscreen_plain_surface(4, 4, Format::X8R8G8B8, Pool::Default, plain.put()), res::ok);
    ASSERT_EQ(dev().create_render_target(4, 4, Format::X8R8G8B8, MultiSample::None, 0, true, rt.put()), res::ok);
    ASSERT_EQ(dev().create_offscreen_plain_surface(2, 2, Format::X8R8G8B8, Pool::Default, small.put()), res::ok);
    // Each pixel holds its own index in the low byte, so a copied value tells which source pixel
    // it came from.
    for (int i = 0; i < 16; ++i)
        sys_s->pixels()[i] = 0xFF000000u | uint32_t(i);
    Rect sr { 1, 1, 3, 3 };
    Point dp { 0, 2 };
    // Source columns and rows 1 to 2 land at column 0, row 2. Destination (0,2) gets source (1,1),
    // index 5, and (1,3) gets source (2,2), index 10.
    ASSERT_EQ(dev().update_surface(sys_s.get(), &sr, plain.get(), &dp), res::ok);
    EXPECT_EQ(plain->pixels()[2 * 4 + 0], 0xFF000005u);
    EXPECT_EQ(plain->pixels()[3 * 4 + 1], 0xFF00000Au);
    Point bad { 3, 3 };
    // From (3,3) the 2x2 block would reach column and row 4 of a 4x4 surface, so it is refused.
    EXPECT_EQ(dev().update_surface(sys_s.get(), &sr, plain.get(), &bad), res::invalid_call);

    // Point-sampled scaling: 4x4 down to 2x2 takes the pixel nearest each centre.
    ASSERT_EQ(dev().update_surface(sys_s.get(), nullptr, plain.get(), nullptr), res::ok);
    ASSERT_EQ(dev().stretch_rect(plain.get(), nullptr, small.get(), nullptr, texf_point), res::ok);
    // Destination pixel (x,y) takes source (2x+1, 2y+1). Pixel 0 gets index 5, and pixel 3, at
    // (1,1), gets index 15.
    EXPECT_EQ(small->pixels()[0], 0xFF000005u);
    EXPECT_EQ(small->pixels()[3], 0xFF00000Fu);

    ASSERT_EQ(dev().set_render_target(0, rt.get()), res::ok);
    dev().clear(0, nullptr, clear_target, 0xFF123456u, 1.0f, 0);
    // get_render_target_data copies a render target into system memory, and it accepts only a
    // render target as its source.
    ASSERT_EQ(dev().get_render_target_data(rt.get(), sys_s.get()), res::ok);
    EXPECT_EQ(sys_s->pixels()[5], 0xFF123456u);
    EXPECT_EQ(dev().get_render_target_data(plain.get(), sys_s.get()), res::invalid_call);
    // A plain surface cannot be bound as a render target, and render target 0 cannot be set to
    // null.
    EXPECT_EQ(dev().set_render_target(0, plain.get()), res::invalid_call);
    EXPECT_EQ(dev().set_render_target(0, nullptr), res::invalid_call);
}

TEST_F(DeviceBehaviour, ClearHonoursRectanglesViewportAndScissor)
{
    dev().clear(0, nullptr, clear_target, 0xFF000000u, 1.0f, 0);
    Viewport vp { 2, 2, 8, 8, 0, 1 };
    ASSERT_EQ(dev().set_viewport(&vp), res::ok);
    Rect rects[2] = { { 0, 0, 4, 4 }, { 8, 8, 20, 20 } };
    // The rectangles are clipped to the viewport, which covers 2..9 on each axis. The first leaves
    // 2..3, the second 8..9, and everything outside stays black.
    ASSERT_EQ(dev().clear(2, rects, clear_target, 0xFFFF0000u, 1.0f, 0), res::ok);
    EXPECT_EQ(pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(4, 4), 0xFF000000u);
    EXPECT_EQ(pixel(9, 9), 0xFFFF0000u);
    EXPECT_EQ(pixel(10, 10), 0xFF000000u);
    // With the scissor test on, the scissor covers only pixel (5,5), so a full clear turns only
    // that pixel green.
    Rect sc { 5, 5, 6, 6 };
    dev().set_scissor_rect(&sc);
    dev().set_render_state(RenderState::ScissorTestEnable, 1);
    dev().clear(0, nullptr, clear_target, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(pixel(6, 5), 0xFF000000u);
    // A viewport starting at 10 with size 8 runs past the back buffer, so it is refused.
    EXPECT_EQ(dev().set_viewport(&(vp = { 10, 10, 8, 8, 0, 1 })), res::invalid_call);

    // No depth surface: a depth clear fails and the colour part is not done either.
    EXPECT_EQ(dev().clear(0, nullptr, clear_target | clear_zbuffer, 0xFFFFFFFFu, 1.0f, 0), res::invalid_call);
    EXPECT_EQ(pixel(5, 5), 0xFF00FF00u);
    // A stencil-only clear is refused as well when there is no depth surface.
    EXPECT_EQ(dev().clear(0, nullptr, clear_stencil, 0, 1.0f, 0), res::invalid_call);
}

TEST_F(DeviceBehaviour, DepthTestKeepsTheNearerQuad)
{
    // The device is reopened at 8x8 with an automatic depth surface.
    open(8, 8, Format::X8R8G8B8, true);
    uint32_t z = 0;
    dev().get_render_state(RenderState::ZEnable, &z);
    EXPECT_EQ(z, 1u); // on by default with an automatic depth surface
    ASSERT_EQ(dev().clear(0, nullptr, clear_target | clear_zbuffer, 0xFF000000u, 1.0f, 0), res::ok);
    auto at_depth = [&](float d, uint32_t colour) {
        // Pre-transformed corners from -0.5 to 3.5 cover the pixel centres 0..3, so pixel (1,1) is
        // inside.
        const TVertex v[4] = { { -0.5f, -0.5f, d, 1, colour, 0, 0 }, { 3.5f, -0.5f, d, 1, colour, 0, 0 },
            { 3.5f, 3.5f, d, 1, colour, 0, 0 }, { -0.5f, 3.5f, d, 1, colour, 0, 0 } };
        draw(PrimitiveType::TriangleFan, 2, v, 4);
    };
    at_depth(0.3f, 0xFFFF0000u);
    at_depth(0.6f, 0xFF00FF00u); // behind: hidden
    EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
    // The default depth function is less-or-equal, so 0.2 passes against the stored 0.3.
    at_depth(0.2f, 0xFF0000FFu);
    EXPECT_EQ(pixel(1, 1), 0xFF0000FFu);
    dev().set_render_state(RenderState::ZWriteEnable, 0);
    at_depth(0.1f, 0xFFFFFFFFu);
    at_depth(0.15f, 0xFF00FF00u); // passes against 0.2: the 0.1 was not written
    EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);
    dev().set_render_state(RenderState::ZEnable, 0);
    // With the depth test off, even 0.9 draws over the stored 0.2.
    at_depth(0.9f, 0xFF808080u);
    EXPECT_EQ(pixel(1, 1), 0xFF808080u);
}

// Untransformed vertices go through world, view and projection, the viewport, and are cut at the
// near plane, so a triangle reaching behind the eye still draws its visible part.
TEST_F(DeviceBehaviour, TransformedVerticesAreProjectedAndClipped)
{
    open(16, 16);
    struct V3 {
        float x, y, z;
        uint32_t color;
    };
    // The vertex format's position and diffuse colour match V3's field order: three floats, then
    // the colour.
    dev().set_fvf(fvf_xyz | fvf_diffuse);
    // Identity matrices: clip space is the input; x, y in -1..1 cover the viewport.
    const V3 full[4] = { { -1, 1, 0.5f, 0xFFFF0000u }, { 1, 1, 0.5f, 0xFFFF0000u }, { 1, -1, 0.5f, 0xFFFF0000u },
        { -1, -1, 0.5f, 0xFFFF0000u } };
    dev().clear(0, nullptr, clear_target, 0, 1, 0);
    ASSERT_EQ(
        dev().draw_primitive_up(PrimitiveType::TriangleFan, 2, std::as_bytes(std::span(full)), sizeof(V3)), res::ok);
    // NDC -1 lands on pixel centre 0 and +1 on 16: columns and rows 0-15 are covered.
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(15, 15), 0xFFFF0000u);

    // A perspective projection (w = z): one vertex behind the eye (z < 0) is cut away.
    Matrix proj;
    // The matrix is applied to row vectors, so row 2 column 3 puts the input z into w.
    proj.m[2][3] = 1; // w = z
    proj.m[3][3] = 0;
    proj.m[2][2] = 1; // z' = z - 1, z'/w from 0 at z = 1 to 1 far away
    proj.m[3][2] = -1;
    dev().set_transform(TransformState::Projection, &proj);
    dev().clear(0, nullptr, clear_target, 0, 1, 0);
    // The two base corners at z=2 get w=2, which projects x=±2 to the viewport's edges. The apex
    // at z=-1 gets w=-1, behind the eye.
    const V3 tri[3] = { { -2, -2, 2, 0xFF00FF00u }, { 2, -2, 2, 0xFF00FF00u }, { 0, 2, -1, 0xFF00FF00u } };
    ASSERT_EQ(
        dev().draw_primitive_up(PrimitiveType::TriangleList, 1, std::as_bytes(std::span(tri)), sizeof(V3)), res::ok);
    // z'=0 at z=1, where the near plane is. Each edge to the apex crosses it a third of the way
    // from the base, so only a band along the bottom survives.
    EXPECT_EQ(pixel(8, 15), 0xFF00FF00u); // near the base, in front of the eye
    EXPECT_EQ(pixel(8, 0), 0xFF000000u); // the part behind the near plane is gone
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            lit += pixel(x, y) == 0xFF00FF00u;
    // Between a handful and the whole 16x16 target: something was drawn, but not the whole clipped
    // triangle.
    EXPECT_GT(lit, 10);
    EXPECT_LT(lit, 16 * 16);
}

TEST_F(DeviceBehaviour, BuffersAndIndexedDrawsStayInBounds)
{
    Ref<VertexBuffer> vb;
    Ref<IndexBuffer> ib;
    // The buffer holds exactly four vertices.
    ASSERT_EQ(dev().create_vertex_buffer(
                  sizeof(TVertex) * 4, usage_dynamic | usage_write_only, kTVertexFvf, Pool::Default, vb.put()),
        res::ok);
    // 12 bytes of 16-bit indices hold the six indices of two triangles. The same size is refused
    // as 32-bit indices.
    ASSERT_EQ(dev().create_index_buffer(12, 0, Format::Index16, Pool::Managed, ib.put()), res::ok);
    EXPECT_EQ(dev().create_index_buffer(12, 0, Format::Index32, Pool::Managed, nullptr), res::invalid_call);
    void* p = nullptr;
    // A lock reaching a fifth vertex is refused, while a size of 0 locks the whole buffer.
    EXPECT_EQ(vb->lock(0, sizeof(TVertex) * 5, &p, lock_discard), res::invalid_call);
    ASSERT_EQ(vb->lock(0, 0, &p, lock_discard), res::ok);
    const TVertex quad_v[4] = { { -0.5f, -0.5f, 0, 1, 0xFFFFFF00u, 0, 0 }, { 1.5f, -0.5f, 0, 1, 0xFFFFFF00u, 0, 0 },
        { 1.5f, 1.5f, 0, 1, 0xFFFFFF00u, 0, 0 }, { -0.5f, 1.5f, 0, 1, 0xFFFFFF00u, 0, 0 } };
    std::memcpy(p, quad_v, sizeof quad_v);
    vb->unlock();
    ASSERT_EQ(ib->lock(0, 0, &p, 0), res::ok);
    const uint16_t idx[6] = { 0, 1, 2, 0, 2, 3 };
    std::memcpy(p, idx, sizeof idx);
    ib->unlock();
    dev().set_fvf(kTVertexFvf);
    dev().set_stream_source(0, vb.get(), 0, sizeof(TVertex));
    dev().set_indices(ib.get());
    fill(0);
    ASSERT_EQ(dev().draw_indexed_primitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), res::ok);
    EXPECT_EQ(pixel(1, 1), 0xFFFFFF00u);
    // A base vertex of 1 moves index 3 onto a fifth vertex, and starting at index 1 reads a
    // seventh index. Both reach past the buffers.
    EXPECT_EQ(dev().draw_indexed_primitive(PrimitiveType::TriangleList, 1, 0, 4, 0, 2), res::invalid_call);
    EXPECT_EQ(dev().draw_indexed_primitive(PrimitiveType::TriangleList, 0, 0, 4, 1, 2), res::invalid_call);
    // A list triangle starting at vertex 2 needs vertices 2 to 4, one more than the buffer holds.
    // A two-triangle fan from vertex 0 needs only four.
    EXPECT_EQ(dev().draw_primitive(PrimitiveType::TriangleList, 2, 1), res::invalid_call);
    ASSERT_EQ(dev().draw_primitive(PrimitiveType::TriangleFan, 0, 2), res::ok);
    // Drawing from memory unbinds the stream.
    const std::array<std::byte, 8> few {};
    // Eight bytes cannot hold one triangle of TVertex, so the call is refused, yet the stream is
    // still unbound.
    EXPECT_EQ(dev().draw_primitive_up(PrimitiveType::TriangleList, 1, few, sizeof(TVertex)), res::invalid_call);
    VertexBuffer* bound = nullptr;
    uint32_t off = 0, stride = 0;
    dev().get_stream_source(0, &bound, &off, &stride);
    EXPECT_EQ(bound, nullptr);
}

// Loss and reset as the engine drives them: present reports the loss, polling says when a
// reset may run, and the reset waits until every default-pool resource has been released.
TEST_F(DeviceBehaviour, LossAndReset)
{
    Ref<VertexBuffer> dynamic_vb;
    ASSERT_EQ(dev().create_vertex_buffer(256, usage_dynamic, kTVertexFvf, Pool::Default, dynamic_vb.put()), res::ok);
    auto managed = make_texture(2, 1, { 0xFF112233u, 0xFF445566u });
    Ref<Surface> sysmem;
    ASSERT_EQ(dev().create_offscreen_plain_surface(2, 2, Format::A8R8G8B8, Pool::SystemMem, sysmem.put()), res::ok);
    sysmem->pixels()[0] = 0x12345678u;
    // This state and these bindings are changed so that the checks after the reset can show what a
    // reset clears.
    dev().set_render_state(RenderState::AlphaBlendEnable, 1);
    dev().set_texture(0, managed.get());
    dev().set_stream_source(0, dynamic_vb.get(), 0, sizeof(TVertex));

    EXPECT_EQ(dev().present(nullptr, nullptr, nullptr, nullptr), res::ok);
    dev().simulate_device_loss(2);
    // After the loss, present and the next polls report device_lost. A reset tried in that window
    // also reports device_lost, and a later poll moves on to device_not_reset.
    EXPECT_EQ(dev().present(nullptr, nullptr, nullptr, nullptr), res::device_lost);
    EXPECT_EQ(dev().test_cooperative_level(), res::device_lost);
    PresentParams pp = params_;
    EXPECT_EQ(dev().reset(&pp), res::device_lost);
    EXPECT_EQ(dev().test_cooperative_level(), res::device_lost);
    EXPECT_EQ(dev().test_cooperative_level(), res::device_not_reset);
    // Drawing while lost does nothing and succeeds.
    EXPECT_EQ(quad(0, 0, 4, 4, 0xFFFFFFFFu), res::ok);

    // Still holding a default-pool buffer: refused, and the device keeps waiting.
    EXPECT_EQ(dev().reset(&pp), res::invalid_call);
    EXPECT_EQ(dev().test_cooperative_level(), res::device_not_reset);
    Surface* bb = nullptr;
    // get_back_buffer hands out a reference, and that reference counts as a default-pool hold.
    dev().get_back_buffer(0, 0, back_buffer_type_mono, &bb);
    dynamic_vb.reset(); // still bound as the stream source, which does not count
    EXPECT_EQ(dev().reset(&pp), res::invalid_call); // the back-buffer reference does
    bb->release();
    pp.back_buffer_width = 24;
    // The reset runs only after the last hold is released, and it can change the back buffer's
    // size.
    ASSERT_EQ(dev().reset(&pp), res::ok);
    EXPECT_EQ(dev().test_cooperative_level(), res::ok);
    EXPECT_EQ(dev().back_buffer()->width(), 24u);

    uint32_t v = 0;
    dev().get_render_state(RenderState::AlphaBlendEnable, &v);
    // The reset puts render states back to their defaults and unbinds textures. Managed and
    // system-memory contents survive it.
    EXPECT_EQ(v, 0u);
    Texture* t = nullptr;
    dev().get_texture(0, &t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(managed->level(0)->pixels()[1], 0xFF445566u);
    EXPECT_EQ(sysmem->pixels()[0], 0x12345678u);
    EXPECT_EQ(dev().present(nullptr, nullptr, nullptr, nullptr), res::ok);
    // The presented frame is the new back buffer, 24 wide and 16 tall.
    EXPECT_EQ(dev().presented_frame().size(), 24u * 16u);
}

TEST_F(DeviceBehaviour, APresentedFrameIsTheBackBufferMadeOpaque)
{
    ASSERT_EQ(dev().back_buffer()->format(), Format::X8R8G8B8);
    uint32_t* pixels = dev().back_buffer()->pixels();
    const size_t count = size_t(dev().back_buffer()->width()) * dev().back_buffer()->height();
    // Whatever the top byte of an X8 pixel holds, the frame shown is opaque with the same colour.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = uint32_t(i * 0x01020305u);
    // Headless, a frame is copied only for a caller that asked to keep them.
    const std::vector<uint32_t> before = dev().presented_frame();
    ASSERT_EQ(dev().present(nullptr, nullptr, nullptr, nullptr), res::ok);
    // Without keeping frames turned on, presenting leaves the stored frame as it was.
    EXPECT_EQ(dev().presented_frame(), before);
    dev().keep_presented_frames(true);
    ASSERT_EQ(dev().present(nullptr, nullptr, nullptr, nullptr), res::ok);
    const std::vector<uint32_t>& shown = dev().presented_frame();
    ASSERT_EQ(shown.size(), count);
    // Each shown pixel is the back-buffer pixel with its top byte forced to 0xFF.
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(shown[i], pixels[i] | 0xFF000000u) << i;
}

TEST_F(DeviceBehaviour, ReferenceCountsFollowTheProgramsHolds)
{
    Texture* t = nullptr;
    ASSERT_EQ(dev().create_texture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), res::ok);
    // A newly created texture starts with one reference, held by the caller.
    EXPECT_EQ(t->ref_count(), 1u);
    Surface* level = nullptr;
    t->get_surface_level(0, &level);
    EXPECT_EQ(t->ref_count(), 2u); // levels share their texture's count
    // Releasing the level returns the count it shares with the texture, which drops back to 1.
    EXPECT_EQ(level->release(), 1u);
    dev().set_texture(0, t);
    EXPECT_EQ(t->release(), 0u); // the stage binding keeps it alive for drawing
    Texture* again = nullptr;
    dev().get_texture(0, &again);
    EXPECT_EQ(again, t);
    // get_texture added a reference, and releasing it drops the count to 0 again while the stage
    // binding keeps the texture alive.
    EXPECT_EQ(again->release(), 0u);
    dev().set_texture(0, nullptr); // now it goes
}
