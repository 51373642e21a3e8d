/*
 * Tests CModelLoader by building small .x files, either from named samples or as inline text, and
 * loading them through the fixture's Load helper. Load returns the model and the load's log. Most
 * tests check the frame and mesh tree, materials, key curves and bone palettes, then release the
 * model. Other tests cover reading through the file system and an archive, the bone and size
 * limits, device loss and drawing a loaded cube. SetUp starts key curves before the model system,
 * and TearDown stops them in the reverse order.
 */
#include "engine/model3d/model_loader.h"

#include "engine/core/file_system.h"
#include "engine/model3d/camera.h"
#include "engine/model3d/key_curve.h"
#include "engine/model3d/material.h"
#include "engine/model3d/mesh.h"
#include "engine/model3d/model3d_test_support.h"
#include "engine/model3d/zoro_shader.h"
#include "tools/pack/pack_writer.h"
#include "tools/xfile-maker/sample_models.h"

#include <filesystem>
#include <fstream>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using xmaker::Node;
using V = xmaker::Value;

// The named sample from xmaker, written as text or binary; the expectation only records a missing
// sample, so callers must pass known names.
std::vector<uint8_t> Sample(const char* name, xmaker::Form form)
{
    const std::optional<std::vector<Node>> model = xmaker::make_model(name);
    EXPECT_TRUE(model.has_value());
    return xmaker::write_file(*model, form);
}

// The string's bytes without a terminator, so the loader sees exactly the characters given.
std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class ModelLoaderTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        // The device comes first, then key curves, then the model system; the model system's
        // initialisation must succeed or the test stops.
        Model3DDeviceTest::SetUp();
        KeyCurveInitialize();
        ASSERT_TRUE(ModelInitialize());
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp, so the model system goes before the key
        // curves it may still use.
        ModelFinalize();
        KeyCurveReleaseAll();
        Model3DDeviceTest::TearDown();
    }
    // The loaded model (released by the test), or null; the log of the load in log.
    CModel* Load(const std::vector<uint8_t>& bytes, std::string* log = nullptr)
    {
        // Empties the shared log, so the text handed back afterwards holds only this load's
        // messages.
        log_.Take();
        CModel* model = nullptr;
        {
            // Scoped so the loader is destroyed before the log is taken; the model outlives it
            // because GetModel adds a reference.
            CModelLoader loader;
            const bool loaded
                = loader.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 2, 0, ModelGetManager());
            // A failed load leaves no model to hand out.
            EXPECT_EQ(loaded, loader.GetModel(&model));
        }
        if (log)
            *log = log_.Take();
        return model;
    }
};

// Compares all sixteen elements with a tolerance of 1e-4 and names the row and column of any that
// differ.
void ExpectMatrix(const CMatrix& expected, const CMatrix& got, const char* what)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.m[r][c], got.m[r][c], 1e-4f) << what << " row " << r << " column " << c;
}

// Each sample is loaded as text and then as binary, and both loads must give the same frame names,
// mesh count, skinning and tree dump. In the dump, each level is indented by one more full-width
// space, and mesh names are in bold.
TEST_F(ModelLoaderTest, SamplesLoadTheSameFromTextAndBinary)
{
    struct Case {
        const char* model;
        std::vector<std::string> frames;
        uint32_t meshes;
        bool skinned;
        const char* dump;
    };
    const Case cases[] = {
        { "cube", { "Root", "Box" }, 1, false, "[ Root ]\n　[ Box ]\n　　[bold][ BoxMesh ][/]\n" },
        { "strip", { "Bone0", "Bone1" }, 1, true, "[ Bone0 ]\n　[bold][ StripMesh ][/]\n　[ Bone1 ]\n" },
        { "ground", { "Ground" }, 1, false, "[ Ground ]\n　[bold][ GroundMesh ][/]\n" },
    };
    for (const Case& c : cases) {
        std::vector<MeshVertex> firstForm;
        for (xmaker::Form form : { xmaker::Form::Text, xmaker::Form::Binary }) {
            std::string log;
            CModel* model = Load(Sample(c.model, form), &log);
            ASSERT_NE(nullptr, model) << c.model << "\n" << log;
            EXPECT_NE(std::string::npos, log.find(c.dump)) << c.model << "\n" << log;
            EXPECT_NE(std::string::npos, log.find("[green]Complete --->[/]")) << log;
            // Any red text in the log marks an error, even when the load succeeded.
            EXPECT_EQ(std::string::npos, log.find("[red]")) << log;
            ASSERT_EQ(c.frames.size(), model->GetFrameCount()) << c.model;
            for (size_t i = 0; i < c.frames.size(); ++i)
                EXPECT_STREQ(c.frames[i].c_str(), model->GetFrameArray()[i]->GetName());
            ASSERT_EQ(c.meshes, model->GetMeshCount());
            EXPECT_EQ(c.skinned, model->GetMeshArray()[0]->IsSkinned());
            // Both forms give the same vertices, byte for byte.
            CVertexBuffer* vertices = model->GetMeshArray()[0]->GetVertices();
            const std::vector<MeshVertex> these(vertices->GetBuffer(), vertices->GetBuffer() + vertices->GetCount());
            // The text load fills firstForm, and the binary load that follows is compared with it
            // byte for byte.
            if (firstForm.empty())
                firstForm = these;
            else
                EXPECT_EQ(0, std::memcmp(firstForm.data(), these.data(), these.size() * sizeof(MeshVertex))) << c.model;
            // The sizes are checked separately, because memcmp only covers the length of the
            // current form.
            EXPECT_EQ(firstForm.size(), these.size()) << c.model;
            model->Release();
        }
    }
}

