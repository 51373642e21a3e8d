/*
 * Evaluates one configuration's vertex shader on the CPU, one vertex per run call. run builds a
 * local position and normal from plain, morphed or skinned input and projects it with the
 * transform. It then derives fog, a diffuse colour, a specular colour and two texture coordinate
 * sets. The Configuration fixed at construction picks the branches, while constants supplies the
 * values; the owning effect overwrites them on each commit, and run only reads them. The helpers
 * reproduce the shading language's products in row-vector form.
 */
#include "platform/fx/generated_program.h"

#include <algorithm>
#include <cmath>

namespace plat::fx {

namespace {

    using V3 = std::array<float, 3>;
    using V4 = std::array<float, 4>;

    // Clamps to 0..1; a NaN fails v > 0 and becomes 0.
    float saturate(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

    float dot3(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
    // Takes a pointer so the constant arrays pass directly.
    float dot4(const V4& a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

    V3 xyz(const V4& v) { return { v[0], v[1], v[2] }; }
    V3 xyz(const float* v) { return { v[0], v[1], v[2] }; }

    // mul(v, m) with a 4-part row vector and a 4 x 4 matrix.
    V4 mul4(const V4& v, const float (&m)[4][4])
    {
        V4 r {};
        // Row 3 is weighted by v[3], so with w = 1 it moves the point: transform[3][0] = 10 adds
        // 10 to x.
        for (int c = 0; c < 4; ++c)
            r[size_t(c)] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c] + v[3] * m[3][c];
        return r;
    }

    // mul(v, m) with a 3-part vector and a 4 x 4 matrix: the leading three rows.
    V4 mul3(const V3& v, const float (&m)[4][4])
    {
        V4 r {};
        // Without row 3 there is no move, which suits normals and directions.
        for (int c = 0; c < 4; ++c)
            r[size_t(c)] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c];
        return r;
    }

    // A palette matrix, 4 rows x 3 columns; an index past the palette reads zeros.
    struct Bone {
        const float* m = nullptr;
        // Row r, column c sits at m[r * 3 + c].
        float at(int r, int c) const { return m ? m[r * 3 + c] : 0.0f; }
    };

    // Row 3 is scaled by v[3], so a position with w = 1 takes the bone's move.
    V3 bone_mul4(const V4& v, Bone b)
    {
        V3 r {};
        for (int c = 0; c < 3; ++c)
            r[size_t(c)] = v[0] * b.at(0, c) + v[1] * b.at(1, c) + v[2] * b.at(2, c) + v[3] * b.at(3, c);
        return r;
    }

    // Reads rows 0 to 2 only, so normals ignore the move.
    V3 bone_mul3(const V3& v, Bone b)
    {
        V3 r {};
        for (int c = 0; c < 3; ++c)
            r[size_t(c)] = v[0] * b.at(0, c) + v[1] * b.at(1, c) + v[2] * b.at(2, c);
        return r;
    }

    void add_scaled(V3& to, const V3& v, float s)
    {
        for (size_t k = 0; k < 3; ++k)
            to[k] += v[k] * s;
    }

    // A colour channel back to its byte, as the shading language's colour-to-bytes does; a value
    // no colour can hold reads as no bone at all.
    int to_index(float channel)
    {
        // The factor just over 255 stops an exact byte / 255 from landing just below its byte: 3 /
        // 255 scales to just above 3 and gives 3.
        const float scaled = channel * 255.001953f;
        // Negative, NaN or too-large values give -1, which the bone lookup treats as no bone.
        return scaled >= 0.0f && scaled < 65536.0f ? int(scaled) : -1;
    }

    // A zero vector has no direction; it stays zero instead of becoming NaN.
    V4 normalize4(const V4& v)
    {
        const float length = std::sqrt(dot4(v, v.data()));
        // The negated test also catches a NaN length.
        if (!(length > 0.0f))
            return {};
        return { v[0] / length, v[1] / length, v[2] / length, v[3] / length };
    }

    V3 normalize3(const V3& v)
    {
        const float length = std::sqrt(dot3(v, v));
        if (!(length > 0.0f))
            return {};
        return { v[0] / length, v[1] / length, v[2] / length };
    }

} // namespace

GeneratedProgram::GeneratedProgram(const Configuration& configuration)
    : c_(configuration)
{
    // 12 zeros per bone, so uncommitted bones contribute nothing and any index below palette stays
    // inside the vector.
    constants.bones.assign(size_t(c_.palette) * 12, 0.0f);
}

void GeneratedProgram::run(const gfx::ProgramInput& in, gfx::ProgramOutput& out) const
{
    const ProgramConstants& k = constants;
    const V4& position = in.position[0];
    const V3 normal = xyz(in.normal[0]);
    const V4& color = in.color[0];
    const float tex_u = in.texcoord[0][0], tex_v = in.texcoord[0][1];

    // The locals: a four-part local position for plain and morph input, three parts when skinned.
    const bool skinned = c_.input == InputKind::Skinned;
    // pos4 serves plain and morph input and pos3 skinned input; the fog, specular and reflection
    // steps choose between them by skinned.
    V4 pos4 {};
    V3 pos3 {};
    V3 norm {};
    V4 proj {};

    if (c_.input == InputKind::Plain) {
        norm = normal;
        for (size_t i = 0; i < 4; ++i)
            pos4[i] = position[i] + (i < 3 ? norm[i] : 0.0f) * k.extrusion;
        proj = mul4(pos4, k.transform);
    } else if (c_.input == InputKind::Morph) {
        const V4& target = in.position[1];
        const V3 target_normal = xyz(in.normal[1]);
        for (size_t i = 0; i < 4; ++i)
            pos4[i] = position[i] - ((position[i] - target[i]) * k.morph);
        for (size_t i = 0; i < 3; ++i)
            norm[i] = normal[i] - ((normal[i] - target_normal[i]) * k.morph);
        for (size_t i = 0; i < 4; ++i)
            pos4[i] = pos4[i] + (i < 3 ? norm[i] : 0.0f) * k.extrusion;
        proj = mul4(pos4, k.transform);
    } else {
        float last = 1.0f;
        // The indices arrive as a colour (r, g, b, a); z, y, x, w gives back the bytes in order.
        const V4& bi = in.blend_indices;
        // z holds byte 0, y byte 1, x byte 2 and w byte 3, so index[0] is the lowest byte of the
        // packed word.
        const int index[4] = { to_index(bi[2]), to_index(bi[1]), to_index(bi[0]), to_index(bi[3]) };
        auto bone = [&](int which) {
            const int i = index[which];
            // An index of -1, or one at or past palette, gives a zero matrix.
            return Bone { i >= 0 && uint32_t(i) < c_.palette ? &k.bones[size_t(i) * 12] : nullptr };
        };
        const V4& w = in.blend_weight;
        // One influence uses the first index alone and reads no weights.
        if (c_.influences == 1) {
            pos3 = bone_mul4(position, bone(0));
            norm = bone_mul3(normal, bone(0));
        } else {
            // The first influences - 1 bones take their own weights, and the last takes what
            // remains: with two influences and w[0] = 0.25, the second bone gets 0.75.
            const uint32_t weighted = c_.influences - 1;
            for (uint32_t b = 0; b < weighted; ++b) {
                add_scaled(pos3, bone_mul4(position, bone(int(b))), w[b]);
                add_scaled(norm, bone_mul3(normal, bone(int(b))), w[b]);
            }
            float sum = w[0];
            for (uint32_t b = 1; b < weighted; ++b)
                sum = sum + w[b];
            last -= sum;
            add_scaled(pos3, bone_mul4(position, bone(int(weighted))), last);
            add_scaled(norm, bone_mul3(normal, bone(int(weighted))), last);
        }
        for (size_t i = 0; i < 3; ++i)
            pos3[i] += norm[i] * k.extrusion;
        // The skinned position gets w = 1 back before projection.
        proj = mul4({ pos3[0], pos3[1], pos3[2], 1.0f }, k.transform);
    }
    out.position = proj;

    // Fog: the view depth mapped to 0..1.
    const float fog_z = skinned ? dot3(pos3, xyz(k.fog_transform)) : dot4(pos4, k.fog_transform);
    // fog[0] scales the depth and fog[1] offsets it: depth 103 with -0.01 and 2 gives 0.97.
    out.fog = saturate(fog_z * k.fog[0] + k.fog[1]);

    if (c_.colour == ColourKind::Lights) {
        V4 light { k.ambient[0], k.ambient[1], k.ambient[2], k.ambient[3] };
        for (int l = 0; l < 4; ++l) {
            // Each of the four lights adds its colour in proportion to how directly it faces the
            // normal, clamped so that back-facing light adds nothing.
            const float amount = saturate(-dot3(xyz(k.light_direction[l]), norm));
            for (size_t i = 0; i < 4; ++i)
                light[i] += k.light_color[l][i] * amount;
        }
        // Forced after summing, so neither ambient nor light alpha reaches the output.
        light[3] = 1.0f;
        for (size_t i = 0; i < 4; ++i)
            out.color0[i] = light[i] * k.diffuse[i] * color[i];
    } else {
        for (size_t i = 0; i < 4; ++i)
            out.color0[i] = k.diffuse[i] * color[i];
    }

    if (c_.specular) {
        V3 eye;
        if (skinned) {
            // The eye vector is normalised over three parts for skinned input and over four
            // otherwise, so the camera's w minus the position's w enters the length.
            eye = normalize3({ k.camera[0] - pos3[0], k.camera[1] - pos3[1], k.camera[2] - pos3[2] });
        } else {
            eye = xyz(normalize4(
                { k.camera[0] - pos4[0], k.camera[1] - pos4[1], k.camera[2] - pos4[2], k.camera[3] - pos4[3] }));
        }
        // Only light 0 drives specular, taken from the surface toward the light.
        const V3 l { -k.light_direction[0][0], -k.light_direction[0][1], -k.light_direction[0][2] };
        const float twice = 2.0f * dot3(norm, eye);
        // r is eye reflected about norm; the highlight is (l . r) to the fifth power, clamped to
        // 0..1, in all four channels.
        const V3 r { -eye[0] + twice * norm[0], -eye[1] + twice * norm[1], -eye[2] + twice * norm[2] };
        const float s = std::min(1.0f, std::pow(std::max(0.0f, dot3(l, r)), 5.0f));
        out.color1 = { s, s, s, s };
    } else {
        out.color1 = { 0.0f, 0.0f, 0.0f, 0.0f };
    }

    switch (c_.coordinates) {
    case CoordinateKind::Slide:
        out.texcoord[0] = { tex_u + k.slide_u, tex_v + k.slide_v, 0.0f, 0.0f };
        out.texcoord[1] = out.texcoord[0];
        break;
    case CoordinateKind::SphereReflection: {
        out.texcoord[0] = { tex_u + k.slide_u, tex_v + k.slide_v, 0.0f, 0.0f };
        // The view-space position is negated and normalised over four parts, reflected about the
        // view-space normal, and mapped from -1..1 to 0..1.
        const V4 eye_reflect = skinned ? mul3(pos3, k.world_view) : mul4(pos4, k.world_view);
        const V3 norm_reflect = xyz(mul3(norm, k.world_view));
        const V3 i = xyz(normalize4({ -eye_reflect[0], -eye_reflect[1], -eye_reflect[2], -eye_reflect[3] }));
        const float d = dot3(i, norm_reflect);
        V3 reflected;
        for (size_t a = 0; a < 3; ++a)
            reflected[a] = i[a] - 2.0f * norm_reflect[a] * d;
        out.texcoord[1] = { (reflected[0] * 0.5f) + 0.5f, (reflected[1] * 0.5f) + 0.5f, 0.0f, 0.0f };
        break;
    }
    case CoordinateKind::ScreenProjection: {
        // Built from the input normal, not the morphed or skinned one.
        const V3 norm_view = xyz(mul3(normal, k.world_view));
        // Dividing by w and mapping to 0..1, with v flipped, turns proj (2, 1, 0, 4) into u 0.75
        // and v 0.375; slide_u and slide_v then scale the view normal's offset.
        const float w = 1.0f / proj[3];
        const float u = (((proj[0] * w) * 0.5f) + 0.5f);
        const float v = (((proj[1] * w) * -0.5f) + 0.5f);
        out.texcoord[0] = { u + norm_view[0] * k.slide_u, v + norm_view[1] * k.slide_v, 0.0f, 0.0f };
        out.texcoord[1] = { 0.0f, 0.0f, 0.0f, 0.0f };
        break;
    }
    }
}

} // namespace plat::fx
