/*
 * Checks a vertex declaration's element list and decodes one vertex's raw bytes into the registers
 * a vertex program reads. parse walks the caller's elements up to the end marker, refuses any that
 * decode_element could not read, copies the rest and records the furthest element end as the
 * minimum stride. decode resets every register to (0, 0, 0, 1), then for each kept element uses
 * slot to find its register and decode_element to turn its bytes into four floats. decode relies
 * on parse having accepted the list and on the caller passing at least min_stride bytes.
 */
#include "platform/gfx/vertex_declaration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::gfx {

namespace {

    // The value of a register no element fills, and of the components a short type leaves out.
    constexpr Float4 kDefault { 0.0f, 0.0f, 0.0f, 1.0f };
    // Caps the elements before the end marker: 64 elements followed by the marker pass, and a 65th
    // element is refused instead of read on.
    constexpr size_t kMaxElements = 64;

    // Offsets can be arbitrary, so these readers copy through memcpy instead of casting the
    // pointer; bytes are taken in host order.
    float read_f32(const std::byte* p)
    {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }

    int16_t read_i16(const std::byte* p)
    {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }

    uint16_t read_u16(const std::byte* p)
    {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }

    // IEEE half precision: 1 sign, 5 exponent and 10 fraction bits.
    float half_to_float(uint16_t h)
    {
        const uint32_t sign = uint32_t(h >> 15) << 31;
        const uint32_t exponent = (h >> 10) & 0x1F;
        const uint32_t fraction = h & 0x3FF;
        uint32_t bits;
        if (exponent == 0) {
            // With a zero exponent the value is fraction × 2^-24, so 0x0001 gives about 5.96e-8.
            const float magnitude = std::ldexp(float(fraction), -24); // zero or subnormal
            return sign ? -magnitude : magnitude;
        }
        // Exponent 31 maps to the float's all-ones exponent with the fraction kept, so NaN stays
        // NaN. Other exponents are rebiased by 112 (127 − 15) and the fraction widened by 13 bits:
        // 0x3C00 has exponent 15, which becomes 127, giving 1.0.
        if (exponent == 0x1F)
            bits = sign | 0x7F800000u | (fraction << 13); // infinity or NaN
        else
            bits = sign | ((exponent + 112) << 23) | (fraction << 13);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }

    // Signed 10-bit fields normalised: -512 and -511 both mean -1.
    float snorm10(uint32_t field)
    {
        // Shifting left 22 and back sign-extends the low 10 bits, so higher bits of the word
        // passed in are ignored: a field of 0x200 gives -512, which is clamped to -1.
        const int32_t v = int32_t(field << 22) >> 22;
        return v <= -511 ? -1.0f : float(v) / 511.0f;
    }

    uint32_t read_u32(const std::byte* p)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    // Signed normalised shorts: -32768 and -32767 both mean -1.
    float snorm16(int16_t v) { return v <= -32767 ? -1.0f : float(v) / 32767.0f; }

    Float4 decode_element(uint8_t type, const std::byte* p)
    {
        // Starting from kDefault leaves the missing components as 0, 0, 0, 1 and makes an unknown
        // type decode as the default.
        Float4 v = kDefault;
        // The wider variant of each family fills its upper components and falls through to the
        // narrower one for the lower components.
        switch (type) {
        case decl_type::float4:
            v[3] = read_f32(p + 12);
            [[fallthrough]];
        case decl_type::float3:
            v[2] = read_f32(p + 8);
            [[fallthrough]];
        case decl_type::float2:
            v[1] = read_f32(p + 4);
            [[fallthrough]];
        case decl_type::float1:
            v[0] = read_f32(p);
            break;
        case decl_type::d3dcolor:
            // Stored as a little-endian ARGB word: bytes b, g, r, a, read back as (r, g, b, a).
            v = { float(uint8_t(p[2])) / 255.0f, float(uint8_t(p[1])) / 255.0f, float(uint8_t(p[0])) / 255.0f,
                float(uint8_t(p[3])) / 255.0f };
            break;
        case decl_type::ubyte4:
            v = { float(uint8_t(p[0])), float(uint8_t(p[1])), float(uint8_t(p[2])), float(uint8_t(p[3])) };
            break;
        case decl_type::ubyte4n:
            v = { float(uint8_t(p[0])) / 255.0f, float(uint8_t(p[1])) / 255.0f, float(uint8_t(p[2])) / 255.0f,
                float(uint8_t(p[3])) / 255.0f };
            break;
        case decl_type::short4:
            v[2] = float(read_i16(p + 4));
            v[3] = float(read_i16(p + 6));
            [[fallthrough]];
        case decl_type::short2:
            v[0] = float(read_i16(p));
            v[1] = float(read_i16(p + 2));
            break;
        case decl_type::short4n:
            v[2] = snorm16(read_i16(p + 4));
            v[3] = snorm16(read_i16(p + 6));
            [[fallthrough]];
        case decl_type::short2n:
            v[0] = snorm16(read_i16(p));
            v[1] = snorm16(read_i16(p + 2));
            break;
        case decl_type::ushort4n:
            v[2] = float(read_u16(p + 4)) / 65535.0f;
            v[3] = float(read_u16(p + 6)) / 65535.0f;
            [[fallthrough]];
        case decl_type::ushort2n:
            v[0] = float(read_u16(p)) / 65535.0f;
            v[1] = float(read_u16(p + 2)) / 65535.0f;
            break;
        case decl_type::udec3: {
            // Three unsigned 10-bit fields from the low bits up, top two bits dropped: bytes 01 08
            // F0 3F give 0x3FF00801, which is x 1, y 2, z 1023.
            const uint32_t w = read_u32(p);
            v = { float(w & 0x3FF), float((w >> 10) & 0x3FF), float((w >> 20) & 0x3FF), 1.0f };
            break;
        }
        case decl_type::dec3n: {
            const uint32_t w = read_u32(p);
            v = { snorm10(w), snorm10(w >> 10), snorm10(w >> 20), 1.0f };
            break;
        }
        case decl_type::float16_4:
            v[2] = half_to_float(read_u16(p + 4));
            v[3] = half_to_float(read_u16(p + 6));
            [[fallthrough]];
        case decl_type::float16_2:
            v[0] = half_to_float(read_u16(p));
            v[1] = half_to_float(read_u16(p + 2));
            break;
        default:
            break;
        }
        return v;
    }