TEST_F(ModelLoaderTest, CubeMaterialsKeepTheirColoursAndTextureNames)
{
    // The cube's first material has a texture and the second is a plain red with power 16.
    CModel* model = Load(Sample("cube", xmaker::Form::Binary));
    ASSERT_NE(nullptr, model);
    CBaseMesh* mesh = model->GetMeshArray()[0];
    ASSERT_EQ(2u, mesh->GetMaterialCount());
    char name[CMaterial::kTextureNameSize];
    mesh->GetMaterial(0)->GetTextureName(0, name);
    // The path in the file has a folder, and only the part after the last backslash is kept.
    EXPECT_STREQ("cube.png", name); // the folder part goes
    const Material3D& textured = mesh->GetMaterial(0)->GetMaterial();
    EXPECT_FLOAT_EQ(1, textured.diffuse[0]);
    EXPECT_FLOAT_EQ(0.3f, textured.ambient[1]);
    const Material3D& red = mesh->GetMaterial(1)->GetMaterial();
    EXPECT_FLOAT_EQ(1, red.diffuse[0]);
    EXPECT_FLOAT_EQ(0, red.diffuse[1]);
    EXPECT_FLOAT_EQ(16, red.power);
    EXPECT_FLOAT_EQ(0.3f, red.ambient[0]);
    // The Box frame's matrix from the file: one unit up.
    EXPECT_FLOAT_EQ(1, model->GetFrameArray()[1]->GetWorldMatrix().m[3][1]);
    model->Release();
}

