#pragma once
#include "engine/core/matrix.h"
#include "engine/core/vector.h"
#include "engine/render2d/base_object.h"

#include <cstdint>
#include <vector>

class CAnimation;
class CAnimationSet;
class CBaseMesh;

// A node of a model's transform tree: the matrix read from the file, split into the parts that
// animations fall back on, the current local matrix and the world matrix made from it.
class CBaseFrame : public CBaseObject {
public:
    CBaseFrame();

    virtual CMatrix* GetMatrix() { return &world_; }
    // world = local x parent; root is the model's own matrix, passed down unchanged.
    virtual void UpdateTransform(const CMatrix* parent, const CMatrix* root) = 0;
    // mode is the key interpolation: 0 step, 1 linear, 2 Hermite.
    virtual void UpdateAnimation(float timeA, float timeB, uint32_t mode) = 0;
    // Primitives drawn.
    virtual uint32_t Render() = 0;
    virtual void LogHierarchy() = 0;

    const CMatrix& GetBaseMatrix() const { return baseMatrix_; }
    const CVector3D& GetBasePosition() const { return basePosition_; }
    const CVector3D& GetBaseScale() const { return baseScale_; }
    const CMatrix& GetBaseRotation() const { return baseRotation_; }
    const CMatrix& GetLocalMatrix() const { return local_; }
    const CMatrix& GetWorldMatrix() const { return world_; }

protected:
    ~CBaseFrame() override = default;
    // The base matrix and its parts; the local matrix starts from it.
    void SetBase(const CMatrix& matrix);

    CMatrix baseMatrix_;
    CVector3D basePosition_ {};
    CVector3D baseScale_ {};
    CMatrix baseRotation_;
    CMatrix local_;
    CMatrix world_;
};

// Adds n to the indentation of the tree dump (frames and meshes share it).
void LogHierarchyIndent(int32_t n);
// Writes the indentation of the tree dump: one full-width space per level.
void LogHierarchyWriteIndent();

// An inner node: child frames, at most one mesh, and the animations it can play and blend.
class CFrame : public CBaseFrame {
public:
    CFrame() = default;

    void UpdateTransform(const CMatrix* parent, const CMatrix* root) override;
    void UpdateAnimation(float timeA, float timeB, uint32_t mode) override;
    uint32_t Render() override;
    void LogHierarchy() override;

    // Depth first, each frame before its children. The arrays must be large enough.
    virtual void CollectFrames(CFrame** frames, uint32_t* index);
    virtual void CollectMeshes(CBaseMesh** meshes, uint32_t* index);
    // Only the animation-set identifier is answered; the animation comes with a reference.
    virtual bool QueryAnimationByIndex(uint32_t index, const CClassId& id, CAnimation** out);
    virtual bool QueryAnimationByName(const char* name, const CClassId& id, CAnimation** out);
    // Case-insensitive; -1 when no entry has the name.
    virtual int32_t FindAnimation(const char* name);
    virtual void SetBlend(uint32_t indexA, uint32_t indexB, float weight);
    // Takes over the caller's reference.
    virtual void AddChild(CFrame* child);
    // Takes over the caller's reference when no mesh is attached yet; otherwise does nothing,
    // and the caller keeps the mesh.
    virtual bool SetMesh(CBaseMesh* mesh);
    // Row-major 4 x 4: the base and the local matrix.
    virtual void SetMatrix(const float* matrix);
    // A second call releases the entries of the first.
    virtual void AllocAnimation(uint32_t count);
    // The animation of the set named like this frame (case-insensitive) goes to entry index.
    virtual void BindAnimation(uint32_t index, CAnimationSet* set);
    // Borrow the other frame's entries (names must match exactly); nothing is referenced, so the
    // other frame must outlive this one.
    virtual bool ShareAnimation(CFrame* other);
    virtual bool ShareAnimationIndex(CFrame* other, uint32_t destination, uint32_t source);
    virtual bool CopyAnimationIndex(uint32_t destination, uint32_t source);

    CBaseMesh* GetMesh() const { return mesh_; }
    uint32_t GetAnimationCount() const { return static_cast<uint32_t>(animations_.size()); }
    CAnimation* GetAnimation(uint32_t index) const { return index < animations_.size() ? animations_[index] : nullptr; }
    bool IsAnimationOwned(uint32_t index) const { return index < owned_.size() && owned_[index]; }
    const std::vector<CFrame*>& GetChildren() const { return children_; }

    // Entries at or past this number are refused: the tables grow to destination + 1.
    static constexpr uint32_t kMaxAnimationEntries = 65536;

protected:
    ~CFrame() override;

private:
    void ReleaseAnimations();
    void Grow(uint32_t count);
    void ReleaseEntry(uint32_t index);

    CBaseMesh* mesh_ = nullptr;
    std::vector<CAnimation*> animations_;
    std::vector<uint8_t> owned_;
    std::vector<CFrame*> children_;
    uint32_t blendA_ = 0;
    uint32_t blendB_ = 0;
    float blendWeight_ = 0;
};
