/*
 * Exercises CFrame on small trees whose animations are built from one-key curves, so every
 * expected matrix entry can be worked out by hand. The tests cover how far UpdateAnimation
 * reaches, how two animation entries blend against the frame's own matrix, and how entries are
 * bound, copied, shared and reallocated along with their reference counts. They also cover the
 * depth-first walks, mesh attachment and the hierarchy dump. The fixture creates the key-curve
 * store before each test and releases every curve after it, so curve handles made here are only
 * valid inside one test.
 */
#include "engine/model3d/frame.h"

#include "engine/model3d/animation.h"
#include "engine/model3d/base_mesh.h"
#include "engine/model3d/key_curve.h"
#include "engine/render2d/log_capture_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A leaf that counts what the frame passes down to it.
class CountingMesh : public CBaseMesh {
public:
    CountingMesh()
        : CBaseMesh(1, 1)
    {
    }
    // Copying the parent's matrix makes the mesh's world matrix equal to its frame's world matrix,
    // which the transform test reads back.
    void UpdateTransform(const CMatrix* parent, const CMatrix*) override { world_ = *parent; }
    // A fixed count per mesh lets the frame's total be checked: two meshes give 10.
    uint32_t Render() override { return 5; }
    void LinkBones(CFrame**, uint32_t) override { }
    bool LoadMesh(plat::mesh::Mesh&, const plat::mesh::SkinInfo*, const uint32_t*) override { return false; }
    bool IsSkinned() override { return false; }
    uint32_t GetMaxFaceInfluences() override { return 0; }
    uint32_t GetPaletteSize() override { return 0; }
};

CFrame* NewFrame(const char* name)
{
    auto* frame = new CFrame;
    frame->SetName(name);
    return frame;
}

// Makes a curve with a single key holding v and returns its handle; the tests sample it only at
// time 0.
int32_t Constant(float v)
{
    const int32_t h = KeyCurveCreate(1);
    KeyCurveSetKey(h, 0, 0, v, 0, 0, 0, 0);
    return h;
}

// An animation named like the frame that holds the position (x, 0, 0) and the scale s.
CAnimation* NewAnimation(const char* name, float x, float s)
{
    auto* animation = new CAnimation;
    animation->SetName(name);
    animation->positionCurves[0] = Constant(x);
    animation->positionCurves[1] = Constant(0);
    animation->positionCurves[2] = Constant(0);
    // Every scale axis gets the same value, so s is a uniform scale; the rotation curves are left
    // as the animation was created.
    for (int32_t& curve : animation->scaleCurves)
        curve = Constant(s);
    return animation;
}

CAnimationSet* NewSet(std::initializer_list<CAnimation*> animations)
{
    auto* set = new CAnimationSet;
    for (CAnimation* animation : animations)
        set->AddChild(animation);
    return set;
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override { KeyCurveInitialize(); }
    void TearDown() override { KeyCurveReleaseAll(); }
};

// The root's file matrix scales by 2 and moves to (5, 6, 7); UpdateAnimation on the root keeps its
// local matrix at that matrix and does not descend to the child.
TEST_F(FrameTest, WithoutAnimationsTheFileMatrixStaysAndChildrenAreNotVisited)
{
    CFrame* root = NewFrame("Root");
    CFrame* child = NewFrame("Arm");
    const float matrix[16] = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1 };
    root->SetMatrix(matrix);
    root->AddChild(child);
    CAnimationSet* set = NewSet({ NewAnimation("Arm", 3, 1) });
    child->AllocAnimation(1);
    child->BindAnimation(0, set);
    root->UpdateAnimation(0, 0, KeyInterpolationMode::Linear);
    EXPECT_FLOAT_EQ(5, root->GetLocalMatrix().m[3][0]);
    EXPECT_FLOAT_EQ(2, root->GetBaseScale().x);
    EXPECT_FLOAT_EQ(6, root->GetBasePosition().y);
    EXPECT_FLOAT_EQ(0, child->GetLocalMatrix().m[3][0]); // never reached

    // The child on its own plays its animation; world matrices follow the parent's.
    child->UpdateAnimation(0, 0, KeyInterpolationMode::Linear);
    CMatrix identity;
    identity.Identity();
    root->UpdateTransform(&identity, &identity);
    // The child's animation puts it at local x = 3, and world = local x parent gives 3 x 2 + 5 =
    // 11.
    EXPECT_FLOAT_EQ(3 * 2 + 5, child->GetWorldMatrix().m[3][0]);
    root->Release();
    set->Release();
}

