/*
 * Tests load_skin_mesh on .x text read with the standard templates, and then tests the indexed
 * blending of the skin it returns. Each test goes the same way: parse turns the text into a File,
 * load reads one top-level object and expects it to succeed, and the test checks the mesh,
 * materials, adjacency and skin. The cube checks vertex splitting by normals, per-corner data
 * carried onto copies, material indices and the optimised attribute table. The strip and a
 * five-bone triangle check bone order, palettes, weight cutting and renormalisation. The refusal
 * tests match only a fragment of each error message, so the wording around it can change.
 */
#include "platform/mesh/mesh_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace plat::mesh;
using plat::xfile::File;
using plat::xfile::Templates;

namespace {

// Reads the text bytes as they are. A parse failure is reported with EXPECT, so the test goes on
// and the caller gets whatever File::read returned.
std::unique_ptr<File> parse(const std::string& text)
{
    std::string error;
    auto file
        = File::read({ reinterpret_cast<const uint8_t*>(text.data()), text.size() }, Templates::standard(), error);
    EXPECT_TRUE(file) << error;
    return file;
}

// A unit cube: 8 corners, 6 quads, one normal per side, UVs and colours per corner, and a
// material list of 4 entries for 6 faces, so the last two faces take the last entry.
const char* const kCube = R"(xof 0303txt 0032
Material Blue { 0.0; 0.0; 1.0; 1.0;; 8.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0;; }
Mesh Cube {
 8;
 -1;-1;-1;, 1;-1;-1;, 1;1;-1;, -1;1;-1;, -1;-1;1;, 1;-1;1;, 1;1;1;, -1;1;1;;
 6;
 4;0,3,2,1;, 4;4,5,6,7;, 4;0,1,5,4;, 4;2,3,7,6;, 4;0,4,7,3;, 4;1,2,6,5;;
 MeshNormals {
  6; 0;0;-1;, 0;0;1;, 0;-1;0;, 0;1;0;, -1;0;0;, 1;0;0;;
  6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;
 }
 MeshTextureCoords { 8; 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;; }
 MeshVertexColors { 2; 0; 1.0; 0.0; 0.0; 1.0;;, 7; 0.0; 1.0; 0.0; 0.5;;; }
 MeshMaterialList {
  2; 4; 0, 0, 0, 1;;
  Material { 1.0; 1.0; 1.0; 1.0;; 4.0; 0.5; 0.5; 0.5;; 0.1; 0.1; 0.1;; TextureFilename { "maps\\cube.png"; } }
  { Blue }
 }
}
)";

// Two quads along x, driven by two bones that share the middle column.
const char* const kStrip = R"(xof 0303txt 0032
Mesh Strip {
 6; 0;0;0;, 0;1;0;, 1;0;0;, 1;1;0;, 2;0;0;, 2;1;0;;
 2; 4;0,2,3,1;, 4;2,4,5,3;;
 MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
 XSkinMeshHeader { 2; 4; 2; }
 SkinWeights { "Bone0"; 4; 0, 1, 2, 3; 1.0, 1.0, 0.5, 0.5;
   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 SkinWeights { "Bone1"; 4; 2, 3, 4, 5; 0.5, 0.5, 1.0, 1.0;
   1,0,0,0, 0,1,0,0, 0,0,1,0, -1,0,0,1;; }
}
)";

// top picks the top-level object to load. In kCube the standalone Material Blue is object 0 and
// the Mesh is object 1, which is why the cube tests pass 1. The load runs with mesh_systemmem, and
// its failure is reported without stopping the test.
LoadedMesh load(const std::string& text, size_t top = 0)
{
    auto file = parse(text);
    LoadedMesh out;
    std::string error;
    EXPECT_TRUE(load_skin_mesh(file->top(top), mesh_systemmem, out, error)) << error;
    return out;
}

} // namespace