TEST_F(ModelLoaderTest, StripCurvesAndPaletteFollowTheBend)
{
    // Bone0 lifts the strip, and Bone1 turns about y over 160 ticks in the set "Bend".
    CModel* model = Load(Sample("strip", xmaker::Form::Text));
    ASSERT_NE(nullptr, model);
    ASSERT_EQ(1u, model->GetAnimationSetCount());
    CAnimationSet* set = model->GetAnimationSet(0);
    EXPECT_STREQ("Bend", set->GetName());
    // The set's value is its largest key time, here 160.
    EXPECT_EQ(160u, set->GetValue());

    CFrame* bone1 = model->GetFrameArray()[1];
    CAnimation* bend1 = bone1->GetAnimation(0);
    ASSERT_NE(nullptr, bend1);
    EXPECT_STREQ("Bone1", bend1->GetName());
    // The rotation curve gives an index into rotationKeys. At time 160 its value is 1, which picks
    // the quarter turn (0, -0.7071, 0, 0.7071): cos and sin of 45 degrees, a turn of -90 degrees
    // about y.
    const KeyCurveRecord* index = KeyCurveGetRecord(bend1->rotationCurve);
    ASSERT_NE(nullptr, index);
    ASSERT_EQ(2u, index->count);
    EXPECT_FLOAT_EQ(160, index->keys[1].time);
    EXPECT_FLOAT_EQ(1, index->keys[1].value);
    ASSERT_EQ(2u, bend1->GetRotationKeyCount());
    const QuaternionKey expected[3] = { { 0, 0, 0, 1 }, { 0, -0.7071f, 0, 0.7071f }, { 0, -0.7071f, 0, 0.7071f } };
    // Index 2 is checked as well, and it holds the same quarter turn as index 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(expected[i].y, bend1->rotationKeys[i].y) << i;
        EXPECT_FLOAT_EQ(expected[i].w, bend1->rotationKeys[i].w) << i;
    }
    // -1 means the animation has no curve for position x.
    EXPECT_EQ(-1, bend1->positionCurves[0]);

    // Bone0's matrix key came after its position and scale keys and replaced both.
    CAnimation* bend0 = model->GetFrameArray()[0]->GetAnimation(0);
    ASSERT_NE(nullptr, bend0);
    // After the matrix key, Bone0's positionCurves[1] curve holds one key.
    EXPECT_EQ(1u, KeyCurveGetRecord(bend0->positionCurves[1])->count);

    auto* strip = static_cast<CBoneMesh*>(model->GetMeshArray()[0]);
    CMatrix identity;
    identity.Identity();
    // Time 0: no turn; Bone0 lifts everything by a quarter.
    model->UpdateAnimation(0, 0, KeyInterpolationMode::Linear);
    model->UpdateTransform(&identity);
    // The identity matrix with 0.25 in the y translation.
    const CMatrix lifted(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.25f, 0, 1);
    ExpectMatrix(lifted, strip->PaletteEntry(0), "bone 0 at 0");
    ExpectMatrix(lifted, strip->PaletteEntry(1), "bone 1 at 0");
    // Time 160: Bone1 has turned a quarter about y round the joint at x = 1, so the strip's end
    // (2, 0, 0) goes to (1, 0.25, 1).
    model->UpdateAnimation(160, 160, KeyInterpolationMode::Linear);
    model->UpdateTransform(&identity);
    ExpectMatrix(lifted, strip->PaletteEntry(0), "bone 0 at 160");
    ExpectMatrix(
        CMatrix(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0.25f, -1, 1), strip->PaletteEntry(1), "bone 1 at 160");
    model->Release();
}

// Exporters often write each object as a tree of its own: the trees load whole under one root,
// their meshes are all collected, and an animation of the second tree moves it.
TEST_F(ModelLoaderTest, TwoTopLevelFramesLoadWholeUnderOneRoot)
{
    // Both forms must give the same tree: a FRAME_ROOT holding Left and Right, and RightTop under
    // Right.
    for (xmaker::Form form : { xmaker::Form::Text, xmaker::Form::Binary }) {
        std::string log;
        CModel* model = Load(Sample("pair", form), &log);
        ASSERT_NE(nullptr, model) << log;
        EXPECT_EQ(std::string::npos, log.find("[red]")) << log;
        EXPECT_NE(std::string::npos,
            log.find("[ FRAME_ROOT ]\n　[ Left ]\n　　[bold][ LeftBox ][/]\n　[ Right ]\n　　[bold][ RightBox ][/]\n"
                     "　　[ RightTop ]\n　　　[bold][ RightTopBox ][/]\n"))
            << log;
        const std::vector<std::string> frames { "FRAME_ROOT", "Left", "Right", "RightTop" };
        ASSERT_EQ(frames.size(), model->GetFrameCount());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_STREQ(frames[i].c_str(), model->GetFrameArray()[i]->GetName());
        const std::vector<std::string> meshes { "LeftBox", "RightBox", "RightTopBox" };
        ASSERT_EQ(meshes.size(), model->GetMeshCount());
        for (size_t i = 0; i < meshes.size(); ++i)
            EXPECT_STREQ(meshes[i].c_str(), model->GetMeshArray()[i]->GetName());

        ASSERT_EQ(1u, model->GetAnimationSetCount());
        CFrame* right = model->GetFrameArray()[2];
        CFrame* top = model->GetFrameArray()[3];
        ASSERT_NE(nullptr, right->GetAnimation(0));
        CMatrix identity;
        identity.Identity();
        struct Case {
            float time, rightY;
        };
        // Right's y translation goes linearly from 0 to 1 over 160 ticks, so it is 0.5 at tick 80,
        // while Left stays at x = -1.5.
        for (const Case c : { Case { 0, 0 }, Case { 80, 0.5f }, Case { 160, 1 } }) {
            model->UpdateAnimation(c.time, c.time, KeyInterpolationMode::Linear);
            model->UpdateTransform(&identity);
            EXPECT_NEAR(-1.5f, model->GetFrameArray()[1]->GetWorldMatrix().m[3][0], 1e-5f) << c.time;
            EXPECT_NEAR(1.5f, right->GetWorldMatrix().m[3][0], 1e-5f) << c.time;
            EXPECT_NEAR(c.rightY, right->GetWorldMatrix().m[3][1], 1e-5f) << c.time;
            // The child frame rides on its parent's animation.
            EXPECT_NEAR(c.rightY + 1, top->GetWorldMatrix().m[3][1], 1e-5f) << c.time;
        }
        model->Release();
    }
}

