/*
 * Checks that sample models written by xmaker in text and in binary form read back through
 * File::read with the standard templates as identical data trees, and that they load as identical
 * meshes. It also checks that particular models hold what the mesh loader and the skin converter
 * use. read_model builds, writes and parses one model, load_meshes walks every top-level object
 * depth first and loads each Mesh it finds, and expect_same_tree compares two trees member by
 * member.
 */
#include "tools/xfile-maker/sample_models.h"

#include "platform/mesh/mesh_loader.h"
#include "platform/xfile/file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace plat::xfile;
using plat::mesh::LoadedMesh;

namespace {

// The triangle count is passed on to make_model. Failures are recorded with EXPECT rather than
// ASSERT, so the helper still returns, giving a null file when parsing fails.
std::unique_ptr<File> read_model(const std::string& name, xmaker::Form form, uint32_t triangles = 0)
{
    auto model = xmaker::make_model(name, triangles);
    EXPECT_TRUE(model);
    const auto bytes = xmaker::write_file(*model, form);
    std::string error;
    auto file = File::read(bytes, Templates::standard(), error);
    EXPECT_TRUE(file) << name << ": " << error;
    return file;
}

// Every Mesh object of the file, depth first.
void collect_meshes(Data d, std::vector<Data>& out)
{
    // References are skipped, so a reference to a Mesh is not collected as a second mesh.
    if (!d || d.is_reference())
        return;
    if (d.type_id() == ids::mesh)
        out.push_back(d);
    for (size_t i = 0; i < d.child_count(); ++i)
        collect_meshes(d.child(i), out);
}

std::vector<LoadedMesh> load_meshes(const File& file)
{
    std::vector<Data> meshes;
    for (size_t i = 0; i < file.size(); ++i)
        collect_meshes(file.top(i), meshes);
    // The vector is sized up front so each load writes into its own slot. Index i of the result
    // matches index i of meshes even when a load fails.
    std::vector<LoadedMesh> out(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        std::string error;
        EXPECT_TRUE(plat::mesh::load_skin_mesh(meshes[i], plat::mesh::mesh_systemmem, out[i], error)) << error;
    }
    return out;
}

void expect_same_tree(Data x, Data y)
{
    // If only one side is present, the comparison of this branch stops here.
    ASSERT_EQ(bool(x), bool(y));
    if (!x)
        return;
    EXPECT_EQ(x.type_id(), y.type_id());
    EXPECT_EQ(x.name(), y.name());
    EXPECT_EQ(x.is_reference(), y.is_reference());
    // The lock sizes must match before members are compared at their offsets within each lock.
    ASSERT_EQ(x.lock().size(), y.lock().size()) << x.name();
    const Object& ox = *x.object();
    for (const Member& m : ox.type().members) {
        auto sx = ox.member(m.name), sy = y.object()->member(m.name);
        ASSERT_TRUE(sx && sy);
        // String members are read through LockReader and compared as text. All other members are
        // compared byte for byte over the member's size.
        if (m.primitive == Primitive::String) {
            LockReader rx(x.lock().subspan(sx->offset)), ry(y.lock().subspan(sy->offset));
            const char *a = nullptr, *b = nullptr;
            ASSERT_TRUE(rx.string(a) && ry.string(b));
            EXPECT_STREQ(a, b);
        } else {
            // A bytewise compare means a float written as text must parse to exactly the same bits
            // as the binary value.
            EXPECT_EQ(0, std::memcmp(x.lock().data() + sx->offset, y.lock().data() + sy->offset, sx->size))
                << x.name() << "." << m.name;
        }
    }
    ASSERT_EQ(x.child_count(), y.child_count());
    for (size_t i = 0; i < x.child_count(); ++i)
        expect_same_tree(x.child(i), y.child(i));
}

} // namespace

