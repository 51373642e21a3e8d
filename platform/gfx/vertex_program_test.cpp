#include "platform/gfx/test_support.h"
#include "platform/gfx/vertex_declaration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace plat::gfx;
using plat::gfx::test::DeviceFixture;

namespace {

// Position through unchanged as clip space, COLOR0 as the colour, TEXCOORD0 to set 0.
class PassThrough : public VertexProgram {
public:
    void run(const ProgramInput& in, ProgramOutput& out) const override
    {
        out.position = in.position[0];
        out.color0 = in.color[0];
        out.texcoord[0] = in.texcoord[0];
        ++runs;
    }
    mutable int runs = 0;
};

struct PosColor {
    float x, y, z;
    uint32_t color;
};

constexpr VertexElement kPosColor[] = {
    { 0, 0, decl_type::float3, 0, decl_usage::position, 0 },
    { 0, 12, decl_type::d3dcolor, 0, decl_usage::color, 0 },
    decl_end,
};

class VertexProgramDraw : public DeviceFixture {
protected:
    Ref<VertexDeclaration> declaration(const VertexElement* elements)
    {
        Ref<VertexDeclaration> d;
        EXPECT_EQ(res::ok, dev().create_vertex_declaration(elements, d.put()));
        return d;
    }
    // The left half of the screen in clip space, as a fan.
    Result left_half(uint32_t color, uint32_t stride = sizeof(PosColor))
    {
        std::vector<std::byte> bytes(3 * stride + sizeof(PosColor));
        const PosColor v[4]
            = { { -1, 1, 0.5f, color }, { 0, 1, 0.5f, color }, { 0, -1, 0.5f, color }, { -1, -1, 0.5f, color } };
        for (int i = 0; i < 4; ++i)
            std::memcpy(bytes.data() + size_t(i) * stride, &v[i], sizeof(PosColor));
        return dev().draw_primitive_up(PrimitiveType::TriangleFan, 2, std::span(bytes).first(4 * stride), stride);
    }
};

} // namespace

TEST(VertexDeclaration, RefusesWhatTheDeviceCannotRead)
{
    struct Case {
        const char* what;
        VertexElement element;
        bool ok;
    };
    const Case cases[] = {
        { "float3 position", { 0, 0, decl_type::float3, 0, decl_usage::position, 0 }, true },
        { "ushort4n", { 0, 0, decl_type::ushort4n, 0, decl_usage::texcoord, 7 }, true },
        { "second stream", { 1, 0, decl_type::float3, 0, decl_usage::position, 0 }, false },
        { "packed 10-bit type", { 0, 0, decl_type::dec3n, 0, decl_usage::normal, 0 }, true },
        { "half floats", { 0, 0, decl_type::float16_4, 0, decl_usage::texcoord, 0 }, true },
        { "the unused marker type", { 0, 0, decl_type::unused, 0, decl_usage::texcoord, 0 }, false },
        { "type past the table", { 0, 0, 40, 0, decl_usage::position, 0 }, false },
        { "tessellation method", { 0, 0, decl_type::float3, 1, decl_usage::position, 0 }, false },
        { "usage past the table", { 0, 0, decl_type::float3, 0, 14, 0 }, false },
        { "usage index 16", { 0, 0, decl_type::float2, 0, decl_usage::texcoord, 16 }, false },
    };
    for (const Case& c : cases) {
        const VertexElement list[] = { c.element, decl_end };
        DeclarationLayout layout;
        EXPECT_EQ(c.ok, succeeded(DeclarationLayout::parse(list, layout))) << c.what;
    }
    const VertexElement twice[] = { kPosColor[0], kPosColor[0], decl_end };
    DeclarationLayout layout;
    EXPECT_EQ(res::invalid_call, DeclarationLayout::parse(twice, layout));
    EXPECT_EQ(res::invalid_call, DeclarationLayout::parse(nullptr, layout));
    ASSERT_EQ(res::ok, DeclarationLayout::parse(kPosColor, layout));
    EXPECT_EQ(16u, layout.min_stride());
}

