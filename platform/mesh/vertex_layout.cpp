/*
 * Turns a flexible-vertex-format word into byte offsets for each element, and copies one vertex
 * between two such layouts. layout_of walks the elements in their fixed order: position, blend
 * values, normal, point size, diffuse, specular, then texture sets. Each present element advances
 * a running offset, which ends as the stride. copy_vertex relies on those offsets and on the
 * stride that only a valid layout sets.
 */
#include "platform/mesh/vertex_layout.h"

#include <algorithm>
#include <cstring>

namespace plat::mesh {

VertexLayout layout_of(uint32_t fvf)
{
    VertexLayout l;
    const uint32_t position = fvf & fvf_position_mask;
    uint32_t betas = 0;
    if (position == fvf_xyz) {
        l.position_floats = 3;
    } else if (position == fvf_xyzrhw || position == fvf_xyzw) {
        l.position_floats = 4;
    } else if (position >= fvf_xyzb1 && position <= fvf_xyzb5) {
        l.position_floats = 3;
        betas = (position - 0x004) / 2;
    } else {
        return l;
    }
    // Both last-beta flags together is rejected: the layout is returned with valid still false.
    const bool ubyte4 = (fvf & fvf_lastbeta_ubyte4) != 0;
    const bool color = (fvf & fvf_lastbeta_color) != 0;
    if (ubyte4 && color)
        return l;
    uint32_t offset = l.position_floats * 4;
    // A last-beta flag turns the final blend slot into four index bytes. For XYZB4 with ubyte4:
    // position takes 12 bytes, 3 weights sit at 12..24 and the indices at 24, and the offset moves
    // on to 12 + 4 * 4 = 28. With no blend values the flag is ignored.
    if ((ubyte4 || color) && betas > 0) {
        l.weights = betas - 1;
        l.indices = static_cast<int>(offset + l.weights * 4);
    } else {
        l.weights = betas;
    }
    offset += betas * 4;
    auto take = [&](uint32_t bit, int& field, uint32_t size) {
        if (fvf & bit) {
            field = static_cast<int>(offset);
            offset += size;
        }
    };
    take(fvf_normal, l.normal, 12);
    take(fvf_psize, l.psize, 4);
    take(fvf_diffuse, l.diffuse, 4);
    take(fvf_specular, l.specular, 4);
    l.tex_count = (fvf >> 8) & 0xF;
    // More than eight sets would overrun the fixed arrays, so the layout stays invalid and has no
    // stride.
    if (l.tex_count > 8)
        return l;
    for (uint32_t i = 0; i < l.tex_count; ++i) {
        static constexpr uint32_t floats_by_code[4] = { 2, 3, 4, 1 };
        // Each set's 2-bit code sits at bit 16 + 2i and indexes the table; code 0 gives 2 floats.
        l.tex_floats[i] = floats_by_code[(fvf >> (16 + 2 * i)) & 3];
        l.tex_offset[i] = offset;
        offset += l.tex_floats[i] * 4;
    }
    l.stride = offset;
    l.valid = true;
    return l;
}

void copy_vertex(const VertexLayout& from, const uint8_t* source, const VertexLayout& to, uint8_t* target)
{
    // Zeroing first is what leaves target-only elements at zero.
    std::memset(target, 0, to.stride);
    // Copying 4-float to 3-float positions keeps x, y, z, and the reverse leaves w at zero.
    std::memcpy(target, source, 4 * std::min(from.position_floats, to.position_floats));
    const uint32_t weights = std::min(from.weights, to.weights);
    std::memcpy(target + to.position_floats * 4, source + from.position_floats * 4, weights * 4);
    auto element = [&](int f, int t, uint32_t size) {
        if (f >= 0 && t >= 0)
            std::memcpy(target + t, source + f, size);
    };
    element(from.indices, to.indices, 4);
    element(from.normal, to.normal, 12);
    element(from.psize, to.psize, 4);
    element(from.diffuse, to.diffuse, 4);
    element(from.specular, to.specular, 4);
    for (uint32_t i = 0; i < std::min(from.tex_count, to.tex_count); ++i)
        std::memcpy(
            target + to.tex_offset[i], source + from.tex_offset[i], 4 * std::min(from.tex_floats[i], to.tex_floats[i]));
}

} // namespace plat::mesh
