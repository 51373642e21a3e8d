#pragma once
#include "engine/model3d/animation.h"
#include "engine/model3d/base_mesh.h"
#include "engine/model3d/frame.h"
#include "engine/model3d/style.h"
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/device_object.h"

#include <cstdint>
#include <vector>

class CModelMgr;

// A loaded .x model: its frame tree, flat arrays of its frames, meshes and animation sets in
// walk order, and a placement block the callers read and write whole.
class CModel : public CDeviceObject, public CStyle {
public:
    explicit CModel(CModelMgr* manager);

    void OnLostDevice() override;
    void OnResetDevice() override;

    virtual CFrame* GetTopFrame();
    // The arrays are filled from the first top frame's tree, depth first; count is their size.
    virtual void CollectFrames(uint32_t count);
    virtual void CollectMeshes(uint32_t count);
    // The sets' references pass to the model.
    virtual void SetAnimationSets(const std::vector<CAnimationSet*>& sets);
    // Every frame gets one entry per set, bound to the set's animation named like the frame.
    virtual void BindAnimation();
    // Takes over the caller's reference.
    virtual void AddTopFrame(CFrame* frame);
    // The world matrix is both the parent and the root of the tree.
    virtual void UpdateTransform(const CMatrix* matrix);
    virtual void UpdateAnimation(float timeA, float timeB, uint32_t mode);
    // Draws every mesh; the primitives drawn.
    virtual uint32_t Rendering();

    uint32_t GetFrameCount() const { return static_cast<uint32_t>(frames_.size()); }
    uint32_t GetMeshCount() const { return static_cast<uint32_t>(meshes_.size()); }
    uint32_t GetAnimationSetCount() const { return static_cast<uint32_t>(sets_.size()); }
    CFrame** GetFrameArray() { return frames_.data(); }
    CBaseMesh** GetMeshArray() { return meshes_.data(); }
    CAnimationSet* GetAnimationSet(uint32_t index) const { return index < sets_.size() ? sets_[index] : nullptr; }
    const std::vector<CFrame*>& GetTopFrames() const { return topFrames_; }

protected:
    ~CModel() override;

private:
    std::vector<CFrame*> frames_;
    std::vector<CBaseMesh*> meshes_;
    std::vector<CAnimationSet*> sets_;
    std::vector<CFrame*> topFrames_; // one reference each
};

// The manager of the models: passes device loss and reset on to every model.
class CModelMgr : public CDeviceObjectMgr {
public:
    using CDeviceObjectMgr::CDeviceObjectMgr;

protected:
    ~CModelMgr() override = default;
};

bool ModelInitialize();
void ModelFinalize();
void ModelOnLostDevice();
void ModelOnResetDevice();
// The manager, null while the 3D path is not started.
CModelMgr* ModelGetManager();