TEST_F(FrameTest, BlendTable)
{
    // Entry 0 holds position x = 0 and scale 1, entry 1 position x = 4 and scale 2; the frame's
    // own matrix puts it at x = 9.
    struct Case {
        bool a, b;
        float weight;
        float x, scale;
    };
    // Entry 0 is A, entry 1 is B, and the weight moves from A at 0 to B at 1. When only one entry
    // is present, it plays on its own at 0.5. A weight of 0 or 1 that selects an absent entry
    // leaves the frame's own matrix. With both present at 0.25: x = 0 + 0.25 x (4 - 0) = 1 and
    // scale = 1 + 0.25 x (2 - 1) = 1.25.
    const Case cases[] = {
        { false, false, 0.5f, 9, 1 },
        { true, false, 0.5f, 0, 1 },
        { true, false, 1.0f, 9, 1 },
        { false, true, 0.0f, 9, 1 },
        { false, true, 0.5f, 4, 2 },
        { true, true, 0.0f, 0, 1 },
        { true, true, 1.0f, 4, 2 },
        { true, true, 0.25f, 1, 1.25f },
    };
    for (const Case& c : cases) {
        CFrame* frame = NewFrame("Arm");
        const float matrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 0, 0, 1 };
        frame->SetMatrix(matrix);
        // Both names differ from "Arm" only in case, so binding still matches them.
        CAnimationSet* set = NewSet({ NewAnimation("arm", 0, 1) });
        CAnimationSet* other = NewSet({ NewAnimation("ARM", 4, 2) });
        frame->AllocAnimation(2);
        if (c.a)
            frame->BindAnimation(0, set);
        if (c.b)
            frame->BindAnimation(1, other);
        frame->SetBlend(0, 1, c.weight);
        frame->UpdateAnimation(0, 0, KeyInterpolationMode::Linear);
        const CMatrix& local = frame->GetLocalMatrix();
        // Streaming a, b and the weight names the failing case.
        EXPECT_NEAR(c.x, local.m[3][0], 1e-5f) << c.a << c.b << c.weight;
        EXPECT_NEAR(c.scale, local.m[0][0], 1e-5f) << c.a << c.b << c.weight;
        EXPECT_NEAR(c.scale, local.m[2][2], 1e-5f) << c.a << c.b << c.weight;
        frame->Release();
        set->Release();
        other->Release();
    }
}

TEST_F(FrameTest, BlendIndicesPastTheEntriesCountAsAbsent)
{
    CFrame* frame = NewFrame("Arm");
    CAnimationSet* set = NewSet({ NewAnimation("Arm", 3, 1) });
    frame->AllocAnimation(1);
    frame->BindAnimation(0, set);
    // Index 7 lies past the single entry, so B counts as absent and entry A alone gives x = 3.
    frame->SetBlend(0, 7, 0.5f);
    frame->UpdateAnimation(0, 0, KeyInterpolationMode::Step);
    EXPECT_FLOAT_EQ(3, frame->GetLocalMatrix().m[3][0]);
    frame->Release();
    set->Release();
}

TEST_F(FrameTest, EntryOperations)
{
    CAnimationSet* set = NewSet({ NewAnimation("Other", 1, 1), NewAnimation("arm", 2, 1) });
    // The set's children come in insertion order, so the second is the one named "arm".
    auto* animation = static_cast<CAnimation*>(set->GetChild()->GetNext());
    // Counts below are compared against this baseline rather than absolute numbers.
    const uint32_t refs = animation->GetRefCount();

    CFrame* frame = NewFrame("Arm");
    frame->AllocAnimation(2);
    frame->BindAnimation(0, set); // matched without regard to case
    EXPECT_EQ(animation, frame->GetAnimation(0));
    EXPECT_EQ(refs + 1, animation->GetRefCount());
    EXPECT_EQ(0, frame->FindAnimation("ARM"));
    // Only the animation named like the frame is bound, so "Other" has no entry.
    EXPECT_EQ(-1, frame->FindAnimation("Other"));

    CAnimation* queried = nullptr;
    // ClassIdMaterial is not the animation-set identifier, and entry 1 below was never bound.
    EXPECT_FALSE(frame->QueryAnimationByIndex(0, ClassIdMaterial, &queried));
    EXPECT_FALSE(frame->QueryAnimationByIndex(1, ClassIdAnimationSet, &queried));
    ASSERT_TRUE(frame->QueryAnimationByName("arm", ClassIdAnimationSet, &queried));
    EXPECT_EQ(animation, queried);
    // The query added a reference, which this gives back.
    queried->Release();

    // Moving entry 0 past the end grows the table and leaves the rest empty.
    EXPECT_FALSE(frame->CopyAnimationIndex(0, 0));
    // Entry 2 lies past the two-entry table, so there is nothing to copy.
    EXPECT_FALSE(frame->CopyAnimationIndex(1, 2));
    EXPECT_FALSE(frame->CopyAnimationIndex(CFrame::kMaxAnimationEntries, 0));
    // Destination 3 grows the table to 3 + 1 = 4 entries; the animation and its ownership move, so
    // entry 0 empties and the count stays the same.
    ASSERT_TRUE(frame->CopyAnimationIndex(3, 0));
    EXPECT_EQ(4u, frame->GetAnimationCount());
    EXPECT_EQ(animation, frame->GetAnimation(3));
    EXPECT_TRUE(frame->IsAnimationOwned(3));
    EXPECT_EQ(nullptr, frame->GetAnimation(0));
    EXPECT_EQ(nullptr, frame->GetAnimation(2));
    EXPECT_EQ(refs + 1, animation->GetRefCount());

    // Sharing compares names exactly and borrows without references.
    CFrame* lower = NewFrame("arm");
    // "arm" differs from "Arm" only in case, and sharing compares names exactly.
    EXPECT_FALSE(lower->ShareAnimation(frame));
    EXPECT_FALSE(lower->ShareAnimationIndex(frame, 0, 3));
    CFrame* twin = NewFrame("Arm");
    ASSERT_TRUE(twin->ShareAnimation(frame));
    EXPECT_EQ(4u, twin->GetAnimationCount());
    EXPECT_EQ(animation, twin->GetAnimation(3));
    EXPECT_FALSE(twin->IsAnimationOwned(3));
    EXPECT_EQ(refs + 1, animation->GetRefCount());
    // A source the other frame lacks, or a destination too far out, is refused.
    EXPECT_FALSE(twin->ShareAnimationIndex(frame, 0, 4));
    EXPECT_FALSE(twin->ShareAnimationIndex(frame, CFrame::kMaxAnimationEntries, 3));
    // Destination 5 grows the twin's table to 6 entries; source 3 is the entry moved above.
    ASSERT_TRUE(twin->ShareAnimationIndex(frame, 5, 3));
    EXPECT_EQ(6u, twin->GetAnimationCount());
    EXPECT_EQ(animation, twin->GetAnimation(5));
    // The twin goes before the frame it borrows from, as sharing requires.
    twin->Release(); // borrowed entries are not released
    EXPECT_EQ(refs + 1, animation->GetRefCount());

    // A second allocation gives back the entries of the first.
    frame->AllocAnimation(1);
    EXPECT_EQ(refs, animation->GetRefCount());
    EXPECT_EQ(1u, frame->GetAnimationCount());
    frame->BindAnimation(0, set);
    frame->BindAnimation(0, set); // binding again keeps one reference
    EXPECT_EQ(refs + 1, animation->GetRefCount());
    // Releasing the frame gives back the one reference its entry owns.
    frame->Release();
    EXPECT_EQ(refs, animation->GetRefCount());
    lower->Release();
    set->Release();
}

