/*
 * Tests the Mesh type on small hand-built meshes. It checks vertex layouts derived from FVF codes,
 * the limits Mesh::create enforces, cloning between formats, adjacency across split vertices,
 * attribute sort and vertex-cache renumbering, box and sphere bounds over a stride, and
 * angle-weighted normals. The triangles helper makes a mesh with one face per attribute entry and
 * writes only positions, indices and attributes, leaving all other vertex bytes as create made
 * them.
 */
#include "platform/mesh/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace plat::mesh;

namespace {

// A mesh of positions only, with the given triangles and attributes.
Mesh triangles(std::vector<std::array<float, 3>> positions, std::vector<uint16_t> indices,
    std::vector<uint32_t> attributes, uint32_t fvf = fvf_xyz | fvf_normal)
{
    // The face count is taken from the attribute list, so it must hold one entry per three
    // indices.
    Mesh m;
    std::string error;
    EXPECT_TRUE(Mesh::create(static_cast<uint32_t>(attributes.size()), static_cast<uint32_t>(positions.size()),
        mesh_systemmem, fvf, m, error))
        << error;
    // Positions occupy the first 12 bytes of each vertex in every format used here.
    for (uint32_t v = 0; v < positions.size(); ++v)
        std::memcpy(m.vertex(v), positions[v].data(), 12);
    std::copy(indices.begin(), indices.end(), m.indices().begin());
    std::copy(attributes.begin(), attributes.end(), m.attributes().begin());
    return m;
}

std::array<float, 3> normal_of(const Mesh& m, uint32_t v)
{
    std::array<float, 3> n {};
    // The normal is read at the layout's offset, so the helper works whatever comes before the
    // normal.
    std::memcpy(n.data(), m.vertex(v) + m.layout().normal, 12);
    return n;
}

} // namespace

TEST(VertexLayout, OffsetsAndStrides)
{
    struct Case {
        uint32_t fvf;
        uint32_t stride;
        uint32_t weights;
        int indices, normal, diffuse;
        uint32_t tex;
    } cases[] = {
        { 0x152, 36, 0, -1, 12, 24, 1 }, // the static mesh's source format
        { 0x115C, 52, 3, 24, 28, 40, 1 }, // the skinned mesh's source format
        { fvf_xyzb(1) | fvf_lastbeta_ubyte4 | fvf_normal, 28, 0, 12, 16, -1, 0 },
        { fvf_xyzb(2) | fvf_normal, 32, 2, -1, 20, -1, 0 }, { fvf_xyzrhw | fvf_diffuse | 0x200, 36, 0, -1, -1, 16, 2 },
        { fvf_xyz | 0x100 | 0x10000, 24, 0, -1, -1, -1, 1 }, // one three-float texture set
    };
    // The strides add up from the expected offsets. For example, position 12 + UBYTE4 indices 4 +
    // normal 12 gives 28, with the normal at 16. Two betas without UBYTE4 are both weights: 12 + 8
    // + 12 = 32, with the normal at 20.
    for (const Case& c : cases) {
        VertexLayout l = layout_of(c.fvf);
        ASSERT_TRUE(l.valid) << std::hex << c.fvf;
        EXPECT_EQ(l.stride, c.stride) << std::hex << c.fvf;
        EXPECT_EQ(l.weights, c.weights) << std::hex << c.fvf;
        EXPECT_EQ(l.indices, c.indices) << std::hex << c.fvf;
        EXPECT_EQ(l.normal, c.normal) << std::hex << c.fvf;
        EXPECT_EQ(l.diffuse, c.diffuse) << std::hex << c.fvf;
        EXPECT_EQ(l.tex_count, c.tex) << std::hex << c.fvf;
    }
    // A normal without a position is not a valid layout.
    EXPECT_FALSE(layout_of(fvf_normal).valid);
    // The last beta cannot be both UBYTE4 indices and a colour.
    EXPECT_FALSE(layout_of(fvf_xyzb(2) | fvf_lastbeta_ubyte4 | fvf_lastbeta_color).valid);
}

