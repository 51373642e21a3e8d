// The generated vertex programs: how fast one runs per vertex, alone and inside a device draw
// of a lit, skinned grid that covers a 640x480 target.
#include "platform/fx/generated_program.h"
#include "platform/gfx/device.h"
#include "platform/gfx/system.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace plat;

// Turns on skinning with four influences over a 32-bone palette, lit colour with specular and
// sphere-reflection coordinates, so one program runs all of these stages at once.
fx::Configuration Heaviest()
{
    fx::Configuration c;
    c.input = fx::InputKind::Skinned;
    c.influences = 4;
    c.palette = 32;
    c.colour = fx::ColourKind::Lights;
    c.specular = true;
    c.coordinates = fx::CoordinateKind::SphereReflection;
    return c;
}

std::shared_ptr<fx::GeneratedProgram> MakeProgram()
{
    auto p = std::make_shared<fx::GeneratedProgram>(Heaviest());
    // Unit diagonals make transform and world_view identity matrices.
    for (int i = 0; i < 4; ++i) {
        p->constants.transform[i][i] = 1;
        p->constants.world_view[i][i] = 1;
    }
    // There are 32 bones to match the palette size, each 12 floats apart.
    for (uint32_t b = 0; b < 32; ++b) {
        float* m = &p->constants.bones[b * 12];
        m[0] = m[4] = m[8] = 1;
    }
    for (float& v : p->constants.diffuse)
        v = 1;
    // One light along +z with a red colour, and the camera 5 units back on z, so lighting,
    // specular and reflection all get non-zero inputs.
    p->constants.light_direction[0][2] = 1;
    p->constants.light_color[0][0] = 1;
    p->constants.camera[2] = -5;
    return p;
}

// Times one call on a fixed vertex; items are vertices, so the rate reads as vertices per second.
void ProgramRun(benchmark::State& state)
{
    const auto program = MakeProgram();
    gfx::ProgramInput in {};
    in.position[0] = { 0.1f, 0.2f, 0.5f, 1 };
    in.normal[0] = { 0, 0, -1, 1 };
    in.blend_weight = { 0.25f, 0.25f, 0.25f, 1 };
    // Bone indices arrive scaled into 0..1, as a colour element delivers them; these are bones 3,
    // 2, 1 and 0.
    in.blend_indices = { 3 / 255.0f, 2 / 255.0f, 1 / 255.0f, 0 };
    in.color[0] = { 1, 1, 1, 1 };
    gfx::ProgramOutput out;
    for (auto _ : state) {
        program->run(in, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ProgramRun);

// Laid out to match the declaration's offsets: position at 0, normal 12, weights 24, indices 36,
// colour 40 and uv 44, for 52 bytes a vertex.
struct GridVertex {
    float position[3], normal[3], weights[3];
    uint32_t indices, colour;
    float uv[2];
};

void ProgramDraw(benchmark::State& state)
{
    auto system = gfx::System::create();
    gfx::PresentParams pp;
    pp.back_buffer_width = 640;
    pp.back_buffer_height = 480;
    pp.back_buffer_format = gfx::Format::X8R8G8B8;
    std::unique_ptr<gfx::Device> device;
    system->create_device(0, gfx::DeviceType::Hal, nullptr, gfx::create_software_vertex_processing, &pp, &device);
    // Culling is off so every triangle of the grid is drawn whatever its winding.
    device->set_render_state(gfx::RenderState::CullMode, gfx::cull_none);
    const gfx::VertexElement elements[] = {
        { 0, 0, gfx::decl_type::float3, 0, gfx::decl_usage::position, 0 },
        { 0, 12, gfx::decl_type::float3, 0, gfx::decl_usage::normal, 0 },
        { 0, 24, gfx::decl_type::float3, 0, gfx::decl_usage::blend_weight, 0 },
        { 0, 36, gfx::decl_type::d3dcolor, 0, gfx::decl_usage::blend_indices, 0 },
        { 0, 40, gfx::decl_type::d3dcolor, 0, gfx::decl_usage::color, 0 },
        { 0, 44, gfx::decl_type::float2, 0, gfx::decl_usage::texcoord, 0 },
        gfx::decl_end,
    };
    gfx::Ref<gfx::VertexDeclaration> declaration;
    device->create_vertex_declaration(elements, declaration.put());
    // A 64 x 64 grid of quads over the whole target.
    constexpr int kCells = 64;
    std::vector<GridVertex> vertices;
    // 65 x 65 = 4,225 vertices from -1 to 1 in x and y.
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x)
            vertices.push_back({ { -1 + 2.0f * x / kCells, -1 + 2.0f * y / kCells, 0.5f }, { 0, 0, -1 },
                { 0.25f, 0.25f, 0.25f }, 0x00010203, 0xFFFFFFFF, { 0, 0 } });
    std::vector<uint16_t> indices;
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            // a is a cell's top-left vertex and b the one below it; the two triangles are (a, a+1,
            // b) and (a+1, b+1, b). For the first cell a = 0 and b = 65; the largest index, 4,224,
            // fits in 16 bits.
            const auto a = uint16_t(y * (kCells + 1) + x);
            const auto b = uint16_t(a + kCells + 1);
            for (uint16_t i : { a, uint16_t(a + 1), b, uint16_t(a + 1), uint16_t(b + 1), b })
                indices.push_back(i);
        }
    device->set_vertex_declaration(declaration.get());
    device->set_vertex_program(MakeProgram());
    for (auto _ : state) {
        // Each iteration draws all 8,192 triangles from client memory; items are vertices, 4,225 a
        // draw.
        device->draw_indexed_primitive_up(gfx::PrimitiveType::TriangleList, 0, uint32_t(vertices.size()),
            uint32_t(indices.size() / 3), indices, std::as_bytes(std::span(vertices)), sizeof(GridVertex));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(vertices.size()));
}
BENCHMARK(ProgramDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
