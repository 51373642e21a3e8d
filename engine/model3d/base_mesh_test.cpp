/*
 * Exercises CBaseMesh through GeometryMesh, a subclass that writes positions and indices straight
 * into new buffers instead of loading a mesh, so each test checks one behaviour on tiny hand-made
 * geometry. A test builds a mesh, calls the method under test, reads the outcome through the
 * getters and ends with Release, which also frees the materials added as children. Segment tests
 * need CreateCollision and then Place: Place runs UpdateTransform, which sets the world matrix and
 * world volume that the hit test and the bounds read. Every test runs under the Model3DDeviceTest
 * fixture, and some create device buffers.
 */
#include "engine/model3d/base_mesh.h"

#include "engine/model3d/collision_buffer.h"
#include "engine/model3d/material.h"
#include "engine/model3d/model3d_test_support.h"

#include <cmath>
#include <vector>

namespace {

// A mesh whose geometry the test hands in directly.
class GeometryMesh : public CBaseMesh {
public:
    // The layout defaults to 0; only the morph-target test passes other layouts.
    GeometryMesh(const std::vector<std::array<float, 3>>& positions, const std::vector<uint16_t>& indices,
        MeshVertexType type = 0)
        : CBaseMesh(1, 1)
    {
        auto* v = new CVertexBuffer(static_cast<uint32_t>(positions.size()));
        for (size_t i = 0; i < positions.size(); ++i)
            for (int k = 0; k < 3; ++k)
                v->GetBuffer()[i].position[k] = positions[i][k];
        auto* x = new CMeshIndex(static_cast<uint32_t>(indices.size()));
        std::copy(indices.begin(), indices.end(), x->GetBuffer());
        AdoptGeometry(v, x, type);
        // Bounds are computed at once, so GetBoundingSphere answers without any transform pass.
        ComputeBounds();
    }
    void UpdateTransform(const CMatrix* parent, const CMatrix*) override
    {
        // The root matrix is ignored. world_ must be set before UpdateWorldVolume, because that
        // call carries the model box by the world matrix.
        world_ = local_ * *parent;
        UpdateWorldVolume();
    }
    uint32_t Render() override { return 0; }
    void LinkBones(CFrame**, uint32_t) override { }
    bool LoadMesh(plat::mesh::Mesh&, const plat::mesh::SkinInfo*, const uint32_t*) override { return false; }
    bool IsSkinned() override { return false; }
    uint32_t GetMaxFaceInfluences() override { return 0; }
    uint32_t GetPaletteSize() override { return 0; }
    // The array is rebuilt after each add because it only mirrors the children as of the last
    // BuildMaterialArray. The child chain owns the material, so the test never releases it on its
    // own.
    void AddMaterial(const char* name)
    {
        auto* material = new CMaterial;
        material->SetName(name);
        AddChild(material);
        BuildMaterialArray();
    }
    // The same matrix goes in as parent and root, but only the parent is read.
    void Place(const CMatrix& m) { UpdateTransform(&m, &m); }
};

// A triangle in the plane z = 1 covering the origin's line of sight.
GeometryMesh* NewTriangle() { return new GeometryMesh({ { -1, -1, 1 }, { 1, -1, 1 }, { 0, 1, 1 } }, { 0, 1, 2 }); }

CMatrix Identity()
{
    CMatrix m;
    return m.Identity();
}

using BaseMeshTest = Model3DDeviceTest;

TEST_F(BaseMeshTest, AnySetFlagBitHides)
{
    GeometryMesh* mesh = NewTriangle();
    struct Step {
        uint8_t value, mask, flags;
    };
    // Each step keeps the bits outside the mask and takes the masked bits from the value. Traced:
    // 0 becomes 1, then 0, then 0x80; with value 0xFF and mask 0x01 only bit 0 is set and bit 7 is
    // kept, giving 0x81.
    for (const Step& s : { Step { 1, 1, 1 }, Step { 0, 1, 0 }, Step { 0x80, 0x80, 0x80 }, Step { 0xFF, 0x01, 0x81 } }) {
        mesh->SetFlags(s.value, s.mask);
        EXPECT_EQ(s.flags, mesh->GetFlags());
    }
    mesh->Release();
}

TEST_F(BaseMeshTest, MaterialSettersReachOneOrAll)
{
    GeometryMesh* mesh = NewTriangle();
    for (const char* name : { "Skin", "Cloth", "Metal" })
        mesh->AddMaterial(name);
    ASSERT_EQ(3u, mesh->GetMaterialCount());
    // Index 3 is one past the last of three materials, so it reaches every material, as -1 does
    // further down.
    mesh->SetDiffuseAlpha(0.5f, 3);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(0.5f, mesh->GetMaterial(i)->GetMaterial().diffuse[3]);
    // Index 2 reaches only Metal; Cloth keeps the 0.5 from the all-materials call.
    mesh->SetDiffuseAlpha(0.25f, 2);
    EXPECT_FLOAT_EQ(0.5f, mesh->GetMaterial(1)->GetMaterial().diffuse[3]);
    EXPECT_FLOAT_EQ(0.25f, mesh->GetMaterial(2)->GetMaterial().diffuse[3]);
    mesh->SetDiffuseRGB(0.1f, 0.2f, 0.3f, -1);
    EXPECT_FLOAT_EQ(0.2f, mesh->GetMaterial(0)->GetMaterial().diffuse[1]);

    // The lookup ignores case, and "cloth" answers 1, Cloth's place in the child chain.
    EXPECT_EQ(1, mesh->FindMaterial("cloth"));
    EXPECT_EQ(-1, mesh->FindMaterial("Wood"));
    CMaterial* found = nullptr;
    // The frame class id is refused even at a valid index, and index 3 is refused as out of range.
    EXPECT_FALSE(mesh->QueryMaterialByIndex(0, ClassIdFrame, &found));
    EXPECT_FALSE(mesh->QueryMaterialByIndex(3, ClassIdMaterial, &found));
    ASSERT_TRUE(mesh->QueryMaterialByName("METAL", ClassIdMaterial, &found));
    EXPECT_EQ(mesh->GetMaterial(2), found);
    // A successful query hands back a reference, which the test drops here.
    found->Release();
    mesh->Release(); // the materials go with their mesh
}

TEST_F(BaseMeshTest, MorphTargetsMoveTheLayoutToItsMorphForm)
{
    struct Case {
        MeshVertexType from, to;
        bool morph;
    };
    // Each case pairs the layout before SetMorphTarget with the one after. 0 becomes 1 and 1 stays
    // 1, both reporting IsMorph; 2, 3 and 4 move to 5, 6 and 7 with IsMorph false.
    for (const Case& c : { Case { 0, 1, true }, Case { 2, 5, false }, Case { 3, 6, false }, Case { 4, 7, false },
             Case { 1, 1, true } }) {
        auto* mesh = new GeometryMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 }, c.from);
        auto* target = new GeometryMesh({ { 0, 0, 5 }, { 1, 0, 5 }, { 0, 1, 5 } }, { 0, 1, 2 });
        mesh->SetMorphTarget(target);
        EXPECT_EQ(c.to, mesh->GetVertexType()) << c.from;
        EXPECT_EQ(c.morph, mesh->IsMorph()) << c.from;
        // The target's z of 5 must land in the morph positions, and the device vertex buffer must
        // exist afterwards.
        EXPECT_FLOAT_EQ(5, mesh->GetVertices()->GetBuffer()[2].morphPosition[2]);
        EXPECT_NE(nullptr, mesh->GetVertices()->GetVertexBuffer());
        mesh->Release();
        target->Release();
    }
    // Different vertex counts: nothing changes.
    GeometryMesh* mesh = NewTriangle();
    auto* quad = new GeometryMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } }, { 0, 1, 2, 2, 1, 3 });
    // The quad has four vertices against the triangle's three, so the call is refused: the layout
    // stays 0 and the morph positions stay zero.
    mesh->SetMorphTarget(quad);
    EXPECT_EQ(0u, mesh->GetVertexType());
    EXPECT_FLOAT_EQ(0, mesh->GetVertices()->GetBuffer()[0].morphPosition[2]);
    mesh->Release();
    quad->Release();
}

