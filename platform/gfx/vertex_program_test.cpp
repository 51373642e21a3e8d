#include "platform/gfx/test_support.h"
#include "platform/gfx/vertex_declaration.h"

#include <gtest/gtest.h>

#include <cstring>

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