    // Null for an index beyond the arrays ProgramInput keeps, or for a usage parse accepts that
    // has no register here, so decode drops that element.
    Float4* slot(ProgramInput& in, uint8_t usage, uint8_t index)
    {
        switch (usage) {
        case decl_usage::position:
            return index < ProgramInput::kPositions ? &in.position[index] : nullptr;
        case decl_usage::normal:
            return index < ProgramInput::kNormals ? &in.normal[index] : nullptr;
        case decl_usage::blend_weight:
            return index == 0 ? &in.blend_weight : nullptr;
        case decl_usage::blend_indices:
            return index == 0 ? &in.blend_indices : nullptr;
        case decl_usage::color:
            return index < ProgramInput::kColors ? &in.color[index] : nullptr;
        case decl_usage::texcoord:
            return index < ProgramInput::kTexcoords ? &in.texcoord[index] : nullptr;
        case decl_usage::psize:
            return index == 0 ? &in.psize : nullptr;
        case decl_usage::fog:
            return index == 0 ? &in.fog : nullptr;
        default:
            return nullptr;
        }
    }

} // namespace

// A result of 0 is what parse treats as a type it must refuse.
uint32_t decl_type_size(uint8_t type)
{
    switch (type) {
    case decl_type::float1:
    case decl_type::d3dcolor:
    case decl_type::ubyte4:
    case decl_type::ubyte4n:
    case decl_type::short2:
    case decl_type::short2n:
    case decl_type::ushort2n:
    case decl_type::udec3:
    case decl_type::dec3n:
    case decl_type::float16_2:
        return 4;
    case decl_type::float2:
    case decl_type::short4:
    case decl_type::short4n:
    case decl_type::ushort4n:
    case decl_type::float16_4:
        return 8;
    case decl_type::float3:
        return 12;
    case decl_type::float4:
        return 16;
    default:
        return 0;
    }
}

Result DeclarationLayout::parse(const VertexElement* elements, DeclarationLayout& out)
{
    if (!elements)
        return res::invalid_call;
    // Built locally so that out is left untouched when the list is refused.
    DeclarationLayout layout;
    for (size_t i = 0;; ++i) {
        const VertexElement& e = elements[i];
        // The end marker is recognised by its stream and type alone.
        if (e.stream == decl_end.stream && e.type == decl_type::unused)
            break;
        if (i == kMaxElements)
            return res::invalid_call;
        const uint32_t size = decl_type_size(e.type);
        // Only stream 0, a readable type, the default method, usages up to sample and usage
        // indices 0 to 15 are accepted.
        if (e.stream != 0 || size == 0 || e.method != decl_method_default || e.usage > decl_usage::sample
            || e.usage_index > 15)
            return res::invalid_call;
        // Two elements of one meaning would leave the program reading one of them at random.
        for (const VertexElement& seen : layout.elements_)
            if (seen.usage == e.usage && seen.usage_index == e.usage_index)
                return res::invalid_call;
        layout.elements_.push_back(e);
        // With kPosColor the colour element ends at 12 + 4, so min_stride is 16.
        layout.min_stride_ = std::max(layout.min_stride_, uint32_t(e.offset) + size);
    }
    out = std::move(layout);
    return res::ok;
}

void DeclarationLayout::decode(const std::byte* vertex, ProgramInput& in) const
{
    // Every register is reset on each call, so a reused ProgramInput keeps nothing from the
    // previous vertex.
    for (Float4* f : { &in.position[0], &in.position[1], &in.normal[0], &in.normal[1], &in.blend_weight,
             &in.blend_indices, &in.color[0], &in.color[1], &in.psize, &in.fog })
        *f = kDefault;
    for (Float4& t : in.texcoord)
        t = kDefault;
    // parse refuses duplicate usage pairs, so each register is written at most once.
    for (const VertexElement& e : elements_)
        if (Float4* target = slot(in, e.usage, e.usage_index))
            *target = decode_element(e.type, vertex + e.offset);
}

} // namespace plat::gfx
