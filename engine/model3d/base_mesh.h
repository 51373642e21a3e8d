#pragma once
#include "engine/model3d/frame.h"
#include "engine/model3d/mesh_buffers.h"
#include "engine/model3d/view_volume.h"
#include "platform/mesh/skin_info.h"

#include <cstdint>
#include <vector>

class CCollisionBuffer;
class CMaterial;
class CShader;
class CTexture;

// The drawable leaf of a model's frame tree: geometry, materials (its children in the object
// tree, mirrored in an array), one generated shader with the values it reads, bounds and the
// segment hit test. What differs between static and skinned meshes is left to them.
class CBaseMesh : public CBaseFrame {
public:
    CBaseMesh(uint16_t vsMajor, uint16_t vsMinor);

    using CBaseFrame::GetMatrix;
    // Passes the call on to the objects after this mesh in its parent object's child chain; a
    // mesh the loader made has no parent object and does nothing.
    void UpdateAnimation(float timeA, float timeB, uint32_t mode) override;
    void LogHierarchy() override;

    // A buffer of max(1, index count / 10) hits, replacing any earlier one.
    virtual void CreateCollision();
    // Smooth normals of both vertex sets, each face weighted by its corner angles; added to what
    // the normals held.
    virtual void ComputeNormals();
    // Only the material identifier is answered; the material comes with a reference.
    virtual bool QueryMaterialByIndex(uint32_t index, const CClassId& id, CMaterial** out);
    virtual bool QueryMaterialByName(const char* name, const CClassId& id, CMaterial** out);
    virtual void OnLostDevice();
    virtual void OnResetDevice();
    // The array mirrors the material children, in chain order.
    virtual void BuildMaterialArray();
    virtual void SetShader(CShader* shader, uint32_t parameterFlags);
    virtual void SetVertexExtrusion(float value);
    virtual void SetSlideTextureU(float value);
    virtual void SetSlideTextureV(float value);
    virtual void SetMorphWeight(float value);
    // material outside 0..count-1: every material.
    virtual void SetTexture(uint32_t stage, CTexture* texture, int32_t material);
    virtual void SetDiffuseAlpha(float alpha, int32_t material);
    virtual void SetDiffuseRGB(float red, float green, float blue, int32_t material);
    // Takes the other mesh's positions and normals as morph targets (equal vertex counts only).
    virtual void SetMorphTarget(CBaseMesh* other);
    virtual void GetBoundingSphere(float* centre, float* radius);
    virtual void GetBoundingBox(float* minimum, float* maximum, ViewVolume* worldVolume);
    virtual void GetMatrix(CMatrix* out);
    // reserved is ignored. True when the segment hits a face.
    virtual bool HitCheckCollision(const CVector3D* start, const CVector3D* end, uint32_t reserved, bool computeNormal);
    virtual bool GetCollisionResult(
        uint32_t index, CVector3D* modelPoint, CVector3D* worldPoint, CVector3D* modelNormal, CVector3D* worldNormal);
    virtual uint32_t GetCollisionCount();
    virtual uint32_t GetMaterialCount();
    // Case-insensitive; -1 when none has the name.
    virtual int32_t FindMaterial(const char* name);
    virtual bool IsMorph();
    // Points each bone at the world matrix of the frame named like it.
    virtual void LinkBones(CFrame** frames, uint32_t count) = 0;
    // Builds the geometry from a mesh of the .x reader, which the caller keeps (static meshes
    // reorder it in place). Materials must already be children. False after a red log line.
    virtual bool LoadMesh(plat::mesh::Mesh& mesh, const plat::mesh::SkinInfo* skin, const uint32_t* adjacency) = 0;
    virtual bool IsSkinned() = 0;
    virtual uint32_t GetMaxFaceInfluences() = 0;
    virtual uint32_t GetPaletteSize() = 0;
    // Any set bit hides the mesh.
    virtual void SetFlags(uint8_t value, uint8_t mask);
    virtual uint8_t GetFlags();

    CVertexBuffer* GetVertices() const { return vertices_; }
    CMeshIndex* GetIndices() const { return indices_; }
    CShader* GetShader() const { return shader_; }
    MeshVertexType GetVertexType() const { return vertexType_; }
    uint32_t GetParameterFlags() const { return parameterFlags_; }
    CMaterial* GetMaterial(uint32_t index) const { return index < materials_.size() ? materials_[index] : nullptr; }
    CCollisionBuffer* GetCollision() const { return collision_; }
    float GetSlideTextureU() const { return slideU_; }
    float GetSlideTextureV() const { return slideV_; }
    float GetVertexExtrusion() const { return extrusion_; }
    float GetMorphWeight() const { return morphWeight_; }

protected:
    ~CBaseMesh() override;
    // Takes over the buffers (releasing any earlier ones) and the layout they are made in.
    void AdoptGeometry(CVertexBuffer* vertices, CMeshIndex* indices, MeshVertexType type);
    // The model-space bounds from the first vertex set.
    void ComputeBounds();
    // The bounding box carried by the world matrix, after each transform pass.
    void UpdateWorldVolume();
    // The meshes after this one in its parent object's child chain (loaded meshes have none).
    void TransformFollowing(const CMatrix* parent, const CMatrix* root);
    uint32_t RenderFollowing();
    // Faces sorted by attribute and vertices renumbered for the cache, face order otherwise kept;
    // the attribute table rebuilt.
    static void OptimizeMesh(plat::mesh::Mesh& mesh);
    // Copies a clone of the mesh in the given format into new buffers, computes bounds and
    // normals and makes the device buffers. False after a red line, or when a device buffer
    // cannot be made.
    bool ConvertGeometry(const plat::mesh::Mesh& mesh, uint32_t fvf);

    CVertexBuffer* vertices_ = nullptr;
    CMeshIndex* indices_ = nullptr;
    CShader* shader_ = nullptr;
    CCollisionBuffer* collision_ = nullptr;
    MeshVertexType vertexType_ = kMeshVertexTypeNone;
    float boxMin_[3] = {};
    float boxMax_[3] = {};
    float sphereCentre_[3] = {};
    float sphereRadius_ = 0;
    ViewVolume worldVolume_ {};
    uint32_t parameterFlags_ = 0;
    float slideU_ = 0;
    float slideV_ = 0;
    float extrusion_ = 0;
    float morphWeight_ = 0;
    std::vector<CMaterial*> materials_; // no references: the children own them
    uint16_t vsMajor_;
    uint16_t vsMinor_;
    uint8_t flags_ = 0;
};