TEST(MeshLoader, CubeSplitsByNormalsAndKeepsTheOriginalNumbers)
{
    LoadedMesh m = load(kCube, 1);
    const Mesh& mesh = m.mesh;
    // The format takes NORMAL, DIFFUSE and TEX1 because the cube file has MeshNormals,
    // MeshVertexColors and MeshTextureCoords.
    EXPECT_EQ(mesh.fvf(), fvf_xyz | fvf_normal | fvf_diffuse | fvf_tex1);
    // Each of the 8 corners keeps its number with its first side's normal and gains two copies, so
    // 8 + 16 = 24 vertices. The 6 quads read as fans give 2 triangles each, so 12 faces.
    EXPECT_EQ(mesh.vertex_count(), 24u) << "each corner meets three sides";
    EXPECT_EQ(mesh.face_count(), 12u);
    // Vertex 0 is first met on the -z side; vertex 1 too (face 0 is 0,3,2,1).
    float n[3];
    // The normal is read as 3 floats (12 bytes) at the layout's normal offset.
    std::memcpy(n, mesh.vertex(0) + mesh.layout().normal, 12);
    EXPECT_EQ(n[2], -1.0f);
    // Copies carry the corner's UV and colour.
    for (uint32_t v = 8; v < 24; ++v) {
        const auto p = mesh.position(v);
        uint32_t colour = 0;
        std::memcpy(&colour, mesh.vertex(v) + mesh.layout().diffuse, 4);
        // Corner 0 at (-1,-1,-1) is given colour 1,0,0,1 and corner 7 at (-1,1,1) is given
        // 0,1,0,0.5. The expected words put alpha in the top byte, so alpha 0.5 shows up as 0x80.
        // Every other corner has no colour entry and stays white.
        const uint32_t expected = p == std::array<float, 3> { -1, -1, -1 } ? 0xFFFF0000u
            : p == std::array<float, 3> { -1, 1, 1 }                       ? 0x8000FF00u
                                                                           : 0xFFFFFFFFu;
        EXPECT_EQ(colour, expected) << v;
    }
    const std::vector<uint32_t> attributes(mesh.attributes().begin(), mesh.attributes().end());
    // The list has 4 entries for 6 quads: quads 0 to 3 take 0,0,0,1 and quads 4 and 5 take the
    // last entry, 1. Each quad becomes two triangles, so quads 0 to 2 give six faces of 0 and
    // quads 3 to 5 give six faces of 1.
    EXPECT_EQ(attributes, (std::vector<uint32_t> { 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1 }));
    ASSERT_EQ(m.materials.size(), 2u);
    EXPECT_TRUE(m.materials[0].has_texture);
    // The text holds two backslashes and both are kept, because the filename is stored as written
    // and not unescaped.
    EXPECT_EQ(m.materials[0].texture_filename, "maps\\\\cube.png");
    EXPECT_EQ(m.materials[0].power, 4.0f);
    EXPECT_EQ(m.materials[1].diffuse, (std::array<float, 4> { 0, 0, 1, 1 })) << "the referenced material";
    EXPECT_EQ(m.skin.bone_count(), 0u);
    // Three neighbours per face: 12 faces x 3 = 36.
    EXPECT_EQ(m.adjacency.size(), 36u);
    EXPECT_TRUE(m.effects.empty());
    for (uint32_t a : m.adjacency)
        EXPECT_NE(a, kNoAdjacent) << "a closed cube has a neighbour across every edge";
}

