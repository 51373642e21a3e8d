#pragma once
#include "engine/model3d/model.h"
#include "platform/mesh/mesh_loader.h"
#include "platform/xfile/file.h"

#include <cstdint>
#include <vector>

// Reads one .x file into a CModel: frames, meshes with their materials, animation sets and
// their key curves. Made for one load; the model it built is handed out by GetModel.
class CModelLoader {
public:
    // Files larger than this are refused before they are read.
    static constexpr uint32_t kMaxFileBytes = 64u << 20;
    // A skin with more bones than this is left out.
    static constexpr uint32_t kMaxBones = 48;

    CModelLoader() = default;
    CModelLoader(const CModelLoader&) = delete;
    CModelLoader& operator=(const CModelLoader&) = delete;
    virtual ~CModelLoader();

    virtual bool LoadFromFile(const char* file, uint16_t vsMajor, uint16_t vsMinor, CModelMgr* manager);
    // True when a frame tree was read.
    virtual bool LoadFromMemory(
        const void* data, uint32_t size, uint16_t vsMajor, uint16_t vsMinor, CModelMgr* manager);
    // The model with a reference added; false when there is none.
    virtual bool GetModel(CModel** out);

protected:
    virtual bool LoadFrame(const plat::xfile::File& file);
    virtual bool LoadChild(const plat::xfile::Data& object, CFrame* frame);
    virtual bool LoadTransformMatrix(const plat::xfile::Data& object, CFrame* frame);
    virtual bool LoadMesh(const plat::xfile::Data& object, CFrame* parent);
    virtual bool LoadAnimationSet(const plat::xfile::Data& object, CAnimationSet* set);
    virtual bool LoadAnimationKey(const plat::xfile::Data& object, CAnimation* animation, CAnimationSet* set);
    virtual bool LoadMaterials(CBaseMesh* mesh, const std::vector<plat::mesh::Material>& materials);
    virtual void LinkBones();

private:
    uint16_t vsMajor_ = 0;
    uint16_t vsMinor_ = 0;
    CModel* model_ = nullptr;
    std::vector<CAnimationSet*> sets_; // file order; their references pass to the model
    uint32_t frameCount_ = 0;
    uint32_t meshCount_ = 0;
};

// The file name after the last '\' of a texture path (a trail byte of a two-byte character is
// no separator).
const char* ModelTextureFileName(const char* path);