TEST(MeshCreate, RefusesWhatSixteenBitMeshesCannotHold)
{
    Mesh m;
    std::string error;
    // The arguments are faces, then vertices. Zero faces and zero vertices are each refused.
    EXPECT_FALSE(Mesh::create(0, 3, 0, fvf_xyz, m, error));
    EXPECT_FALSE(Mesh::create(1, 0, 0, fvf_xyz, m, error));
    EXPECT_FALSE(Mesh::create(1, 65536, 0, fvf_xyz, m, error));
    EXPECT_NE(error.find("16-bit"), std::string::npos);
    // The mesh_32bit option is refused outright.
    EXPECT_FALSE(Mesh::create(1, 3, mesh_32bit, fvf_xyz, m, error));
    EXPECT_TRUE(Mesh::create(1, 65535, 0, fvf_xyz, m, error));
}

TEST(MeshClone, SharedElementsCopiedNewOnesZeroWeightsByPosition)
{
    Mesh m;
    std::string error;
    // From the layout test, this source format has 3 weights at 12, indices at 24, the normal at
    // 28 and diffuse at 40.
    ASSERT_TRUE(Mesh::create(1, 3, 0, 0x115C, m, error));
    const float source[13] = { 1, 2, 3, 0.5f, 0.25f, 0.125f, 0, 4, 5, 6, 0, 7, 8 };
    std::memcpy(m.vertex(0), source, sizeof source);
    const uint8_t palette[4] = { 9, 8, 7, 6 };
    std::memcpy(m.vertex(0) + 24, palette, 4);
    const uint32_t colour = 0x80FF0000;
    std::memcpy(m.vertex(0) + 40, &colour, 4);
    Mesh c;
    // The target keeps one weight, then indices at 16, the normal at 20 and specular at 32. The
    // source's diffuse has no place in the target and is dropped.
    ASSERT_TRUE(m.clone(0, fvf_xyzb(2) | fvf_lastbeta_ubyte4 | fvf_normal | fvf_specular, c, error));
    float out[7];
    std::memcpy(out, c.vertex(0), sizeof out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 0.5f) << "the first weight by position";
    // The UBYTE4 index bytes move from source offset 24 to target offset 16 unchanged.
    EXPECT_EQ(std::memcmp(c.vertex(0) + 16, palette, 4), 0);
    EXPECT_EQ(normal_of(c, 0), (std::array<float, 3> { 4, 5, 6 }));
    uint32_t specular = 1;
    std::memcpy(&specular, c.vertex(0) + 32, 4);
    EXPECT_EQ(specular, 0u) << "an element only the copy holds is zero";
}

TEST(MeshAdjacency, EqualPositionsJoinFacesAcrossSplitVertices)
{
    // Two triangles sharing the edge (1,0,0)-(0,1,0); the second uses copies of those vertices.
    Mesh m = triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } },
        { 0, 1, 2, 4, 3, 5 }, { 0, 0 });
    // Three entries per face, one per edge. Face 0's edge 1-2 and face 1's edge 4-3 join the same
    // two positions through different vertex numbers, so they link as neighbours.
    auto adj = m.adjacency();
    ASSERT_EQ(adj.size(), 6u);
    EXPECT_EQ(adj[0], kNoAdjacent);
    EXPECT_EQ(adj[1], 1u);
    EXPECT_EQ(adj[2], kNoAdjacent);
    EXPECT_EQ(adj[3], 0u);
    EXPECT_EQ(adj[4], kNoAdjacent);
}