TEST_F(FrameTest, TreeWalksAndMeshAttachment)
{
    CFrame* root = NewFrame("Root");
    CFrame* arm = NewFrame("Arm");
    CFrame* hand = NewFrame("Hand");
    auto* body = new CountingMesh;
    body->SetName("Body");
    auto* spare = new CountingMesh;
    EXPECT_TRUE(root->SetMesh(body));
    EXPECT_FALSE(root->SetMesh(spare)); // the first stays; the caller keeps the second
    EXPECT_EQ(body, root->GetMesh());
    spare->Release();
    auto* handMesh = new CountingMesh;
    hand->SetMesh(handMesh);
    arm->AddChild(hand);
    root->AddChild(arm);

    CFrame* frames[3] = {};
    uint32_t count = 0;
    // Each frame comes before its children, giving root, arm, hand.
    root->CollectFrames(frames, &count);
    ASSERT_EQ(3u, count);
    EXPECT_EQ(root, frames[0]);
    EXPECT_EQ(arm, frames[1]);
    EXPECT_EQ(hand, frames[2]);
    CBaseMesh* meshes[2] = {};
    count = 0;
    root->CollectMeshes(meshes, &count);
    ASSERT_EQ(2u, count);
    EXPECT_EQ(body, meshes[0]);
    EXPECT_EQ(handMesh, meshes[1]);
    // Two CountingMesh instances at 5 each.
    EXPECT_EQ(10u, root->Render());

    const float place[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1 };
    arm->SetMatrix(place);
    CMatrix model;
    model.Scaling(3, 3, 3);
    // The hand and its mesh inherit the arm's world matrix, so m[0][0] carries the model's scale
    // of 3.
    root->UpdateTransform(&model, &model);
    EXPECT_FLOAT_EQ(3, handMesh->GetWorldMatrix().m[0][0]);
    EXPECT_FLOAT_EQ(6, handMesh->GetWorldMatrix().m[3][1]); // the arm's offset, scaled by the model
    root->Release();
}

TEST_F(FrameTest, DumpListsTheMeshBeforeTheChildren)
{
    LogCapture log;
    // The first Take empties anything logged earlier, so the check sees only the dump.
    log.Take();
    CFrame* root = NewFrame("Root");
    auto* body = new CountingMesh;
    body->SetName("Body");
    root->SetMesh(body);
    root->AddChild(NewFrame("Arm"));
    root->LogHierarchy();
    // Each level is indented by one full-width space, and the mesh line is wrapped in bold tags.
    EXPECT_EQ("[ Root ]\n　[bold][ Body ][/]\n　[ Arm ]\n", log.Take());
    root->Release();
}

} // namespace
