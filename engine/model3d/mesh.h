#pragma once
#include "engine/model3d/base_mesh.h"
#include "engine/model3d/material.h"

#include <cstdint>
#include <vector>

// A static mesh, drawn one attribute range (material) at a time.
class CMesh : public CBaseMesh {
public:
    CMesh(uint16_t vsMajor, uint16_t vsMinor);

    void UpdateTransform(const CMatrix* parent, const CMatrix* root) override;
    uint32_t Render() override;
    void LinkBones(CFrame**, uint32_t) override { }
    bool LoadMesh(plat::mesh::Mesh& mesh, const plat::mesh::SkinInfo* skin, const uint32_t* adjacency) override;
    bool IsSkinned() override { return false; }
    uint32_t GetMaxFaceInfluences() override { return 0; }
    uint32_t GetPaletteSize() override { return 0; }

    virtual bool ConvertMesh(const plat::mesh::Mesh& mesh, const AttributeRange* ranges, uint32_t count);
    virtual void SetShaderParameter(const CMatrix* world);

    const std::vector<AttributeRange>& GetRanges() const { return ranges_; }

protected:
    ~CMesh() override = default;

private:
    std::vector<AttributeRange> ranges_;
};

// A skinned mesh: split into bone combinations, each drawn with a palette of at most 32 bone
// matrices made from the frames the bones follow.
class CBoneMesh : public CBaseMesh {
public:
    static constexpr uint32_t kMaxPalette = 32;

    CBoneMesh(uint16_t vsMajor, uint16_t vsMinor);

    // The world matrix is the model's root: the palette already carries the frame hierarchy.
    void UpdateTransform(const CMatrix* parent, const CMatrix* root) override;
    uint32_t Render() override;
    // A bone no frame is named after follows the model's root matrix (unbent) and is logged.
    void LinkBones(CFrame** frames, uint32_t count) override;
    bool LoadMesh(plat::mesh::Mesh& mesh, const plat::mesh::SkinInfo* skin, const uint32_t* adjacency) override;
    bool IsSkinned() override { return true; }
    uint32_t GetMaxFaceInfluences() override { return maxInfluences_; }
    uint32_t GetPaletteSize() override { return paletteSize_; }

    virtual bool ConvertMesh(const plat::mesh::Mesh& mesh);
    virtual void SetShaderParameter();

    const std::vector<plat::mesh::BoneCombination>& GetCombinations() const { return combinations_; }
    const CMatrix* GetBoneMatrix(uint32_t bone) const
    {
        return bone < boneMatrices_.size() ? boneMatrices_[bone] : nullptr;
    }
    // The palette entry a bone gets: its offset times the matrix of its frame.
    CMatrix PaletteEntry(uint32_t bone) const;

protected:
    ~CBoneMesh() override = default;

private:
    std::vector<CMatrix> offsets_;
    uint32_t paletteSize_ = 0;
    uint32_t maxInfluences_ = 0;
    std::vector<plat::mesh::BoneCombination> combinations_;
    plat::mesh::SkinInfo skin_;
    std::vector<const CMatrix*> boneMatrices_;
};

// The palette the last skinned draw uploaded (tests).
const CMatrix* BoneMeshGetPalette();