TEST_F(BaseMeshTest, CollisionCapacityFollowsTheIndexCountButIsNeverZero)
{
    struct Case {
        uint32_t indices, capacity;
    };
    // Capacity is max(1, indices / 10) with integer division. 9 / 10 = 0 is raised to 1, 25 / 10 =
    // 2 and 300 / 10 = 30.
    for (const Case& c : { Case { 3, 1 }, Case { 9, 1 }, Case { 25, 2 }, Case { 300, 30 } }) {
        std::vector<uint16_t> indices(c.indices, 0);
        // One vertex is enough because only the index count matters here; every index points at
        // vertex 0.
        auto* mesh = new GeometryMesh({ { 0, 0, 0 } }, indices);
        mesh->CreateCollision();
        EXPECT_EQ(c.capacity, mesh->GetCollision()->GetCapacity()) << c.indices;
        mesh->Release();
    }
}

TEST_F(BaseMeshTest, SegmentHits)
{
    struct Case {
        const char* what;
        CVector3D start, end;
        bool hit;
        float worldZ;
    };
    // The triangle lies in z = 1, so a segment along the z axis hits at z = 1 in either direction.
    // Ending at 0.5 stops short, x = 3 lies outside the triangle, and a zero-length segment never
    // hits.
    const Case cases[] = {
        { "ends half a unit short", { 0, 0, -2 }, { 0, 0, 0.5f }, false, 0 },
        { "passes through", { 0, 0, -2 }, { 0, 0, 3 }, true, 1 },
        { "from behind", { 0, 0, 3 }, { 0, 0, -2 }, true, 1 },
        { "beside the triangle", { 3, 0, -2 }, { 3, 0, 3 }, false, 0 },
        { "no length", { 0, 0, 1 }, { 0, 0, 1 }, false, 0 },
    };
    GeometryMesh* mesh = NewTriangle();
    EXPECT_FALSE(mesh->HitCheckCollision(&cases[1].start, &cases[1].end, 0, true)); // no buffer yet
    EXPECT_EQ(0u, mesh->GetCollisionCount());
    mesh->CreateCollision();
    mesh->Place(Identity());
    for (const Case& c : cases) {
        EXPECT_EQ(c.hit, mesh->HitCheckCollision(&c.start, &c.end, 0, true)) << c.what;
        // The count belongs to the latest call: a miss leaves zero, and a hit on this single face
        // leaves one.
        EXPECT_EQ(c.hit ? 1u : 0u, mesh->GetCollisionCount()) << c.what;
        if (!c.hit)
            continue;
        CVector3D world {}, normal {};
        ASSERT_TRUE(mesh->GetCollisionResult(0, nullptr, &world, nullptr, &normal));
        EXPECT_NEAR(c.worldZ, world.z, 1e-5f) << c.what;
        // Only the size of normal.z is checked, so the test holds whichever sign the hit normal
        // takes.
        EXPECT_NEAR(1, std::fabs(normal.z), 1e-5f) << c.what;
    }

    // Moved by the world matrix: the segment is carried into model space and the point back.
    CMatrix moved = Identity();
    // The triangle moves to x = 10, so a hit at model x = 0 must come back as world x = 10.
    moved.m[3][0] = 10;
    mesh->Place(moved);
    const CVector3D s { 10, 0, -2 }, e { 10, 0, 3 };
    ASSERT_TRUE(mesh->HitCheckCollision(&s, &e, 0, false));
    CVector3D model {}, world {}, normal { 9, 9, 9 };
    // The model normal is asked for, but computeNormal was false, so its z is written as 0 instead
    // of keeping 9.
    ASSERT_TRUE(mesh->GetCollisionResult(0, &model, &world, &normal, nullptr));
    EXPECT_NEAR(0, model.x, 1e-5f);
    EXPECT_NEAR(10, world.x, 1e-5f);
    EXPECT_FLOAT_EQ(0, normal.z); // no normal asked for

    // A flattened world matrix has no inverse: nothing is hit.
    CMatrix flat;
    // Scaling z by 0 leaves a matrix with no inverse, so the segment cannot be carried into model
    // space.
    flat.Scaling(1, 1, 0);
    mesh->Place(flat);
    EXPECT_FALSE(mesh->HitCheckCollision(&cases[1].start, &cases[1].end, 0, true));
    mesh->Release();
}

