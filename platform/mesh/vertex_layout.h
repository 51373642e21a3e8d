#pragma once
#include <array>
#include <cstdint>

// Where each element of a flexible-vertex-format vertex lies, so meshes can be read, cloned
// and converted whatever format they hold.
namespace plat::mesh {

// Format bits (the numbers are those of the device's vertex formats).
inline constexpr uint32_t fvf_position_mask = 0x400E;
inline constexpr uint32_t fvf_xyz = 0x002;
inline constexpr uint32_t fvf_xyzrhw = 0x004;
inline constexpr uint32_t fvf_xyzb1 = 0x006;
inline constexpr uint32_t fvf_xyzb5 = 0x00E;
inline constexpr uint32_t fvf_xyzw = 0x4002;
inline constexpr uint32_t fvf_normal = 0x010;
inline constexpr uint32_t fvf_psize = 0x020;
inline constexpr uint32_t fvf_diffuse = 0x040;
inline constexpr uint32_t fvf_specular = 0x080;
inline constexpr uint32_t fvf_tex1 = 0x100;
inline constexpr uint32_t fvf_lastbeta_ubyte4 = 0x1000;
inline constexpr uint32_t fvf_lastbeta_color = 0x8000;

// Position with n blend values (1..5); with a last-beta flag the last one holds the indices.
constexpr uint32_t fvf_xyzb(uint32_t n) { return 0x004 + 2 * n; }

struct VertexLayout {
    bool valid = false;
    uint32_t stride = 0;
    uint32_t position_floats = 0; // 3 or 4
    uint32_t weights = 0; // blend weights as floats
    int indices = -1; // offset of the four index bytes, or -1
    int normal = -1;
    int psize = -1;
    int diffuse = -1;
    int specular = -1;
    uint32_t tex_count = 0;
    std::array<uint32_t, 8> tex_offset {};
    std::array<uint32_t, 8> tex_floats {};
};

// Layout of a format; not valid for a format without a position or with both last-beta flags.
VertexLayout layout_of(uint32_t fvf);

// Copies the elements both formats hold from one vertex to another; elements only the target
// holds are zero. Blend weights are copied by position (the first n of each), the index bytes
// when both hold them.
void copy_vertex(const VertexLayout& from, const uint8_t* source, const VertexLayout& to, uint8_t* target);

} // namespace plat::mesh