TEST(MeshLoader, CubeAttributeTableBoundsAndNormalsAfterOptimising)
{
    LoadedMesh m = load(kCube, 1);
    // The attribute sort groups the faces by material, and the vertex-cache pass renumbers
    // vertices, which the range and bound checks below must survive.
    m.mesh.optimize(optimize_attrsort | optimize_vertexcache);
    const auto& table = m.mesh.attribute_table();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].face_start, 0u);
    EXPECT_EQ(table[0].face_count, 6u);
    EXPECT_EQ(table[1].face_start, 6u);
    EXPECT_EQ(table[1].face_count, 6u);
    // After renumbering, the second material's range runs up to the last of the 24 vertices.
    EXPECT_EQ(table[1].vertex_start + table[1].vertex_count, 24u);
    std::array<float, 3> lo {}, hi {}, centre {};
    float radius = 0;
    ASSERT_TRUE(compute_bounding_box(m.mesh.vertices().data(), 24, m.mesh.stride(), lo, hi));
    EXPECT_EQ(lo, (std::array<float, 3> { -1, -1, -1 }));
    EXPECT_EQ(hi, (std::array<float, 3> { 1, 1, 1 }));
    ASSERT_TRUE(compute_bounding_sphere(m.mesh.vertices().data(), 24, m.mesh.stride(), centre, radius));
    // Every vertex is a cube corner, so the sphere around the origin reaches sqrt(1+1+1).
    EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f));
    // Split vertices are flat-shaded: recomputed normals equal the file's side normals.
    std::vector<uint8_t> before(m.mesh.vertices().begin(), m.mesh.vertices().end());
    ASSERT_TRUE(compute_normals(m.mesh));
    // Each split vertex is used only by faces of one side, so a recomputed normal has nothing to
    // average with and must equal the side normal from the file.
    for (uint32_t v = 0; v < 24; ++v)
        for (int k = 0; k < 3; ++k) {
            float a = 0, b = 0;
            // Offset 12 is the normal, which follows the 12-byte position in this format.
            std::memcpy(&a, m.mesh.vertex(v) + 12 + 4 * k, 4);
            std::memcpy(&b, before.data() + v * m.mesh.stride() + 12 + 4 * k, 4);
            EXPECT_NEAR(a, b, 1e-6) << v;
        }
}

TEST(MeshLoader, BrokenMeshesAreRefusedWithAReason)
{
    // body is the object text placed after the header, and why is a fragment the error must
    // contain. For example, 1e39 is too large for a float, so the position is not finite. Normals
    // naming 2 faces for a 1-face mesh gives "2 faces". A material list naming 2 materials while
    // holding 1 gives "holds 1".
    struct Case {
        const char* body;
        const char* why;
    } cases[] = {
        { "Mesh { 0;; 0;; }", "no vertices" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }", "index 3 of 3" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }", "fewer than 3" },
        { "Mesh { 3; 0;0;0;, 1e39;0;0;, 0;1;0;; 1; 3;0,1,2;; }", "finite" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }",
            "2 faces" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }", "index 1 of 1" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }", "2 entries" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshVertexColors { 1; 5; 1;1;1;1;;; } }", "vertex 5" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 1;; } }", "material 1 of 1" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; "
          "0;0;0;; 0;0;0;; } } }",
            "holds 1" },
        { "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; SkinWeights { \"B\"; 1; 3; 1.0; 1,0,0,0, 0,1,0,0, "
          "0,0,1,0, 0,0,0,1;; } }",
            "vertex 3" },
    };
    // Each broken mesh must still parse as .x text. The refusal comes from load_skin_mesh, not
    // from the reader.
    for (const Case& c : cases) {
        auto file = parse(std::string("xof 0303txt 0032\n") + c.body);
        ASSERT_TRUE(file) << c.body;
        LoadedMesh out;
        std::string error;
        EXPECT_FALSE(load_skin_mesh(file->top(0), 0, out, error)) << c.body;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.body << "\n  gave: " << error;
    }
}

TEST(MeshLoader, MoreThan65535VerticesAfterSplittingIsRefused)
{
    // One triangle repeated with a new normal at every corner: three copies per face.
    const uint32_t faces = 21846;
    std::string text = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; " + std::to_string(faces) + ";";
    for (uint32_t f = 0; f < faces; ++f)
        text += "3;0,1,2;,";
    // All normals have the same value but each corner names its own normal index. From the second
    // face on, every corner therefore needs a new copy.
    text += "; MeshNormals { " + std::to_string(faces * 3) + ";";
    for (uint32_t k = 0; k < faces * 3; ++k)
        text += "0;0;1;,";
    text += "; " + std::to_string(faces) + ";";
    for (uint32_t f = 0; f < faces; ++f)
        text += "3;" + std::to_string(3 * f) + "," + std::to_string(3 * f + 1) + "," + std::to_string(3 * f + 2) + ";,";
    text += "; } }";
    auto file = parse(text);
    LoadedMesh out;
    std::string error;
    EXPECT_FALSE(load_skin_mesh(file->top(0), 0, out, error));
    EXPECT_NE(error.find("65535"), std::string::npos) << error;
}

