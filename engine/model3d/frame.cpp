/*
 * Builds a tree of frames, each holding a local and a world matrix, an optional mesh, child frames
 * and a table of animations. The base matrix is decomposed once into position, scale and rotation,
 * and these are passed as defaults to every animation lookup. The parallel owned_ flags mark which
 * table entries this frame holds a reference on; only those are released. UpdateAnimation rebuilds
 * the local matrices down the tree, and UpdateTransform must follow it to compose world matrices
 * from parent to child. Render and LogHierarchy walk the same tree.
 */
#include "engine/model3d/frame.h"

#include "engine/core/log.h"
#include "engine/model3d/animation.h"
#include "engine/model3d/base_mesh.h"

#include <cstring>
#include <strings.h>

namespace {

// Depth of the tree dump; only touched while one is written.
int32_t hierarchyDepth = 0;

// Case-insensitive, so that BindAnimation and FindAnimation match names regardless of case.
bool SameNameIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

} // namespace

// Callers pair +1 and -1 around each nested dump, so the depth returns to where it was.
void LogHierarchyIndent(int32_t n) { hierarchyDepth += n; }

void LogHierarchyWriteIndent()
{
    for (int32_t i = 0; i < hierarchyDepth; ++i)
        LogPrint("%s", "　");
}

CBaseFrame::CBaseFrame()
{
    CMatrix identity;
    identity.Identity();
    SetBase(identity);
    world_.Identity();
}

// Resetting local_ as well means a frame with no animation renders at its new base.
void CBaseFrame::SetBase(const CMatrix& matrix)
{
    baseMatrix_ = matrix;
    local_ = matrix;
    baseMatrix_.Decompose(&basePosition_, &baseScale_, &baseRotation_);
}

// Only owned animation entries are released. Children and the mesh are released unconditionally.
CFrame::~CFrame()
{
    ReleaseAnimations();
    for (CFrame* child : children_)
        child->Release();
    children_.clear();
    if (mesh_)
        mesh_->Release();
    mesh_ = nullptr;
}

void CFrame::ReleaseEntry(uint32_t index)
{
    // Shared entries are only cleared, because this frame holds no reference on them.
    if (owned_[index] && animations_[index])
        animations_[index]->Release();
    animations_[index] = nullptr;
    owned_[index] = 0;
}

void CFrame::ReleaseAnimations()
{
    for (uint32_t i = 0; i < animations_.size(); ++i)
        ReleaseEntry(i);
    animations_.clear();
    owned_.clear();
}

void CFrame::Grow(uint32_t count)
{
    if (animations_.size() < count) {
        // Growing never shrinks the table, and new entries start null and unowned.
        animations_.resize(count, nullptr);
        owned_.resize(count, 0);
    }
}

void CFrame::SetMatrix(const float* matrix)
{
    if (!matrix)
        return;
    CMatrix m;
    // The 16 floats are copied in the CMatrix m[row][column] layout.
    std::memcpy(m.m, matrix, sizeof m.m);
    SetBase(m);
}

void CFrame::AddChild(CFrame* child)
{
    // The child is stored without AddRef, but it is released in the destructor.
    if (child)
        children_.push_back(child);
}

bool CFrame::SetMesh(CBaseMesh* mesh)
{
    // A mesh can be set only once; a second call, or a null mesh, is refused.
    if (mesh_ || !mesh)
        return false;
    mesh_ = mesh;
    return true;
}

void CFrame::SetBlend(uint32_t indexA, uint32_t indexB, float weight)
{
    // The indices are not checked here; UpdateAnimation ignores any index at or past the table
    // size.
    blendA_ = indexA;
    blendB_ = indexB;
    blendWeight_ = weight;
}

void CFrame::AllocAnimation(uint32_t count)
{
    // A count of 0 keeps the current table. Entries are flagged owned even while null, and
    // ReleaseEntry skips the null ones.
    if (count == 0)
        return;
    ReleaseAnimations();
    animations_.assign(count, nullptr);
    owned_.assign(count, 1);
}

void CFrame::BindAnimation(uint32_t index, CAnimationSet* set)
{
    if (!set || index >= animations_.size())
        return;
    // The set's first child whose name matches this frame's name is bound and given a reference.
    // With no match, the entry stays as it was.
    for (CBaseObject* child = set->GetChild(); child; child = child->GetNext()) {
        if (SameNameIgnoringCase(child->GetName(), GetName())) {
            ReleaseEntry(index);
            auto* animation = static_cast<CAnimation*>(child);
            animation->AddRef();
            animations_[index] = animation;
            owned_[index] = 1;
            return;
        }
    }
}

bool CFrame::ShareAnimation(CFrame* other)
{
    // Unlike BindAnimation, this name match is case-sensitive.
    if (!other || std::strcmp(other->GetName(), GetName()) != 0)
        return false;
    // Sharing with itself returns early, because ReleaseAnimations would otherwise empty the table
    // it is about to copy.
    if (other == this)
        return true;
    ReleaseAnimations();
    animations_ = other->animations_;
    // All copied entries are unowned, so this frame holds no reference on them.
    owned_.assign(animations_.size(), 0);
    return true;
}

bool CFrame::ShareAnimationIndex(CFrame* other, uint32_t destination, uint32_t source)
{
    if (!other || std::strcmp(other->GetName(), GetName()) != 0)
        return false;
    // A source the other frame does not have, or a table that would have to grow past what an
    // index can name, is refused rather than read or grown out of bounds.
    if (source >= other->animations_.size() || destination >= kMaxAnimationEntries)
        return false;
    CAnimation* shared = other->animations_[source];
    // A destination past the end grows the table. For example, with 2 entries and destination 5,
    // the table grows to 6 and entries 2 to 4 are null.
    if (destination < animations_.size())
        ReleaseEntry(destination);
    else
        Grow(destination + 1);
    animations_[destination] = shared;
    owned_[destination] = 0;
    return true;
}

