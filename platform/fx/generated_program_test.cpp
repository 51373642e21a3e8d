/*
 * Checks GeneratedProgram::run without an effect: constants are written by hand and outputs
 * compared within kTolerance to values worked out by hand. Each test builds a program for one
 * Configuration through Config, starts from Input's neutral attributes and sets only what its case
 * needs. SetBone writes palette entries, and ColourWord packs bone indices the way the device
 * delivers them. The cases cover plain, morph and skinned input, material and lit colour,
 * specular, and sliding, sphere reflection and screen projection coordinates.
 */
#include "platform/fx/generated_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace plat::fx;
using plat::gfx::Float4;
using plat::gfx::ProgramInput;
using plat::gfx::ProgramOutput;

namespace {

constexpr float kTolerance = 1e-5f;

// Every attribute starts as (0, 0, 0, 1): unset colours are opaque black, unset weights give the
// last bone the whole share, and unset indices decode to bones 0, 0, 0 and 255.
ProgramInput Input()
{
    ProgramInput in;
    for (Float4* f : { &in.position[0], &in.position[1], &in.normal[0], &in.normal[1], &in.blend_weight,
             &in.blend_indices, &in.color[0], &in.color[1], &in.psize, &in.fog })
        *f = { 0, 0, 0, 1 };
    for (Float4& t : in.texcoord)
        t = { 0, 0, 0, 1 };
    return in;
}

void Identity(float (&m)[4][4])
{
    // Cleared first so that only the diagonal is set.
    std::memset(m, 0, sizeof m);
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
}

// A palette entry of 4 rows x 3 columns: identity rotation times a scale, then a move.
void SetBone(GeneratedProgram& p, uint32_t index, float scale, float tx, float ty, float tz)
{
    // index must be below the program's palette, since bones holds palette x 12 floats.
    float* b = &p.constants.bones[size_t(index) * 12];
    // Rows 0 to 2 scale and row 3 moves, as bone_mul4 reads them.
    const float rows[4][3] = { { scale, 0, 0 }, { 0, scale, 0 }, { 0, 0, scale }, { tx, ty, tz } };
    std::memcpy(b, rows, sizeof rows);
}

// The colour the device's declaration decodes from an ARGB word: bytes 2, 1, 0, 3 over 255.
Float4 ColourWord(uint32_t argb)
{
    // For example, 0x00000100 gives (0, 1/255, 0, 0): blue carries byte 0 and green byte 1, which
    // run reads as bones 0 and 1.
    return { float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
        float(argb >> 24) / 255.0f };
}

void ExpectNear(const Float4& expected, const Float4& got, const char* what)
{
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], got[i], kTolerance) << what << " component " << i;
}

Configuration Config(InputKind input, uint32_t influences, uint32_t palette, ColourKind colour, bool specular,
    CoordinateKind coordinates)
{
    Configuration c;
    c.input = input;
    c.influences = influences;
    c.palette = palette;
    c.colour = colour;
    c.specular = specular;
    c.coordinates = coordinates;
    return c;
}

} // namespace

TEST(GeneratedProgram, PlainInputWithMaterialColourAndSlidingCoordinates)
{
    GeneratedProgram p(Config(InputKind::Plain, 0, 0, ColourKind::Material, false, CoordinateKind::Slide));
    auto& k = p.constants;
    Identity(k.transform);
    k.transform[3][0] = 10; // move x by 10
    k.extrusion = 0.5f;
    const float diffuse[4] = { 0.5f, 1, 0.25f, 0.8f };
    std::memcpy(k.diffuse, diffuse, sizeof diffuse);
    k.slide_u = 0.25f;
    k.slide_v = -1;
    const float fogT[4] = { 0, 0, 1, 100 };
    std::memcpy(k.fog_transform, fogT, sizeof fogT);
    k.fog[0] = -0.01f;
    k.fog[1] = 2.0f;
    ProgramInput in = Input();
    in.position[0] = { 1, 2, 3, 1 };
    in.normal[0] = { 0, 2, 0, 1 };
    in.color[0] = { 1, 0.5f, 1, 0.5f };
    in.texcoord[0] = { 0.5f, 0.5f, 0, 1 };
    ProgramOutput out;
    p.run(in, out);
    // Pushed out along the normal by 0.5 x 2 (w untouched), then moved.
    ExpectNear({ 11, 3, 3, 1 }, out.position, "position");
    // Diffuse times vertex colour, part by part: 0.5 x 1, 1 x 0.5, 0.25 x 1 and 0.8 x 0.5.
    ExpectNear({ 0.5f, 0.5f, 0.25f, 0.4f }, out.color0, "colour");
    // Specular is off here, so the second colour is zero.
    ExpectNear({ 0, 0, 0, 0 }, out.color1, "specular");
    // 0.5 + 0.25 and 0.5 - 1; sliding coordinates copy the same pair to the second set.
    ExpectNear({ 0.75f, -0.5f, 0, 0 }, out.texcoord[0], "uv0");
    ExpectNear({ 0.75f, -0.5f, 0, 0 }, out.texcoord[1], "uv1");
    // Four-part fog: (1, 3, 3, 1) . (0, 0, 1, 100) = 103 -> 2 - 1.03, saturated.
    EXPECT_NEAR(0.97f, out.fog, kTolerance);
}