TEST(MeshLoader, SkinBonesInFileOrderReachSplitVertices)
{
    // The strip has no MeshNormals, so nothing is split and the skin covers the 6 file vertices.
    LoadedMesh m = load(kStrip);
    ASSERT_EQ(m.skin.bone_count(), 2u);
    EXPECT_EQ(m.skin.bone_name(0), "Bone0");
    EXPECT_EQ(m.skin.bone_name(1), "Bone1");
    // Element 12 of Bone1's offset matrix is the -1 given in its fourth row.
    EXPECT_EQ(m.skin.bone_offset(1)[12], -1.0f);
    // Vertices 2 and 3 are weighted by both bones and the rest by one, so the most any vertex has
    // is 2.
    EXPECT_EQ(m.skin.max_vertex_influences(), 2u);
    EXPECT_EQ(m.skin.vertex_count(), 6u);
}

TEST(IndexedBlending, StripAtSeveralPalettesKeepsRangesAndBones)
{
    LoadedMesh m = load(kStrip);
    // A palette of 1 cannot hold both bones of a joint face, while 2 and 32 can hold the whole
    // strip in one combination.
    for (uint32_t palette : { 1u, 2u, 32u }) {
        BlendedMesh b;
        std::string error;
        ASSERT_TRUE(
            m.skin.convert_to_indexed_blended_mesh(m.mesh, mesh_systemmem | optimize_vertexcache, palette, b, error))
            << error;
        const Mesh& out = b.mesh;
        EXPECT_EQ(out.face_count(), m.mesh.face_count());
        // With one bone per palette, each copied vertex keeps only that bone's influence, so no
        // vertex carries more than one.
        EXPECT_EQ(b.max_influences, palette == 1 ? 1u : 2u) << palette;
        const VertexLayout& l = out.layout();
        EXPECT_EQ(out.fvf() & fvf_lastbeta_ubyte4, fvf_lastbeta_ubyte4);
        // The weight count is one fewer than the influences because the last weight is implied.
        EXPECT_EQ(l.weights, b.max_influences - 1);
        // For palettes 2 and 32 this demands a single combination. For palette 1 it always holds,
        // and the count is checked just below.
        EXPECT_EQ(palette == 1 ? b.combinations.size() : 1u, b.combinations.size()) << palette;
        if (palette == 1) {
            EXPECT_EQ(b.combinations.size(), 2u) << "one bone per combination splits the strip at the joint";
        }
        for (uint32_t c = 0; c < b.combinations.size(); ++c) {
            const BoneCombination& combo = b.combinations[c];
            // bone_ids always has palette entries, with unused slots filled with kNoBone.
            EXPECT_EQ(combo.bone_ids.size(), palette);
            EXPECT_EQ(combo.attribute, 0u) << "the combination keeps the material";
            for (uint32_t f = combo.face_start; f < combo.face_start + combo.face_count; ++f) {
                // After conversion a face's attribute is its combination number, not its material.
                EXPECT_EQ(out.attributes()[f], c);
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = out.indices()[f * 3 + k];
                    EXPECT_GE(v, combo.vertex_start);
                    EXPECT_LT(v, combo.vertex_start + combo.vertex_count);
                    uint8_t ids[4];
                    // The 4 palette-slot bytes at l.indices must each name a real bone for every
                    // influence in use.
                    std::memcpy(ids, out.vertex(v) + l.indices, 4);
                    for (uint32_t i = 0; i < b.max_influences; ++i)
                        EXPECT_NE(combo.bone_ids[ids[i]], kNoBone);
                }
            }
        }
        // The later attribute sort keeps the combinations' ranges.
        Mesh sorted = b.mesh;
        // The faces are already grouped by combination number in ascending order, so sorting by
        // attribute must leave every range where the conversion put it.
        sorted.optimize(optimize_attrsort | optimize_vertexcache);
        ASSERT_EQ(sorted.attribute_table().size(), b.combinations.size());
        for (uint32_t c = 0; c < b.combinations.size(); ++c) {
            const AttributeRange& r = sorted.attribute_table()[c];
            EXPECT_EQ(r.attribute, c);
            EXPECT_EQ(r.face_start, b.combinations[c].face_start);
            EXPECT_EQ(r.face_count, b.combinations[c].face_count);
            EXPECT_EQ(r.vertex_start, b.combinations[c].vertex_start);
            EXPECT_EQ(r.vertex_count, b.combinations[c].vertex_count);
        }
    }
}