bool CFrame::CopyAnimationIndex(uint32_t destination, uint32_t source)
{
    if (source >= animations_.size() || source == destination || destination >= kMaxAnimationEntries)
        return false;
    if (destination < animations_.size())
        ReleaseEntry(destination);
    else
        Grow(destination + 1);
    // This moves the entry rather than copying it: ownership goes with the pointer and the source
    // is cleared.
    animations_[destination] = animations_[source];
    owned_[destination] = owned_[source];
    animations_[source] = nullptr;
    owned_[source] = 0;
    return true;
}

int32_t CFrame::FindAnimation(const char* name)
{
    if (!name)
        return -1;
    for (uint32_t i = 0; i < animations_.size(); ++i)
        if (animations_[i] && SameNameIgnoringCase(animations_[i]->GetName(), name))
            return static_cast<int32_t>(i);
    return -1;
}

bool CFrame::QueryAnimationByIndex(uint32_t index, const CClassId& id, CAnimation** out)
{
    // On success the caller receives a new reference.
    if (!out || !id.IsEqual(ClassIdAnimationSet) || index >= animations_.size() || !animations_[index])
        return false;
    animations_[index]->AddRef();
    *out = animations_[index];
    return true;
}

bool CFrame::QueryAnimationByName(const char* name, const CClassId& id, CAnimation** out)
{
    const int32_t index = FindAnimation(name);
    return index >= 0 && QueryAnimationByIndex(static_cast<uint32_t>(index), id, out);
}

// Pre-order: a frame comes before its children. The caller's array must be large enough for the
// whole subtree.
void CFrame::CollectFrames(CFrame** frames, uint32_t* index)
{
    frames[(*index)++] = this;
    for (CFrame* child : children_)
        child->CollectFrames(frames, index);
}

void CFrame::CollectMeshes(CBaseMesh** meshes, uint32_t* index)
{
    if (mesh_)
        meshes[(*index)++] = mesh_;
    for (CFrame* child : children_)
        child->CollectMeshes(meshes, index);
}

void CFrame::UpdateAnimation(float timeA, float timeB, uint32_t mode)
{
    if (animations_.empty())
        return;
    const uint32_t count = static_cast<uint32_t>(animations_.size());
    const CAnimation* a = blendA_ < count ? animations_[blendA_] : nullptr;
    const CAnimation* b = blendB_ < count ? animations_[blendB_] : nullptr;
    const float w = blendWeight_;
    const CVector3D* position = &basePosition_;
    const CVector3D* scale = &baseScale_;
    const CMatrix* rotation = &baseRotation_;

    // Both animations are blended strictly between weights 0 and 1. For example, at w = 0.25 the
    // scale is sA + 0.25(sB - sA), the rotation is slerped, and the position is lerped into row 3
    // of the scale-and-turn matrix, which has no translation.
    if (a && b && w > 0 && w < 1) {
        CVector3D pA {}, sA {}, pB {}, sB {};
        QuaternionKey qA, qB;
        a->GetTransform(&pA, &sA, &qA, timeA, mode, position, scale, rotation);
        b->GetTransform(&pB, &sB, &qB, timeB, mode, position, scale, rotation);
        CMatrix scaling;
        scaling.Scaling(sA.x + w * (sB.x - sA.x), sA.y + w * (sB.y - sA.y), sA.z + w * (sB.z - sA.z));
        const CMatrix turn
            = FromDeviceMatrix(plat::gfx::matrix_rotation_quaternion(plat::gfx::quaternion_slerp(qA, qB, w)));
        local_ = scaling * turn;
        local_.m[3][0] = pA.x + w * (pB.x - pA.x);
        local_.m[3][1] = pA.y + w * (pB.y - pA.y);
        local_.m[3][2] = pA.z + w * (pB.z - pA.z);
    } else if (a && (b ? w <= 0 : w < 1)) {
        a->GetMatrix(&local_, timeA, mode, position, scale, rotation);
    } else if (b && w > 0) {
        // Both present with w >= 1, or only B with any weight above 0.
        b->GetMatrix(&local_, timeB, mode, position, scale, rotation);
    } else {
        local_ = baseMatrix_;
    }

    // Children and the mesh receive the same times and mode.
    for (CFrame* child : children_)
        child->UpdateAnimation(timeA, timeB, mode);
    if (mesh_)
        mesh_->UpdateAnimation(timeA, timeB, mode);
}

void CFrame::UpdateTransform(const CMatrix* parent, const CMatrix* root)
{
    // local * parent applies the frame's own transform first and its parent's after. A null parent
    // means the local matrix is the world matrix.
    world_ = parent ? local_ * *parent : local_;
    for (CFrame* child : children_)
        child->UpdateTransform(&world_, root);
    if (mesh_)
        mesh_->UpdateTransform(&world_, root);
}

uint32_t CFrame::Render()
{
    uint32_t drawn = 0;
    // Children are drawn before the mesh, and the counts each returns are summed.
    for (CFrame* child : children_)
        drawn += child->Render();
    if (mesh_)
        drawn += mesh_->Render();
    return drawn;
}

void CFrame::LogHierarchy()
{
    LogHierarchyWriteIndent();
    LogPrint("[ %s ]", GetName());
    LogNewLine();
    // The mesh is logged one level deeper than the frame and before the children.
    if (mesh_) {
        LogHierarchyIndent(1);
        mesh_->LogHierarchy();
        LogHierarchyIndent(-1);
    }
    for (CFrame* child : children_) {
        LogHierarchyIndent(1);
        child->LogHierarchy();
        LogHierarchyIndent(-1);
    }
}