// A small .x text around one Animation of the frame "F", with the given AnimationKey body.
std::string AnimatedFrame(const std::string& key)
{
    // Frame F has the identity matrix, and the Animation names F by reference in braces; the key
    // text goes inside the AnimationKey.
    return "xof 0303txt 0032\nFrame F { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }\n"
           "AnimationSet S { Animation { {F} AnimationKey { "
        + key + " } } }\n";
}

// The key body is the key type, the key count, then for each key its time, its value count and its
// values. Type 2 keys feed the position curves.
TEST_F(ModelLoaderTest, DamagedAndOutOfOrderKeys)
{
    struct Case {
        const char* what;
        std::string key;
        bool loads, red;
        int32_t keys; // keys of the position x curve, -1 for none
    };
    const Case cases[] = {
        // The reader itself refuses a count its data does not hold: the whole file goes.
        { "count past the data", "2; 5; 0;3;1,2,3;;, 10;3;4,5,6;;;", false, true, -1 },
        { "no keys", "2; 0;;", true, true, -1 },
        { "wrong value count", "2; 2; 0;3;1,2,3;;, 10;2;4,5;;;", true, true, -1 },
        { "key type 3", "3; 1; 0;3;1,2,3;;;", true, false, -1 },
        { "out of order", "2; 3; 20;3;3,0,0;;, 0;3;1,0,0;;, 10;3;2,0,0;;;", true, false, 3 },
    };
    for (const Case& c : cases) {
        std::string log;
        CModel* model = Load(Text(AnimatedFrame(c.key)), &log);
        EXPECT_EQ(c.red, log.find("[red]") != std::string::npos) << c.what << "\n" << log;
        ASSERT_EQ(c.loads, model != nullptr) << c.what << "\n" << log;
        if (!model)
            continue;
        CAnimation* animation = model->GetFrameArray()[0]->GetAnimation(0);
        ASSERT_NE(nullptr, animation) << c.what;
        const KeyCurveRecord* x = KeyCurveGetRecord(animation->positionCurves[0]);
        // A missing record counts as -1, the same as a case that expects no curve.
        EXPECT_EQ(c.keys, x ? static_cast<int32_t>(x->count) : -1) << c.what;
        if (x && x->count == 3) {
            EXPECT_FLOAT_EQ(0, x->keys[0].time);
            EXPECT_FLOAT_EQ(1, x->keys[0].value);
            EXPECT_FLOAT_EQ(3, x->keys[2].value);
        }
        model->Release();
    }
}

// Key times are whole ticks up to the top of the u32 range; the set's value is the largest of
// them even where its float rounds up past that range.
TEST_F(ModelLoaderTest, KeyTimesAtTheTopOfTheirRange)
{
    const struct {
        const char* key;
        uint32_t value;
    } cases[] = {
        { "2; 2; 0;3;1,2,3;;, 4294967295;3;4,5,6;;;", 4294967295u },
        { "2; 2; 4294967100;3;1,2,3;;, 10;3;4,5,6;;;", 4294967040u }, // as the float holds it
        { "2; 1; 16777216;3;1,2,3;;;", 16777216u },
    };
    for (const auto& c : cases) {
        std::string log;
        CModel* model = Load(Text(AnimatedFrame(c.key)), &log);
        ASSERT_NE(model, nullptr) << c.key << "\n" << log;
        EXPECT_EQ(c.value, model->GetAnimationSetValue(0)) << c.key;
        model->Release();
    }
}