TEST(IndexedBlending, WeightsFallCutToFourAndRenormalise)
{
    // One triangle; vertex 0 has five influences, vertex 1 none.
    std::string text = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
    // Vertex 2 gets 0.2 from every bone. Those five weights tie, so bones 0 to 3 are kept by
    // number and renormalised to 0.25 each.
    const float weights[5] = { 0.1f, 0.4f, 0.2f, 0.05f, 0.25f };
    for (int b = 0; b < 5; ++b)
        text += "SkinWeights { \"B" + std::to_string(b) + "\"; 2; 0, 2; " + std::to_string(weights[b])
            + ", 0.2; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
    text += "}";
    LoadedMesh m = load(text);
    BlendedMesh b;
    std::string error;
    // The face's bones are 1, 4, 2, 0 from vertex 0 and 0 to 3 from vertex 2, five in all. That
    // fits a palette of 8, so there is one combination.
    ASSERT_TRUE(m.skin.convert_to_indexed_blended_mesh(m.mesh, 0, 8, b, error)) << error;
    EXPECT_EQ(b.max_influences, 4u);
    const VertexLayout& l = b.mesh.layout();
    ASSERT_EQ(l.weights, 3u);
    // Vertex 0 comes first: bones 1, 4, 2, 0 by falling weight, renormalised over 0.95.
    float w[3];
    // The weights follow the 12-byte position directly.
    std::memcpy(w, b.mesh.vertex(0) + 12, 12);
    EXPECT_NEAR(w[0], 0.4f / 0.95f, 1e-6);
    EXPECT_NEAR(w[1], 0.25f / 0.95f, 1e-6);
    EXPECT_NEAR(w[2], 0.2f / 0.95f, 1e-6);
    uint8_t ids[4];
    std::memcpy(ids, b.mesh.vertex(0) + l.indices, 4);
    // Palette slots are translated back to bone numbers through the combination's bone_ids.
    const auto& palette = b.combinations[0].bone_ids;
    EXPECT_EQ(palette[ids[0]], 1u);
    EXPECT_EQ(palette[ids[1]], 4u);
    EXPECT_EQ(palette[ids[2]], 2u);
    EXPECT_EQ(palette[ids[3]], 0u);
    // Vertex 1 has no influence: bone 0 at weight 1.
    std::memcpy(w, b.mesh.vertex(1) + 12, 12);
    std::memcpy(ids, b.mesh.vertex(1) + l.indices, 4);
    EXPECT_EQ(w[0], 1.0f);
    EXPECT_EQ(w[1], 0.0f) << "unused weights are 0, so the implied last one is 0 too";
    EXPECT_EQ(palette[ids[0]], 0u);
}

TEST(IndexedBlending, RefusesWhatItCannotConvert)
{
    LoadedMesh cube = load(kCube, 1);
    BlendedMesh b;
    std::string error;
    // The cube has no SkinWeights, so its skin has no bones.
    EXPECT_FALSE(cube.skin.convert_to_indexed_blended_mesh(cube.mesh, 0, 4, b, error));
    EXPECT_NE(error.find("without bones"), std::string::npos);
    LoadedMesh strip = load(kStrip);
    // A palette of 0 is refused before the mesh is looked at.
    EXPECT_FALSE(strip.skin.convert_to_indexed_blended_mesh(strip.mesh, 0, 0, b, error));
    // The strip's skin covers 6 vertices and the cube mesh has 24, so the counts disagree.
    EXPECT_FALSE(strip.skin.convert_to_indexed_blended_mesh(cube.mesh, 0, 4, b, error));
    EXPECT_NE(error.find("vertices"), std::string::npos);
}