TEST(GeneratedProgram, MorphBlendsPositionAndNormalBeforeExtruding)
{
    GeneratedProgram p(Config(InputKind::Morph, 0, 0, ColourKind::Material, false, CoordinateKind::Slide));
    auto& k = p.constants;
    Identity(k.transform);
    // A quarter of the way to the target: normal (0, 0, 1) blends to (0.25, 0, 0.75), which is not
    // unit length but is used as it is.
    k.morph = 0.25f;
    k.extrusion = 2;
    ProgramInput in = Input();
    in.position[0] = { 0, 0, 0, 1 };
    in.position[1] = { 2, 4, 6, 1 };
    in.normal[0] = { 0, 0, 1, 1 };
    in.normal[1] = { 1, 0, 0, 1 };
    ProgramOutput out;
    p.run(in, out);
    // (0.5, 1, 1.5) + (0.25, 0, 0.75) x 2.
    ExpectNear({ 1, 1, 3, 1 }, out.position, "position");
}

TEST(GeneratedProgram, TwoBonesWithFourLights)
{
    // Bone 2 scales by 2, so reading it by mistake would change the result.
    GeneratedProgram p(Config(InputKind::Skinned, 2, 3, ColourKind::Lights, false, CoordinateKind::Slide));
    auto& k = p.constants;
    Identity(k.transform);
    SetBone(p, 0, 1, 0, 0, 0);
    SetBone(p, 1, 1, 10, 0, 0);
    SetBone(p, 2, 2, 0, 0, 0);
    const float ambient[4] = { 0.1f, 0.2f, 0.3f, 0.5f };
    std::memcpy(k.ambient, ambient, sizeof ambient);
    const float dir0[4] = { 0, 0, -1, 0 }, col0[4] = { 0.5f, 0.5f, 0.5f, 1 };
    const float dir1[4] = { 0, 0, 1, 0 }, col1[4] = { 1, 1, 1, 1 }; // lights the back: adds nothing
    std::memcpy(k.light_direction[0], dir0, sizeof dir0);
    std::memcpy(k.light_color[0], col0, sizeof col0);
    std::memcpy(k.light_direction[1], dir1, sizeof dir1);
    std::memcpy(k.light_color[1], col1, sizeof col1);
    const float diffuse[4] = { 1, 1, 0.5f, 0.5f };
    std::memcpy(k.diffuse, diffuse, sizeof diffuse);
    const float fogT[4] = { 0, 0, 1, 100 };
    std::memcpy(k.fog_transform, fogT, sizeof fogT);
    k.fog[0] = -0.1f;
    k.fog[1] = 1;

    ProgramInput in = Input();
    in.position[0] = { 1, 2, 3, 1 };
    in.normal[0] = { 0, 0, 1, 1 };
    // Bone 0 takes 0.25 and bone 1 takes 1 - 0.25; with two influences no other weight part is
    // read.
    in.blend_weight = { 0.25f, 0, 0, 1 };
    in.blend_indices = ColourWord(0x00000100); // bones 0 and 1
    in.color[0] = { 1, 0.5f, 1, 1 };
    ProgramOutput out;
    p.run(in, out);
    // (1, 2, 3) x 0.25 + (11, 2, 3) x 0.75.
    ExpectNear({ 8.5f, 2, 3, 1 }, out.position, "position");
    // Ambient + light 0 fully, alpha forced to 1, then material and vertex colour.
    ExpectNear({ 0.6f, 0.7f * 0.5f, 0.8f * 0.5f, 0.5f }, out.color0, "colour");
    // Three-part fog: the w of the fog vector is not read.
    EXPECT_NEAR(0.7f, out.fog, kTolerance);
}