TEST_F(ModelLoaderTest, TopLevelShapes)
{
    // Each mesh is three corners and one triangle; other differs only in its name N.
    const std::string mesh = "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    const std::string other = "Mesh N { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        const char* topName;
        uint32_t frames, meshes;
    };
    const Case cases[] = {
        { "only a mesh", "xof 0303txt 0032\n" + mesh, true, "FRAME_ROOT", 1, 1 },
        { "two meshes on one frame", "xof 0303txt 0032\nFrame A { " + mesh + mesh + "}\n", true, "A", 1, 1 },
        // Several top-level objects gather under one root; each top-level mesh has a frame of
        // its own, named after it.
        { "two top frames", "xof 0303txt 0032\nFrame A { }\nFrame B { Frame C { } }\n", true, "FRAME_ROOT", 4, 0 },
        { "two top meshes", "xof 0303txt 0032\n" + mesh + other, true, "FRAME_ROOT", 3, 2 },
        { "a frame with a mesh, then a top mesh", "xof 0303txt 0032\nFrame A { " + mesh + "}\n" + other, true,
            "FRAME_ROOT", 3, 2 },
        { "unnamed frame", "xof 0303txt 0032\nFrame { }\n", true, "NO_NAME", 1, 0 },
        { "material past the list",
            "xof 0303txt 0032\nFrame F { Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
            "MeshMaterialList { 1; 1; 3;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n",
            true, "F", 1, 0 },
        { "nothing to show", "xof 0303txt 0032\nMaterial X { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n", false, "", 0, 0 },
        { "not a .x file", "hello", false, "", 0, 0 },
    };
    for (const Case& c : cases) {
        std::string log;
        CModel* model = Load(Text(c.text), &log);
        EXPECT_EQ(c.loads, model != nullptr) << c.what << "\n" << log;
        if (!model) {
            // Every failed load must leave a red message in the log.
            EXPECT_NE(std::string::npos, log.find("[red]")) << c.what;
            continue;
        }
        EXPECT_STREQ(c.topName, model->GetTopFrame()->GetName()) << c.what;
        EXPECT_EQ(c.frames, model->GetFrameCount()) << c.what;
        EXPECT_EQ(c.meshes, model->GetMeshCount()) << c.what;
        model->Release();
    }
}