TEST_F(BaseMeshTest, SmoothNormalsOfAFlatQuad)
{
    // Two triangles wound the same way, a degenerate one and a stray trailing index.
    auto* mesh = new GeometryMesh(
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 5, 5, 5 } }, { 0, 1, 2, 2, 1, 3, 0, 0, 1, 4 });
    // Indices 0, 0, 1 make a degenerate face, and the trailing 4 forms no full triangle. Neither
    // may add anything, so vertex 4 keeps a zero normal.
    mesh->ComputeNormals();
    const MeshVertex* v = mesh->GetVertices()->GetBuffer();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(0, v[i].normal[0], 1e-6f) << i;
        EXPECT_NEAR(0, v[i].normal[1], 1e-6f) << i;
        EXPECT_NEAR(1, v[i].normal[2], 1e-6f) << i; // (P0 - P1) x (P0 - P2)
        EXPECT_FALSE(std::isnan(v[i].morphNormal[0])) << i; // the morph set is all zeros
    }
    EXPECT_FLOAT_EQ(0, v[4].normal[2]); // used by no face: stays zero
    mesh->Release();

    // Swapping two indices reverses the winding, and with it the sign of the normal.
    auto* flipped = new GeometryMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 2, 1 });
    flipped->ComputeNormals();
    EXPECT_NEAR(-1, flipped->GetVertices()->GetBuffer()[0].normal[2], 1e-6f);
    flipped->Release();
}