TEST(GeneratedProgram, FourBonesTakeTheirIndicesFromTheColourBytes)
{
    // Four influences: three weights plus the remainder.
    GeneratedProgram p(Config(InputKind::Skinned, 4, 4, ColourKind::Material, false, CoordinateKind::Slide));
    Identity(p.constants.transform);
    for (uint32_t b = 0; b < 4; ++b)
        SetBone(p, b, 1, float(b), 0, 0);
    ProgramInput in = Input();
    in.position[0] = { 0, 0, 0, 1 };
    in.blend_weight = { 0.1f, 0.2f, 0.3f, 1 };
    in.blend_indices = ColourWord(0x00010203); // x = 3, y = 2, z = 1, w = 0
    ProgramOutput out;
    p.run(in, out);
    // 3 x 0.1 + 2 x 0.2 + 1 x 0.3 + 0 x (1 - 0.6).
    ExpectNear({ 1.0f, 0, 0, 1 }, out.position, "position");
    // An index past the palette reads a zero matrix: its share of the position is lost.
    in.blend_indices = ColourWord(0x00010209);
    p.run(in, out);
    ExpectNear({ 0.7f, 0, 0, 1 }, out.position, "past the palette");
}

TEST(GeneratedProgram, SpecularFromLightZeroAndTheCamera)
{
    GeneratedProgram p(Config(InputKind::Plain, 0, 0, ColourKind::Lights, true, CoordinateKind::Slide));
    auto& k = p.constants;
    Identity(k.transform);
    const float dir0[4] = { 0, -0.6f, -0.8f, 0 };
    std::memcpy(k.light_direction[0], dir0, sizeof dir0);
    // The camera's w takes part: the eye vector is normalised over four parts.
    const float camera[4] = { 0, 0, 5, 0 };
    // Position w is 1, so the four-part difference is (0, 0, 5, -1).
    std::memcpy(k.camera, camera, sizeof camera);
    ProgramInput in = Input();
    in.position[0] = { 0, 0, 0, 1 };
    in.normal[0] = { 0, 0, 1, 1 };
    ProgramOutput out;
    p.run(in, out);
    const float eyeZ = 5.0f / std::sqrt(26.0f); // (0, 0, 5, -1) normalised
    const float rZ = -eyeZ + 2.0f * eyeZ; // R = -eye + 2 (N . eye) N
    const float s = std::pow(0.8f * rZ, 5.0f); // L = (0, 0.6, 0.8)
    ExpectNear({ s, s, s, s }, out.color1, "specular");
}

TEST(GeneratedProgram, SphereReflectionAndScreenProjectionCoordinates)
{
    {
        GeneratedProgram p(
            Config(InputKind::Plain, 0, 0, ColourKind::Material, false, CoordinateKind::SphereReflection));
        auto& k = p.constants;
        Identity(k.transform);
        Identity(k.world_view);
        // Moves the vertex to (0, 0, 5, 1) in view space.
        k.world_view[3][2] = 5;
        k.slide_u = 0.5f;
        ProgramInput in = Input();
        in.position[0] = { 0, 0, 0, 1 };
        in.normal[0] = { 0.6f, 0, 0.8f, 1 };
        in.texcoord[0] = { 0.25f, 0.5f, 0, 1 };
        ProgramOutput out;
        p.run(in, out);
        // 0.25 + 0.5 and 0.5 + 0; the first set keeps sliding.
        ExpectNear({ 0.75f, 0.5f, 0, 0 }, out.texcoord[0], "uv0");
        // i = normalize(-(0, 0, 5, 1)).xyz, n = (0.6, 0, 0.8): reflect = i - 2 n (i . n).
        const float iz = -5.0f / std::sqrt(26.0f);
        const float d = iz * 0.8f;
        const float rx = -2.0f * 0.6f * d, ry = 0.0f;
        // Only x and y of the reflection reach the coordinates.
        ExpectNear({ rx * 0.5f + 0.5f, ry * 0.5f + 0.5f, 0, 0 }, out.texcoord[1], "uv1");
    }
    {
        GeneratedProgram p(
            Config(InputKind::Plain, 0, 0, ColourKind::Material, false, CoordinateKind::ScreenProjection));
        auto& k = p.constants;
        Identity(k.transform);
        // Projection w becomes 4, so x and y are divided by 4.
        k.transform[3][3] = 4;
        Identity(k.world_view);
        k.slide_u = 0.5f;
        // In this mode the slides scale the view normal rather than add to u and v.
        k.slide_v = 2;
        ProgramInput in = Input();
        in.position[0] = { 2, 1, 0, 1 };
        in.normal[0] = { 0.6f, 0, 0.8f, 1 };
        ProgramOutput out;
        p.run(in, out);
        // u = (2 / 4) x 0.5 + 0.5, v = (1 / 4) x -0.5 + 0.5, plus the view normal times the slide.
        ExpectNear({ 0.75f + 0.3f, 0.375f, 0, 0 }, out.texcoord[0], "uv0");
        ExpectNear({ 0, 0, 0, 0 }, out.texcoord[1], "uv1");
    }
}
