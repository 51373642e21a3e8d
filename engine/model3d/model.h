#pragma once
#include "engine/model3d/animation.h"
#include "engine/model3d/base_mesh.h"
#include "engine/model3d/frame.h"
#include "engine/model3d/style.h"
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/device_object.h"

#include <cstdint>
#include <string>
#include <vector>

class CModelMgr;
class CShader;
class CTexture;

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
    // Draws every mesh; the primitives drawn, also added to the 3D polygon counter.
    virtual uint32_t Rendering();

    // Most setters select meshes and materials alike: an index inside the array picks that one
    // entry, any other index (negative or too large) picks every entry.
    virtual void ShareAnimation(CModel* other);
    virtual void ShareAnimationIndex(CModel* other, uint32_t destination, uint32_t source);
    virtual void CopyAnimationIndex(uint32_t destination, uint32_t source);
    // An index outside the array answers true.
    virtual bool IsSkinnedMesh(uint32_t mesh);
    // The set's largest key time; 0 outside the array.
    virtual uint32_t GetAnimationSetValue(uint32_t set);
    // Case-insensitive; the first in walk order wins; -1 when none.
    virtual int32_t FindFrame(const char* name);
    virtual int32_t FindMesh(const char* name);
    virtual int32_t FindAnimationSet(const char* name);
    virtual void SetMaterialStateEnable(bool enable, int32_t mesh, int32_t material);
    // A generated shader per selected mesh, from its vertex input and the type's row (0-8; a
    // larger type adds no bits). The mesh holds the only reference.
    virtual void SetShaderType(uint32_t type, int32_t mesh);
    // Null does nothing.
    virtual void SetShader(CShader* shader, int32_t mesh, uint32_t parameterFlags);
    virtual void SetTexture(uint32_t stage, CTexture* texture, int32_t mesh, int32_t material);
    virtual void SetDiffuseAlpha(float alpha, int32_t mesh, int32_t material);
    virtual void SetDiffuseRGB(float red, float green, float blue, int32_t mesh, int32_t material);
    virtual void SetVertexExtrusion(float value, int32_t mesh);
    virtual void SetSlideTextureU(float value, int32_t mesh);
    virtual void SetSlideTextureV(float value, int32_t mesh);
    virtual void SetMorphWeight(float value, int32_t mesh);
    // Both indices must lie inside their arrays.
    virtual void SetMorphTarget(int32_t mesh, CModel* other, int32_t otherMesh);
    virtual void SetStyle(const CStyle& style);
    virtual void GetStyle(CStyle& style);
    // A negative index is every mesh, a too large one none.
    virtual void SetMeshFlags(uint8_t value, uint8_t mask, int32_t mesh);
    // 0 outside the array.
    virtual uint8_t GetMeshFlags(int32_t mesh);
    virtual void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value, int32_t mesh, int32_t material);
    virtual void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value, int32_t mesh, int32_t material);
    virtual void SetBlendingType(uint32_t type, int32_t mesh, int32_t material);
    virtual void SetFilterEnable(bool enable, int32_t mesh, int32_t material);
    virtual void SetColorkeyEnable(bool enable, int32_t mesh, int32_t material);
    virtual void SetZTestEnable(bool enable, int32_t mesh, int32_t material);
    virtual void SetZWriteEnable(bool enable, int32_t mesh, int32_t material);
    // Meshes and frames only, with a reference added; false (nothing written) otherwise.
    virtual bool QueryByIndex(uint32_t index, const CClassId& id, CBaseObject** out);
    // The object's world matrix; the reference goes to the mesh or frame.
    virtual bool QueryMatrixByIndex(uint32_t index, const CClassId& id, CMatrix** out);
    virtual bool QueryByName(const char* name, const CClassId& id, CBaseObject** out);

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
    // The meshes an index selects.
    template <class Fn> void ForMeshes(int32_t mesh, Fn&& fn);
    template <class Fn> void ForMaterials(int32_t mesh, int32_t material, Fn&& fn);

    std::vector<CFrame*> frames_;
    std::vector<CBaseMesh*> meshes_;
    std::vector<CAnimationSet*> sets_;
    std::vector<CFrame*> topFrames_; // one reference each
};

// The manager of the models: passes device loss and reset on to every model.
class CModelMgr : public CDeviceObjectMgr {
public:
    using CDeviceObjectMgr::CDeviceObjectMgr;

    // A model with its textures, one reference for the caller; null when the load fails. A
    // texture that does not load leaves its stage empty.
    virtual CModel* ZoroModelEx_CreateFromMemory(
        const void* data, uint32_t size, uint16_t vsMajor, uint16_t vsMinor, uint32_t kind, uint32_t colorKey);
    virtual CModel* ZoroModelEx_CreateFromFile(
        const char* file, uint16_t vsMajor, uint16_t vsMinor, uint32_t kind, uint32_t colorKey);

protected:
    ~CModelMgr() override = default;
};

bool ModelInitialize();
void ModelFinalize();
void ModelOnLostDevice();
void ModelOnResetDevice();
// The manager, null while the 3D path is not started.
CModelMgr* ModelGetManager();

// Where a model file's texture is looked for: the folder of the model's name as given (slashes
// read as backslashes, up to and including the last one), then the texture name's own file name.
std::string ModelTexturePathForFile(const char* modelFile, const char* textureName);
// Where a texture of a model from memory is looked for: the name itself, with a drive path cut
// to its file name.
std::string ModelTexturePathForMemory(const char* textureName);