// A mesh of one triangle skinned to `bones` bones, all named after frames that do not exist but
// the first.
std::vector<uint8_t> SkinnedTriangle(uint32_t bones)
{
    // The mesh data is the vertex count, three corners with z = 0, a face count of 1 and the face
    // 0, 1, 2.
    Node mesh { "Mesh", "Skin", {}, {} };
    mesh.add({ V::i(3) });
    const float corners[3][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
    for (const auto& corner : corners)
        mesh.add({ V::f(corner[0]), V::f(corner[1]), V::f(0) });
    mesh.add({ V::i(1) });
    mesh.add({ V::i(3), V::i(0), V::i(1), V::i(2) });
    // Each SkinWeights entry gives a bone name, one weight of 1.0 on vertex b % 3, and an identity
    // offset matrix, whose ones fall at 0, 5, 10 and 15, where i % 5 == 0.
    for (uint32_t b = 0; b < bones; ++b) {
        Node w { "SkinWeights", "", {}, {} };
        // Only bone 0 names the existing frame F; Bone1 and later name no frame.
        w.add({ V::s(b == 0 ? "F" : "Bone" + std::to_string(b)) });
        w.add({ V::i(1) });
        w.add({ V::i(b % 3) });
        w.add({ V::f(1.0f) });
        std::vector<V> identity;
        for (int i = 0; i < 16; ++i)
            identity.push_back(V::f(i % 5 == 0 ? 1.0f : 0.0f));
        w.add(identity);
        mesh.children.push_back(std::move(w));
    }
    Node frame { "Frame", "F", {}, {} };
    frame.children.push_back(std::move(mesh));
    return xmaker::write_file({ frame }, xmaker::Form::Binary);
}

TEST_F(ModelLoaderTest, BoneLimitAndUnknownBones)
{
    struct Case {
        uint32_t bones;
        bool loaded, skinned;
    };
    // With no bones the mesh is plain. At 48 bones, the limit, the mesh stays skinned. At 49 the
    // mesh is left out, but frame F still loads the model.
    for (const Case& c : { Case { 0, true, false }, Case { 48, true, true }, Case { 49, false, false } }) {
        std::string log;
        CModel* model = Load(SkinnedTriangle(c.bones), &log);
        ASSERT_NE(nullptr, model) << c.bones << "\n" << log;
        EXPECT_EQ(c.loaded ? 1u : 0u, model->GetMeshCount()) << c.bones << "\n" << log;
        if (c.loaded) {
            EXPECT_EQ(c.skinned, model->GetMeshArray()[0]->IsSkinned()) << c.bones;
        }
        if (c.bones == 49) {
            // The red message for the limit of 48.
            EXPECT_NE(std::string::npos, log.find("[red]１つのメッシュに使えるボーン数は 48 までです[/]")) << log;
        }
        if (c.bones == 48) {
            // Linking fails for the 47 bones that have no frame and logs red, yet the mesh keeps
            // its skin.
            EXPECT_NE(std::string::npos, log.find("[red]LinkBones")) << log; // Bone1..Bone47 have no frame
        }
        model->Release();
    }
}

// Only a backslash splits the path, so forward slashes stay in the name.
TEST_F(ModelLoaderTest, TextureNamesSplitAtTheLastBackslashOnly)
{
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        { "maps\\wood.bmp", "wood.bmp" },
        { "a\\b\\c.png", "c.png" },
        { "maps/wood.bmp", "maps/wood.bmp" },
        { "plain.png", "plain.png" },
        { "\x95\\\\x.png", "x.png" }, // the first '\' is the trail byte of a two-byte character
        { "\x95\\x.png", "\x95\\x.png" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, ModelTextureFileName(c.path)) << c.path;
}

TEST_F(ModelLoaderTest, LoadedMeshesSurviveALossAndAReset)
{
    CModel* model = Load(Sample("cube", xmaker::Form::Text));
    ASSERT_NE(nullptr, model);
    CBaseMesh* mesh = model->GetMeshArray()[0];
    // The software device drops its resources, and the reset must rebuild the mesh's vertex and
    // index buffers.
    Zoro3D_GetDevice()->software().simulate_device_loss();
    Zoro3D_ResetDevice(true);
    EXPECT_NE(nullptr, mesh->GetVertices()->GetVertexBuffer());
    EXPECT_NE(nullptr, mesh->GetIndices()->GetIndexBuffer());
    model->Release();
}

TEST_F(ModelLoaderTest, SamplesLoadLooseAndFromAnArchive)
{
    // mkdtemp replaces the XXXXXX in place, which is why the path is a writable std::string.
    std::string folder = (std::filesystem::temp_directory_path() / "tessaly_models_XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    std::vector<PackSource> sources;
    for (const char* name : { "cube", "strip", "ground" })
        for (xmaker::Form form : { xmaker::Form::Text, xmaker::Form::Binary }) {
            const std::string file = std::string(name) + (form == xmaker::Form::Binary ? "_bin" : "") + ".x";
            // Each file goes both into the archive sources and loose under resource/MODEL, under
            // the same name.
            sources.push_back({ "resource\\MODEL\\" + file, Sample(name, form), false });
            std::filesystem::create_directories(folder + "/resource/MODEL");
            std::ofstream out(folder + "/resource/MODEL/" + file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(sources.back().data.data()),
                static_cast<std::streamsize>(sources.back().data.size()));
        }
    // The archive holds the files stored, under the same names: models are read as streams,
    // which see an entry as it is stored.
    const std::string pack = folder + "/models.pak";
    std::string error;
    ASSERT_TRUE(PackWriteFile(pack, sources, &error)) << error;

    for (bool packed : { false, true }) {
        const std::string looseFolder = folder + "/";
        const std::string emptyFolder = folder + "/none/";
        // Loose runs point slot 0 at the folder with no archive. Packed runs point it at an empty
        // folder plus the archive, so packed loads can only be served from the archive.
        FileSetPackFile(0, packed ? emptyFolder.c_str() : looseFolder.c_str(), packed ? pack.c_str() : nullptr);
        for (const PackSource& source : sources) {
            CModelLoader loader;
            log_.Take();
            ASSERT_TRUE(loader.LoadFromFile(source.name.c_str(), 2, 0, ModelGetManager()))
                << source.name << (packed ? " packed" : " loose") << "\n"
                << log_.Take();
            CModel* model = nullptr;
            ASSERT_TRUE(loader.GetModel(&model));
            EXPECT_EQ(1u, model->GetMeshCount()) << source.name;
            // substr(15) drops the 15 characters of "resource\MODEL\", leaving the file name,
            // which the model's name must contain.
            EXPECT_NE(std::string::npos, std::string(model->GetName()).find(source.name.substr(15)))
                << model->GetName();
            model->Release();
        }
        // The slot is cleared after each run, so later tests and the next run start without it.
        FileSetPackFile(0, nullptr, nullptr);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(ModelLoaderTest, ALoadedCubeDrawsUnderACamera)
{
    CameraInitialize();
    LightInitialize();
    // The view leaves the world as it is; the projection shrinks it to a quarter and pushes it
    // half a unit into the depth range.
    auto* slot = new CameraSlot;
    slot->view.Identity();
    slot->projection.Scaling(0.25f, 0.25f, 0.25f);
    // A depth offset of 0.5, in the translation row of the projection.
    slot->projection.m[3][2] = 0.5f;
    slot->viewProjection = slot->view * slot->projection;
    ASSERT_TRUE(CameraSetSlot(1, slot));
    CameraApply(1);

    CModel* model = Load(Sample("cube", xmaker::Form::Text));
    ASSERT_NE(nullptr, model);
    uint32_t flags = 0;
    // Flag 0x1 is the same value that model_ops uses as its plain vertex-input bit.
    CShader* shader = ZoroShader_Create(0x1, 0, 0, &flags);
    ASSERT_NE(nullptr, shader);
    model->GetMeshArray()[0]->SetShader(shader, flags);
    ZoroShader_Release(shader);

    ASSERT_TRUE(Zoro3D_BeginFrame());
    ASSERT_TRUE(Zoro3D_BeginScene());
    Zoro3D_Clear(plat::gfx::clear_target, 0xFF000000, nullptr);
    Zoro3D_SetRenderState(static_cast<uint32_t>(plat::gfx::RenderState::CullMode), plat::gfx::cull_none);
    EXPECT_EQ(12u, model->Rendering());
    Zoro3D_EndScene();
    // The box spans x -1..1 and, lifted by its frame, y 0..2: clip x -0.25..0.25 (pixels 24..40
    // of 64) and y 0..0.5 (rows 12..24 of 48).
    EXPECT_NE(0xFF000000u, Pixel(32, 18));
    EXPECT_NE(0xFF000000u, Pixel(25, 13));
    // These points lie outside the box on every side and must keep the black clear colour.
    for (const auto& [x, y] : { std::pair { 20, 18 }, std::pair { 44, 18 }, std::pair { 32, 9 }, std::pair { 32, 28 } })
        EXPECT_EQ(0xFF000000u, Pixel(x, y)) << x << "," << y;
    model->Release();
    CameraFinalize();
    Zoro3D_SetCameraApply(nullptr);
    ZoroShader_ReleaseAll();
}

TEST_F(ModelLoaderTest, FilesComeThroughTheFileSystem)
{
    CModelLoader loader;
    log_.Take();
    // A missing file fails, logs red, and leaves GetModel with nothing to hand out.
    EXPECT_FALSE(loader.LoadFromFile("resource\\MODEL\\missing.x", 2, 0, ModelGetManager()));
    EXPECT_NE(std::string::npos, log_.Take().find("[red]ファイルが読み込めませんでした[/]"));
    CModel* model = nullptr;
    EXPECT_FALSE(loader.GetModel(&model));

    // A file past 64 MiB is refused before anything is read into memory.
    std::string folder = (std::filesystem::temp_directory_path() / "tessaly_big_XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    {
        std::ofstream make(folder + "/big.x", std::ios::binary);
    }
    // One byte past kMaxFileBytes (64 << 20 = 67108864). resize_file sets the size without writing
    // any data.
    std::filesystem::resize_file(folder + "/big.x", (64u << 20) + 1);
    const std::string slot = folder + "/";
    FileSetPackFile(0, slot.c_str(), nullptr);
    EXPECT_FALSE(loader.LoadFromFile("big.x", 2, 0, ModelGetManager()));
    EXPECT_NE(std::string::npos, log_.Take().find("[red]")) << "big";
    FileSetPackFile(0, nullptr, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