TEST(VertexDeclaration, DecodesEachTypeWithTheDefaultsForMissingComponents)
{
    struct Case {
        uint8_t type;
        std::vector<uint8_t> bytes;
        Float4 expected;
    };
    auto f32 = [](std::initializer_list<float> values) {
        std::vector<uint8_t> b(values.size() * 4);
        std::memcpy(b.data(), values.begin(), b.size());
        return b;
    };
    const Case cases[] = {
        { decl_type::float1, f32({ 2.5f }), { 2.5f, 0, 0, 1 } },
        { decl_type::float2, f32({ 1, 2 }), { 1, 2, 0, 1 } },
        { decl_type::float3, f32({ 1, 2, 3 }), { 1, 2, 3, 1 } },
        { decl_type::float4, f32({ 1, 2, 3, 4 }), { 1, 2, 3, 4 } },
        // Bytes b, g, r, a of an ARGB word come back as r, g, b, a.
        { decl_type::d3dcolor, { 0, 51, 255, 102 }, { 1.0f, 0.2f, 0.0f, 0.4f } },
        { decl_type::ubyte4, { 1, 2, 3, 255 }, { 1, 2, 3, 255 } },
        { decl_type::ubyte4n, { 0, 255, 51, 0 }, { 0, 1, 0.2f, 0 } },
        { decl_type::short2, { 0xFF, 0xFF, 7, 0 }, { -1, 7, 0, 1 } },
        { decl_type::short4n, { 0x00, 0x80, 0xFF, 0x7F, 0, 0, 0x01, 0x80 }, { -1, 1, 0, -1 } },
        { decl_type::ushort2n, { 0xFF, 0xFF, 0, 0 }, { 1, 0, 0, 1 } },
        // 10-bit fields x 1, y 2, z 1023.
        { decl_type::udec3, { 0x01, 0x08, 0xF0, 0x3F }, { 1, 2, 1023, 1 } },
        // x 511, y -511, z -512 (also -1).
        { decl_type::dec3n, { 0xFF, 0x05, 0x08, 0x20 }, { 1, -1, -1, 1 } },
        // 1.0, -2.0, 0.5 and a subnormal 2^-24 in half precision.
        { decl_type::float16_4, { 0x00, 0x3C, 0x00, 0xC0, 0x00, 0x38, 0x01, 0x00 }, { 1, -2, 0.5f, 5.9604645e-8f } },
        { decl_type::float16_2, { 0x00, 0x3C, 0x00, 0xC0 }, { 1, -2, 0, 1 } },
    };
    for (const Case& c : cases) {
        const VertexElement list[] = { { 0, 4, c.type, 0, decl_usage::texcoord, 1 }, decl_end };
        DeclarationLayout layout;
        ASSERT_EQ(res::ok, DeclarationLayout::parse(list, layout)) << int(c.type);
        std::vector<std::byte> vertex(4 + c.bytes.size());
        std::memcpy(vertex.data() + 4, c.bytes.data(), c.bytes.size());
        ProgramInput in;
        layout.decode(vertex.data(), in);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(c.expected[size_t(k)], in.texcoord[1][size_t(k)], 1e-6f) << int(c.type) << " component " << k;
        // Whatever the declaration leaves out reads as (0, 0, 0, 1).
        EXPECT_EQ((Float4 { 0, 0, 0, 1 }), in.position[0]);
    }
}

TEST_F(VertexProgramDraw, FormatAndDeclarationReplaceEachOther)
{
    Ref<VertexDeclaration> d = declaration(kPosColor);
    dev().set_fvf(fvf_xyz);
    dev().set_vertex_declaration(d.get());
    uint32_t fvf = 1;
    dev().get_fvf(&fvf);
    EXPECT_EQ(0u, fvf);
    dev().set_fvf(fvf_xyz | fvf_diffuse);
    Ref<VertexDeclaration> bound;
    dev().get_vertex_declaration(bound.put());
    EXPECT_FALSE(bound);

    // A reset drops the declaration and the program with every other binding.
    dev().set_vertex_declaration(d.get());
    dev().set_vertex_program(std::make_shared<PassThrough>());
    ASSERT_EQ(res::ok, dev().reset(&params_));
    dev().get_vertex_declaration(bound.put());
    EXPECT_FALSE(bound);
    EXPECT_EQ(nullptr, dev().get_vertex_program());
}

