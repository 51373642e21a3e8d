/*
 * Exercises CModel through the model manager, building models from the two-mesh X text above or
 * from generated sample files. It checks the per-mesh and per-material setters, index and name
 * queries, shader selection, triangle counting and texture path resolution. The fixture brings up
 * the device base, then the texture and model modules. It tears them down in reverse, releasing
 * every Zoro shader before textures go. Each test releases the models it makes.
 */
#include "engine/model3d/model.h"

#include "engine/core/file_system.h"
#include "engine/core/frame_link.h"
#include "engine/model3d/material.h"
#include "engine/model3d/model3d_test_support.h"
#include "engine/model3d/model_loader.h"
#include "engine/model3d/zoro_shader.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "platform/gfx/png_writer.h"
#include "tools/xfile-maker/sample_models.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Two meshes: M0 with one material under frame A, M1 with three under frame B.
const char* const kTwoMeshes = "xof 0303txt 0032\n"
                               "Frame A {\n"
                               " Mesh M0 { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                               "  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n"
                               " Frame B {\n"
                               "  Mesh M1 { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                               "   MeshMaterialList { 3; 1; 0;;\n"
                               "    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n"
                               "    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n"
                               "    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n"
                               " }\n"
                               "}\n";

class ModelTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        // Textures come up first and go down last, bracketing the model module, whose file loads
        // fetch textures; a failed start stops the test here.
        ASSERT_TRUE(TextureInitialize());
        ASSERT_TRUE(ModelInitialize());
    }
    void TearDown() override
    {
        ModelFinalize();
        // Shaders the meshes asked for are released after the models and before the texture module
        // ends.
        ZoroShader_ReleaseAll();
        TextureFinalize();
        Model3DDeviceTest::TearDown();
    }
    static CModel* FromMemory(const std::vector<uint8_t>& bytes)
    {
        // Every test here loads with these same fixed arguments; the size is narrowed to 32 bits,
        // which the small inputs never approach.
        return ModelGetManager()->ZoroModelEx_CreateFromMemory(
            bytes.data(), static_cast<uint32_t>(bytes.size()), 2, 0, 10, 0xFFFF00FF);
    }
    static CModel* FromText(const std::string& text)
    {
        return FromMemory(std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::vector<uint8_t> Sample(const char* name, xmaker::Form form)
    {
        // Serializes a named generated sample model as text or binary X data, ready for
        // FromMemory.
        return xmaker::write_file(*xmaker::make_model(name), form);
    }
    // Which materials have their state block switched on, mesh by mesh.
    static std::vector<std::vector<bool>> States(CModel* model)
    {
        std::vector<std::vector<bool>> out;
        // One inner vector per mesh in mesh-array order and one flag per material index, so the
        // result compares directly with the nested expected lists.
        for (uint32_t i = 0; i < model->GetMeshCount(); ++i) {
            CBaseMesh* mesh = model->GetMeshArray()[i];
            out.emplace_back();
            for (uint32_t j = 0; j < mesh->GetMaterialCount(); ++j)
                out.back().push_back(mesh->GetMaterial(j)->GetStateEnable());
        }
        return out;
    }
};

TEST_F(ModelTest, MeshAndMaterialIndicesSelectOneOrAll)
{
    struct Case {
        const char* name;
        int32_t mesh, material;
        std::vector<std::vector<bool>> expected;
    };
    // Mesh 0 has one material and mesh 1 has three. An index of -1 or one past the count selects
    // all. In the last case, mesh 2 is past the two meshes, so both are visited. Material 2 is
    // past mesh 0's single material, so that one is set, while on mesh 1 it names only the third.
    const Case cases[] = {
        { "all of all", -1, -1, { { true }, { true, true, true } } },
        { "material 0 of mesh 1", 1, 0, { { false }, { true, false, false } } },
        { "a material past mesh 1's three is all of them", 1, 7, { { false }, { true, true, true } } },
        { "material 0 of mesh 0", 0, 0, { { true }, { false, false, false } } },
        { "a mesh past the array is every mesh", 2, 2, { { true }, { false, false, true } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model per case, since the setter only switches states on and an earlier case
        // would leave flags behind.
        CModel* model = FromText(kTwoMeshes);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->GetMeshCount(), 2u);
        model->SetMaterialStateEnable(true, c.mesh, c.material);
        EXPECT_EQ(States(model), c.expected);
        model->Release();
    }
    // The colour setters hand the material index to the mesh, which follows the same rule.
    CModel* model = FromText(kTwoMeshes);
    ASSERT_NE(model, nullptr);
    // Only mesh 1, material 0 changes; the alphas beside it keep the 1.0 given as the fourth
    // diffuse value in the X data.
    model->SetDiffuseAlpha(0.5f, 1, 0);
    EXPECT_FLOAT_EQ(model->GetMeshArray()[1]->GetMaterial(0)->GetMaterial().diffuse[3], 0.5f);
    EXPECT_FLOAT_EQ(model->GetMeshArray()[1]->GetMaterial(1)->GetMaterial().diffuse[3], 1.0f);
    EXPECT_FLOAT_EQ(model->GetMeshArray()[0]->GetMaterial(0)->GetMaterial().diffuse[3], 1.0f);
    model->Release();
}

TEST_F(ModelTest, IndicesOutsideTheArraysAndQueries)
{
    CModel* model = FromText(kTwoMeshes);
    ASSERT_NE(model, nullptr);
    const uint32_t count = model->GetMeshCount();
    // For mesh flags, an index equal to the mesh count changes nothing, while -1 sets every mesh.
    model->SetMeshFlags(1, 1, static_cast<int32_t>(count));
    EXPECT_EQ(model->GetMeshFlags(0), 0);
    model->SetMeshFlags(1, 1, -1);
    EXPECT_EQ(model->GetMeshFlags(0), 1);
    EXPECT_EQ(model->GetMeshFlags(1), 1);
    // Reading past the array yields 0, yet IsSkinnedMesh answers true for that same index and
    // false for the plain mesh 0.
    EXPECT_EQ(model->GetMeshFlags(static_cast<int32_t>(count)), 0);
    EXPECT_TRUE(model->IsSkinnedMesh(count));
    EXPECT_FALSE(model->IsSkinnedMesh(0));

    // Name lookups ignore case: "m1" finds mesh M1 and "b" finds frame B at index 1, after A; an
    // unknown name gives -1.
    EXPECT_EQ(model->FindMesh("m1"), 1);
    EXPECT_EQ(model->FindFrame("b"), 1);
    EXPECT_EQ(model->FindMesh("nothing"), -1);
    CBaseObject* object = nullptr;
    // A failed query leaves the out pointer null.
    EXPECT_FALSE(model->QueryByIndex(0, ClassIdMaterial, &object));
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(model->QueryByName("nothing", ClassIdBaseMesh, &object));
    // A successful query hands back the mesh with a reference added, which the Release below gives
    // back.
    ASSERT_TRUE(model->QueryByName("M1", ClassIdBaseMesh, &object));
    EXPECT_EQ(object, model->GetMeshArray()[1]);
    object->Release();

    CBaseMesh* mesh = model->GetMeshArray()[1];
    const uint32_t before = mesh->GetRefCount();
    CMatrix* matrix = nullptr;
    // The matrix returned is the mesh's own frame matrix, but the reference is counted on the
    // mesh, so the mesh is what gets released afterwards.
    ASSERT_TRUE(model->QueryMatrixByIndex(1, ClassIdBaseMesh, &matrix));
    EXPECT_EQ(matrix, mesh->CBaseFrame::GetMatrix());
    EXPECT_EQ(mesh->GetRefCount(), before + 1);
    mesh->Release();
    model->Release();
}

TEST_F(ModelTest, ShaderTypesAskForTheirFlagsPerMeshKind)
{
    CModel* cube = FromMemory(Sample("cube", xmaker::Form::Binary));
    CModel* strip = FromMemory(Sample("strip", xmaker::Form::Binary));
    ASSERT_TRUE(cube && strip);
    struct Case {
        CModel* model;
        uint32_t type;
        uint32_t flags;
    };
    // The cube and the strip expect different flag words under the same type 6, so the mesh kind
    // takes part in the choice, not only the type.
    const Case cases[] = {
        { cube, 6, 0x101801 },
        { strip, 6, 0x101804 },
        { cube, 0, 0x100401 },
        { strip, 3, 0x100804 },
        { cube, 9, 0x1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        c.model->SetShaderType(c.type, -1);
        CBaseMesh* mesh = c.model->GetMeshArray()[0];
        ASSERT_NE(mesh->GetShader(), nullptr);
        // The mesh holds the only reference.
        EXPECT_EQ(mesh->GetShader()->GetRefCount(), 1u);
        uint32_t expected = 0;
        // ZoroShader_Create with the same flags, influence count and palette size reports the
        // parameter flags of that shader in its last argument, and the mesh must already hold
        // exactly those.
        CShader* same = ZoroShader_Create(c.flags, mesh->GetMaxFaceInfluences(), mesh->GetPaletteSize(), &expected);
        ZoroShader_Release(same);
        EXPECT_EQ(mesh->GetParameterFlags(), expected);
    }
    cube->Release();
    strip->Release();
}

TEST_F(ModelTest, RenderingCountsTheDrawnTriangles)
{
    CModel* model = FromMemory(Sample("cube", xmaker::Form::Text));
    ASSERT_NE(model, nullptr);
    model->SetShaderType(0, -1);
    // Rendering needs an open frame and scene.
    ASSERT_TRUE(Zoro3D_BeginFrame());
    ASSERT_TRUE(Zoro3D_BeginScene());
    // Preset to 5 to show Rendering adds to the counter: the cube's 12 triangles take it to 17,
    // and Rendering also returns the 12 it drew.
    AppScreen().polygons3D = 5;
    EXPECT_EQ(model->Rendering(), 12u);
    EXPECT_EQ(AppScreen().polygons3D, 17u);
    Zoro3D_EndScene();
    model->Release();
}

TEST_F(ModelTest, TexturePathsFollowTheModel)
{
    struct Case {
        const char* model;
        const char* texture;
        const char* expected;
    };
    // From a file, an absolute texture path keeps only its file name and a relative one is
    // appended as written, slashes and all. Either way it goes after the model's folder, rewritten
    // with backslashes; a model with no folder leaves the texture as is.
    const Case fromFile[] = {
        { "models/hero/hero.x", "C:\\work\\tex\\skin.png", "models\\hero\\skin.png" },
        { "models/hero/hero.x", "skin.png", "models\\hero\\skin.png" },
        { "hero.x", "skin.png", "skin.png" },
        { "resource\\MODEL\\cube.x", "tex/skin.png", "resource\\MODEL\\tex/skin.png" },
        // The second byte of a two-byte character is no separator.
        { "\x83\x5C\\a.x", "t.png", "\x83\x5C\\t.png" },
    };
    for (const Case& c : fromFile)
        EXPECT_EQ(ModelTexturePathForFile(c.model, c.texture), c.expected) << c.model << " " << c.texture;
    // Without a model path, a drive-absolute texture is cut to its file name and a relative one is
    // kept unchanged with either separator.
    const Case fromMemory[] = {
        { "", "C:\\work\\tex\\skin.png", "skin.png" },
        { "", "tex/skin.png", "tex/skin.png" },
        { "", "tex\\skin.png", "tex\\skin.png" },
    };
    for (const Case& c : fromMemory)
        EXPECT_EQ(ModelTexturePathForMemory(c.texture), c.expected) << c.texture;
}

TEST_F(ModelTest, AModelFileLoadsTheTextureBesideIt)
{
    std::string folder = (std::filesystem::temp_directory_path() / "tessaly_model_tex_XXXXXX").string();
    // mkdtemp rewrites the trailing X characters in place to name a fresh folder and returns null
    // on failure.
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    std::filesystem::create_directories(folder + "/models/box");
    const std::vector<uint8_t> cube = Sample("cube", xmaker::Form::Text);
    std::ofstream(folder + "/models/box/cube.x", std::ios::binary)
        .write(reinterpret_cast<const char*>(cube.data()), static_cast<std::streamsize>(cube.size()));
    std::vector<uint8_t> png;
    const std::vector<uint32_t> pixels(16, 0xFF00FF00);
    ASSERT_TRUE(plat::gfx::encode_png(4, 4, pixels, true, png));
    std::ofstream(folder + "/models/box/cube.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::string slot = folder + "/";
    // The relative model path loaded below is found through this folder, set with its trailing
    // slash as pack slot 0.
    FileSetPackFile(0, slot.c_str(), nullptr);

    // Drains earlier output so the captured log holds only this load.
    log_.Take();
    CModel* model = ModelGetManager()->ZoroModelEx_CreateFromFile("models/box/cube.x", 2, 0, 10, 0xFFFF00FF);
    const std::string log = log_.Take();
    ASSERT_NE(model, nullptr) << log;
    EXPECT_NE(log.find("[green]Success!"), std::string::npos) << log;
    CMaterial* material = model->GetMeshArray()[0]->GetMaterial(0);
    char name[CMaterial::kTextureNameSize];
    material->GetTextureName(0, name);
    // The stored name is the resolved path with the model's folder in backslash form, and the PNG
    // written beside the model must have loaded.
    EXPECT_STREQ(name, "models\\box\\cube.png");
    EXPECT_NE(material->GetTexture(0), nullptr) << log;
    model->Release();

    // A missing file yields null.
    EXPECT_EQ(ModelGetManager()->ZoroModelEx_CreateFromFile("models/none.x", 2, 0, 10, 0), nullptr);
    // The slot is cleared before the folder goes; the error_code overload keeps cleanup from
    // throwing.
    FileSetPackFile(0, nullptr, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