TEST(SampleModels, TextAndBinaryGiveEqualTreesAndMeshes)
{
    for (const char* name : { "cube", "strip", "ground" }) {
        SCOPED_TRACE(name);
        auto text = read_model(name, xmaker::Form::Text);
        auto binary = read_model(name, xmaker::Form::Binary);
        ASSERT_TRUE(text && binary);
        ASSERT_EQ(text->size(), binary->size());
        for (size_t i = 0; i < text->size(); ++i)
            expect_same_tree(text->top(i), binary->top(i));
        // Only the text file is required to read without warnings.
        EXPECT_TRUE(text->warnings().empty());
        auto a = load_meshes(*text), b = load_meshes(*binary);
        // Each of these three models holds exactly one Mesh.
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_TRUE(std::ranges::equal(a[0].mesh.vertices(), b[0].mesh.vertices()));
        EXPECT_TRUE(std::ranges::equal(a[0].mesh.indices(), b[0].mesh.indices()));
        EXPECT_TRUE(std::ranges::equal(a[0].mesh.attributes(), b[0].mesh.attributes()));
        EXPECT_EQ(a[0].adjacency, b[0].adjacency);
        ASSERT_EQ(a[0].materials.size(), b[0].materials.size());
        for (size_t m = 0; m < a[0].materials.size(); ++m) {
            EXPECT_EQ(a[0].materials[m].diffuse, b[0].materials[m].diffuse);
            EXPECT_EQ(a[0].materials[m].texture_filename, b[0].materials[m].texture_filename);
        }
        ASSERT_EQ(a[0].skin.bone_count(), b[0].skin.bone_count());
        for (uint32_t bone = 0; bone < a[0].skin.bone_count(); ++bone) {
            EXPECT_EQ(a[0].skin.bone(bone).vertices, b[0].skin.bone(bone).vertices);
            EXPECT_EQ(a[0].skin.bone(bone).weights, b[0].skin.bone(bone).weights);
            EXPECT_EQ(a[0].skin.bone_offset(bone), b[0].skin.bone_offset(bone));
        }
    }
}

TEST(SampleModels, CubeHoldsWhatTheLoaderLooksFor)
{
    auto file = read_model("cube", xmaker::Form::Binary);
    // The frame tree is the second top-level object. Inside it, Box is the second child of Root.
    ASSERT_EQ(file->size(), 2u);
    Data root = file->top(1);
    EXPECT_EQ(root.type_id(), ids::frame);
    EXPECT_EQ(root.name(), "Root");
    Data box = root.child(1);
    EXPECT_EQ(box.name(), "Box");
    EXPECT_EQ(box.child(0).type_id(), ids::frame_transform_matrix);
    // 64 bytes is one 4x4 matrix of 4-byte floats.
    EXPECT_EQ(box.child(0).lock().size(), 64u);
    auto meshes = load_meshes(*file);
    ASSERT_EQ(meshes.size(), 1u);
    const LoadedMesh& m = meshes[0];
    // The 24 vertices are 4 per side over 6 sides, and the 12 faces are 2 triangles per side.
    EXPECT_EQ(m.mesh.vertex_count(), 24u);
    EXPECT_EQ(m.mesh.face_count(), 12u);
    ASSERT_EQ(m.materials.size(), 2u);
    EXPECT_EQ(m.materials[0].texture_filename, "maps\\cube.png");
    EXPECT_EQ(m.materials[1].diffuse, (std::array<float, 4> { 1, 0, 0, 1 }));
    // Side k covers faces 2k and 2k+1, so face 5 is the last face of the third side and face 6 is
    // the first face of the fourth.
    EXPECT_EQ(m.mesh.attributes()[5], 0u);
    EXPECT_EQ(m.mesh.attributes()[6], 1u) << "the fourth side and those past the list take material 1";
    EXPECT_EQ(m.mesh.attributes()[11], 1u);
}