TEST_F(BaseMeshTest, BoundsAndVolumes)
{
    // The indices 0, 1, 0 touch only the two corners, giving the box (0,0,0) to (1,1,1). The
    // sphere comes out with centre 0.5 and radius sqrt(0.75), half the box's diagonal.
    auto* mesh = new GeometryMesh({ { 0, 0, 0 }, { 1, 1, 1 } }, { 0, 1, 0 });
    float lo[3], hi[3], centre[3], radius = 0;
    mesh->GetBoundingSphere(centre, &radius);
    EXPECT_FLOAT_EQ(0.5f, centre[1]);
    EXPECT_NEAR(std::sqrt(0.75f), radius, 1e-6f);
    mesh->Place(Identity());
    ViewVolume volume {};
    mesh->GetBoundingBox(lo, hi, &volume);
    EXPECT_FLOAT_EQ(0, lo[0]);
    EXPECT_FLOAT_EQ(1, hi[2]);
    // Plane 0 runs through corners 0, 1 and 2: the z = 0 face.
    EXPECT_FLOAT_EQ(0, volume.planes[0][0]);
    EXPECT_FLOAT_EQ(0, volume.planes[0][1]);
    EXPECT_FLOAT_EQ(1, volume.planes[0][2]);
    EXPECT_FLOAT_EQ(0, volume.planes[0][3]);
    // Corner 7 of the world volume lies on the x = 1 side of the box.
    EXPECT_FLOAT_EQ(1, volume.corners[7][0]);
    mesh->Release();

    // The camera's form divides by w.
    CMatrix halve = Identity();
    // w = 2 for every point halves what is carried, so the far corner's x of 1 comes out as 0.5.
    halve.m[3][3] = 2;
    const float a[3] = { -1, -1, 0 }, b[3] = { 1, 1, 1 };
    BuildViewVolume(&volume, a, b, &halve);
    EXPECT_FLOAT_EQ(0.5f, volume.corners[7][0]);
}

TEST_F(BaseMeshTest, LossDropsTheDeviceBuffersAndResetRemakesThem)
{
    GeometryMesh* mesh = NewTriangle();
    // Both device buffers must exist first so that the loss has something to drop.
    ASSERT_TRUE(mesh->GetVertices()->Create(1, 1, 0));
    ASSERT_TRUE(mesh->GetIndices()->Create(1, 1));
    mesh->OnLostDevice();
    EXPECT_EQ(nullptr, mesh->GetVertices()->GetVertexBuffer());
    EXPECT_EQ(nullptr, mesh->GetIndices()->GetIndexBuffer());
    // Reset must bring both back without the test calling Create again.
    mesh->OnResetDevice();
    EXPECT_NE(nullptr, mesh->GetVertices()->GetVertexBuffer());
    EXPECT_NE(nullptr, mesh->GetIndices()->GetIndexBuffer());
    mesh->Release();
}

} // namespace