TEST(MeshOptimize, AttributeSortIsStableAndVertexCacheNumbersByFirstUse)
{
    // Faces are (3,4,1) with attribute 1, (0,1,2) with attribute 0 and (2,1,3) with attribute 1. A
    // stable sort by attribute gives the order 1, 0, 2.
    Mesh m = triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 2, 2, 0 }, { 9, 9, 9 } },
        { 3, 4, 1, 0, 1, 2, 2, 1, 3 }, { 1, 0, 1 });
    std::vector<uint32_t> faces, vertices;
    // faces and vertices receive, for each new position, the old face or vertex number.
    m.optimize(optimize_attrsort | optimize_vertexcache, &faces, &vertices);
    EXPECT_EQ(faces, (std::vector<uint32_t> { 1, 0, 2 }));
    // In the sorted faces, vertices 0 to 4 are first met in order, so their numbers stay the same.
    // Vertex 5 is never used and is placed after them.
    EXPECT_EQ(std::vector<uint16_t>(m.indices().begin(), m.indices().end()),
        (std::vector<uint16_t> { 0, 1, 2, 3, 4, 1, 2, 1, 3 }));
    EXPECT_EQ(vertices, (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(m.position(3), (std::array<float, 3> { 1, 1, 0 }));
    EXPECT_EQ(m.position(5), (std::array<float, 3> { 9, 9, 9 })) << "unused vertices go last";
    // Attribute 0 covers face 0 and vertices 0 to 2. Attribute 1 covers faces 1 and 2 and vertices
    // 1 to 4.
    const std::vector<AttributeRange> table { { 0, 0, 1, 0, 3 }, { 1, 1, 2, 1, 4 } };
    EXPECT_EQ(m.attribute_table(), table);
}

TEST(MeshBounds, BoxAndSphereOverAStride)
{
    // Each point takes 16 bytes, and the fourth float (99) lies outside the position and is
    // ignored.
    const float data[] = { -1, 0, 2, 99, 3, 4, 2, 99, 1, 2, 2, 99 };
    std::array<float, 3> lo {}, hi {}, centre {};
    float radius = 0;
    auto bytes = reinterpret_cast<const uint8_t*>(data);
    ASSERT_TRUE(compute_bounding_box(bytes, 3, 16, lo, hi));
    EXPECT_EQ(lo, (std::array<float, 3> { -1, 0, 2 }));
    EXPECT_EQ(hi, (std::array<float, 3> { 3, 4, 2 }));
    ASSERT_TRUE(compute_bounding_sphere(bytes, 3, 16, centre, radius));
    // The centre is the box centre (1,2,2). Its distance to (-1,0,2) is sqrt(4+4), the radius.
    EXPECT_FLOAT_EQ(centre[0], 1);
    EXPECT_FLOAT_EQ(centre[1], 2);
    EXPECT_FLOAT_EQ(radius, std::sqrt(8.0f));
    // Zero vertices give no bounds.
    EXPECT_FALSE(compute_bounding_box(bytes, 0, 16, lo, hi));
    // A stride of 8 is shorter than a 12-byte position, so it is refused.
    EXPECT_FALSE(compute_bounding_sphere(bytes, 3, 8, centre, radius));
}

TEST(MeshNormals, AngleWeightedAndDegenerateFacesSkipped)
{
    // A right-angled corner at vertex 0 between a floor face (+y) and a wall face (+z); face 2 is
    // degenerate.
    Mesh m = triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 }, { 5, 5, 5 } },
        { 0, 2, 1, 0, 1, 3, 4, 4, 4 }, { 0, 0, 0 });
    // Face (0,2,1) gives +y and face (0,1,3) gives +z. Both meet vertex 0 at 90 degrees.
    ASSERT_TRUE(compute_normals(m));
    auto n0 = normal_of(m, 0);
    // Both faces meet vertex 0 at 90 degrees: equal weights, so the normal bisects them.
    EXPECT_NEAR(n0[0], 0, 1e-6);
    EXPECT_NEAR(n0[1], std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(n0[2], std::sqrt(0.5f), 1e-6);
    // Face 2 repeats vertex 4 and has no area, so it adds nothing, and vertex 4 keeps a zero
    // normal.
    EXPECT_EQ(normal_of(m, 4), (std::array<float, 3> { 0, 0, 0 }));
    Mesh plain = triangles({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 }, { 0 }, fvf_xyz);
    // A format without normals has nowhere to write them, so compute_normals fails.
    EXPECT_FALSE(compute_normals(plain));
}