TEST(SampleModels, StripCarriesBonesAndTheBendAnimation)
{
    auto file = read_model("strip", xmaker::Form::Text);
    ASSERT_EQ(file->size(), 2u);
    Data set = file->top(1);
    EXPECT_EQ(set.type_id(), ids::animation_set);
    EXPECT_EQ(set.name(), "Bend");
    ASSERT_EQ(set.child_count(), 2u);
    Data bend1 = set.child(0);
    EXPECT_EQ(bend1.type_id(), ids::animation);
    EXPECT_TRUE(bend1.child(0).is_reference());
    EXPECT_EQ(bend1.child(0).name(), "Bone1");
    // Rotation keys: type, count, then per key time, 4, w, x, y, z.
    LockReader r(bend1.child(1).lock());
    // type starts at 9 so that a read which leaves it untouched cannot pass the check against 0.
    uint32_t type = 9, count = 0, time = 0, values = 0;
    float w = 0;
    // The 24 skipped bytes are the whole first key (time, 4, and four floats, at 4 bytes each), so
    // time, values and w are read from the second key.
    ASSERT_TRUE(r.u32(type) && r.u32(count) && r.skip(24) && r.u32(time) && r.u32(values) && r.f32(w));
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(time, 160u);
    EXPECT_EQ(values, 4u);
    EXPECT_FLOAT_EQ(w, 0.7071f);
    Data bend0 = set.child(1);
    ASSERT_EQ(bend0.child_count(), 4u);
    std::vector<uint32_t> types;
    // Child 0 is skipped, and the first word of each remaining child is its key type.
    for (size_t i = 1; i < 4; ++i) {
        LockReader k(bend0.child(i).lock());
        uint32_t t = 0;
        k.u32(t);
        types.push_back(t);
    }
    EXPECT_EQ(types, (std::vector<uint32_t> { 2, 1, 4 }));
    LockReader matrix_key(bend0.child(3).lock());
    // 8 bytes are the type and count words. The 72 bytes are one key: time (4), value count (4)
    // and 16 floats (64).
    EXPECT_EQ(matrix_key.left(), 8u + 72u) << "one matrix key";

    auto meshes = load_meshes(*file);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].skin.bone_count(), 2u);
    EXPECT_EQ(meshes[0].skin.max_vertex_influences(), 2u);
    // Palettes 1, 2 and 32: one combination per bone, or one for the whole strip.
    for (uint32_t palette : { 1u, 2u, 32u }) {
        plat::mesh::BlendedMesh b;
        std::string error;
        ASSERT_TRUE(meshes[0].skin.convert_to_indexed_blended_mesh(meshes[0].mesh, 0, palette, b, error)) << error;
        // A palette of 1 fits one bone at a time, so each of the two bones gets its own
        // combination. Palettes of 2 or more hold both bones in one combination.
        EXPECT_EQ(b.combinations.size(), palette == 1 ? 2u : 1u) << palette;
        b.mesh.optimize(plat::mesh::optimize_attrsort | plat::mesh::optimize_vertexcache);
        // After the attribute sort, each attribute table entry must cover the same face range as
        // the combination at the same index.
        ASSERT_EQ(b.mesh.attribute_table().size(), b.combinations.size());
        for (size_t c = 0; c < b.combinations.size(); ++c) {
            EXPECT_EQ(b.mesh.attribute_table()[c].face_start, b.combinations[c].face_start);
            EXPECT_EQ(b.mesh.attribute_table()[c].face_count, b.combinations[c].face_count);
        }
    }
}

TEST(SampleModels, TubeConvertsIntoCombinationsWithinThePalette)
{
    auto file = read_model("tube", xmaker::Form::Binary, 4096);
    auto meshes = load_meshes(*file);
    ASSERT_EQ(meshes.size(), 1u);
    const LoadedMesh& m = meshes[0];
    EXPECT_EQ(m.mesh.face_count(), 4096u);
    EXPECT_EQ(m.skin.bone_count(), 32u);
    plat::mesh::BlendedMesh b;
    std::string error;
    // With 32 bones and a palette of 8, the faces cannot all fit one combination. The face counts
    // of all combinations must still add up to 4096.
    ASSERT_TRUE(m.skin.convert_to_indexed_blended_mesh(m.mesh, 0, 8, b, error)) << error;
    EXPECT_GT(b.combinations.size(), 1u);
    EXPECT_EQ(b.max_influences, 2u);
    uint32_t faces = 0;
    for (const auto& c : b.combinations)
        faces += c.face_count;
    EXPECT_EQ(faces, 4096u);
    // An unknown model name gives an empty result.
    EXPECT_FALSE(xmaker::make_model("teapot"));
}