TEST_F(VertexProgramDraw, ProgramDrawsThroughTheDeclarationAndTheClipper)
{
    fill(0);
    Ref<VertexDeclaration> d = declaration(kPosColor);
    auto program = std::make_shared<PassThrough>();
    dev().set_vertex_declaration(d.get());
    dev().set_vertex_program(program);
    ASSERT_EQ(res::ok, left_half(0xFF336699));
    EXPECT_EQ(4, program->runs); // each vertex of the range once
    EXPECT_EQ(0xFF336699u, pixel(2, 8));
    EXPECT_EQ(0xFF336699u, pixel(7, 15));
    EXPECT_EQ(0xFF000000u, pixel(8, 8));
    EXPECT_EQ(0xFF000000u, pixel(14, 2));
    // What the program puts behind the near plane is cut away: z runs from 0.5 on the left edge
    // to -0.5 on the right and crosses 0 at x = 0, pixel column 8.
    fill(0);
    const PosColor cut[4] = { { -1, 1, 0.5f, 0xFFFF0000 }, { 1, 1, -0.5f, 0xFFFF0000 }, { 1, -1, -0.5f, 0xFFFF0000 },
        { -1, -1, 0.5f, 0xFFFF0000 } };
    ASSERT_EQ(res::ok, dev().draw_primitive_up(PrimitiveType::TriangleFan, 2, std::as_bytes(std::span(cut)), 16));
    EXPECT_EQ(0xFFFF0000u, pixel(4, 8));
    EXPECT_EQ(0xFFFF0000u, pixel(7, 8));
    EXPECT_EQ(0xFF000000u, pixel(9, 8));
    // A wider stride than the elements need is fine.
    fill(0);
    ASSERT_EQ(res::ok, left_half(0xFF00FF00, 24));
    EXPECT_EQ(0xFF00FF00u, pixel(3, 3));
}

TEST_F(VertexProgramDraw, DrawsTheProgramCannotFeedAreRefused)
{
    Ref<VertexDeclaration> d = declaration(kPosColor);
    auto program = std::make_shared<PassThrough>();
    // A program with a vertex format alone has no declaration to read its inputs.
    dev().set_fvf(fvf_xyz | fvf_diffuse);
    dev().set_vertex_program(program);
    EXPECT_EQ(res::invalid_call, left_half(0xFFFFFFFF));
    // Elements that run past the stride.
    dev().set_vertex_declaration(d.get());
    EXPECT_EQ(res::invalid_call, left_half(0xFFFFFFFF, 12));
    // A declaration without a program: the fixed stage reads formats only.
    dev().set_vertex_program(nullptr);
    dev().set_vertex_declaration(d.get());
    EXPECT_EQ(res::invalid_call, left_half(0xFFFFFFFF));
    EXPECT_EQ(0, program->runs);
    // Pixel programs do not exist here.
    int any = 0;
    EXPECT_EQ(res::invalid_call, dev().set_pixel_shader(&any));
    EXPECT_EQ(res::ok, dev().set_pixel_shader(nullptr));
}

namespace {

// Every vertex gets the same two colours and fog factor; the position passes through.
class FixedOutputs : public VertexProgram {
public:
    FixedOutputs(Float4 color0, Float4 color1, std::optional<float> fog)
        : color0_(color0)
        , color1_(color1)
        , fog_(fog)
    {
    }
    void run(const ProgramInput& in, ProgramOutput& out) const override
    {
        out.position = in.position[0];
        out.color0 = color0_;
        out.color1 = color1_;
        if (fog_)
            out.fog = *fog_;
    }

private:
    Float4 color0_, color1_;
    std::optional<float> fog_;
};

constexpr float byte(uint32_t b) { return float(b) / 255.0f; }

} // namespace

// What a program writes besides its diffuse colour reaches the pixels as the fixed pipeline
// would have it: the specular colour added after the stages while specular is on (and readable
// by a stage at any time), and the fog factor drawing the colour towards the fog colour while
// vertex fog is on.
TEST_F(VertexProgramDraw, SpecularColourAndFogReachThePixels)
{
    struct Case {
        const char* what;
        bool specular, fog;
        uint32_t table_mode;
        bool stage_reads_specular;
        std::optional<float> fog_factor;
        uint32_t expected;
    };
    // Diffuse 33 66 99 (r g b), specular 66 CC 33, fog colour 00 00 FF at a quarter of the colour.
    const Case cases[] = {
        { "neither", false, false, fog_none, false, 0.25f, 0xFF336699 },
        { "specular added, saturating", true, false, fog_none, false, 0.25f, 0xFF99FFCC },
        { "a stage reads the specular colour", false, false, fog_none, true, 0.25f, 0xFF66CC33 },
        // The factor becomes 64 of 255: (0x33 * 64 + 127) / 255 = 0x0D, (0x99 * 64 + 0xFF * 191 + 127) / 255 = 0xE5.
        { "fogged", false, true, fog_none, false, 0.25f, 0xFF0D1AE5 },
        { "specular added, then fogged", true, true, fog_none, false, 0.25f, 0xFF2640F2 },
        { "a program writing no fog factor", false, true, fog_none, false, std::nullopt, 0xFF336699 },
        { "table fog is not drawn", false, true, fog_linear, false, 0.25f, 0xFF336699 },
    };
    Ref<VertexDeclaration> d = declaration(kPosColor);
    dev().set_vertex_declaration(d.get());
    dev().set_render_state(RenderState::FogColor, 0xFF0000FF);
    for (const Case& c : cases) {
        fill(0);
        dev().set_vertex_program(std::make_shared<FixedOutputs>(Float4 { byte(0x33), byte(0x66), byte(0x99), 1 },
            Float4 { byte(0x66), byte(0xCC), byte(0x33), 0 }, c.fog_factor));
        dev().set_render_state(RenderState::SpecularEnable, c.specular);
        dev().set_render_state(RenderState::FogEnable, c.fog);
        dev().set_render_state(RenderState::FogTableMode, c.table_mode);
        dev().set_texture_stage_state(0, TextureStageState::ColorOp, top_select_arg1);
        dev().set_texture_stage_state(
            0, TextureStageState::ColorArg1, c.stage_reads_specular ? ta_specular : ta_diffuse);
        ASSERT_EQ(res::ok, left_half(0xFFFFFFFF)) << c.what;
        EXPECT_EQ(c.expected, pixel(3, 5)) << c.what;
        EXPECT_EQ(c.expected, pixel(6, 12)) << c.what;
        EXPECT_EQ(0xFF000000u, pixel(12, 5)) << c.what;
    }
}

// The fixed stage takes the specular colour from a format that has one, its alpha being the fog
// factor; lines and points carry both as triangles do.
TEST_F(VertexProgramDraw, FormatsCarrySpecularAndFogToEveryPrimitive)
{
    struct SVertex {
        float x, y, z, rhw;
        uint32_t diffuse, specular;
    };
    dev().set_fvf(fvf_xyzrhw | fvf_diffuse | fvf_specular);
    dev().set_render_state(RenderState::SpecularEnable, 1);
    dev().set_render_state(RenderState::FogEnable, 1);
    dev().set_render_state(RenderState::FogColor, 0xFF000000);
    dev().set_texture_stage_state(0, TextureStageState::ColorOp, top_select_arg1);
    dev().set_texture_stage_state(0, TextureStageState::ColorArg1, ta_diffuse);
    // Diffuse 20 40 60 plus specular 20 20 20, half fogged towards black.
    const uint32_t diffuse = 0xFF204060, specular = 0x80202020, expected = 0xFF204060;
    auto draw = [&](PrimitiveType type, uint32_t primitives, std::initializer_list<std::pair<float, float>> at) {
        std::vector<SVertex> v;
        for (auto [x, y] : at)
            v.push_back({ x, y, 0, 1, diffuse, specular });
        return dev().draw_primitive_up(type, primitives, std::as_bytes(std::span(v)), uint32_t(sizeof(SVertex)));
    };
    fill(0);
    ASSERT_EQ(res::ok, draw(PrimitiveType::TriangleFan, 2, { { 0, 0 }, { 8, 0 }, { 8, 8 }, { 0, 8 } }));
    // (0x40 * 0x80 + 127) / 255 = 0x20, (0x60 * 0x80 + 127) / 255 = 0x30, (0x80 * 0x80 + 127) / 255 = 0x40
    EXPECT_EQ(0xFF203040u, pixel(3, 3));
    ASSERT_EQ(res::ok, draw(PrimitiveType::LineList, 1, { { 10, 2 }, { 14, 2 } }));
    EXPECT_EQ(0xFF203040u, pixel(12, 2));
    ASSERT_EQ(res::ok, draw(PrimitiveType::PointList, 1, { { 12, 12 } }));
    EXPECT_EQ(0xFF203040u, pixel(12, 12));
    // Without fog and specular the format's colour stands alone.
    dev().set_render_state(RenderState::SpecularEnable, 0);
    dev().set_render_state(RenderState::FogEnable, 0);
    ASSERT_EQ(res::ok, draw(PrimitiveType::PointList, 1, { { 12, 12 } }));
    EXPECT_EQ(expected, pixel(12, 12));
}
