#pragma once
#include "engine/render2d/base_object.h"
#include "platform/gfx/resources.h"

#include <cstdint>
#include <memory>

// The CPU copy of one mesh vertex, in the widest layout (type 7 is this record as it stands).
struct MeshVertex {
    float position[3];
    float normal[3];
    float morphPosition[3];
    float morphNormal[3];
    float blendWeights[3]; // the last bone's weight is 1 minus these
    uint32_t blendIndices; // four palette indices, read by the shader as a colour
    uint32_t colour; // ARGB
    float uv[2];
};
static_assert(sizeof(MeshVertex) == 76);

// The device layouts a mesh's vertices are narrowed to: 0 static, 1 morph pair, 2-4 skinned with
// 1-3 stored weights, 5-7 morph and skinned with 1-3 weights.
using MeshVertexType = uint32_t;
inline constexpr MeshVertexType kMeshVertexTypeCount = 8;
inline constexpr MeshVertexType kMeshVertexTypeNone = 8; // a mesh with no buffer yet

// The stride of a type, 0 for a type outside 0-7.
uint32_t MeshVertexStride(MeshVertexType type);
// The declaration of a type, closed by the end marker; null for a type outside 0-7.
const plat::gfx::VertexElement* MeshVertexElements(MeshVertexType type);

// The 16-bit triangle indices of one mesh and the index buffer made from them.
class CMeshIndex : public CBaseObject {
public:
    explicit CMeshIndex(uint32_t count);

    virtual void OnLostDevice();
    virtual void OnResetDevice();
    virtual bool Create(uint16_t vsMajor, uint16_t vsMinor);
    virtual uint16_t* GetBuffer();
    virtual uint32_t GetCount();
    virtual void SetIndices();

    // The device buffer (tests and the mesh's draw checks); null before Create and after a loss.
    plat::gfx::IndexBuffer* GetIndexBuffer() const { return buffer_.get(); }

protected:
    ~CMeshIndex() override = default;

private:
    uint32_t count_;
    std::unique_ptr<uint16_t[]> indices_;
    plat::gfx::Ref<plat::gfx::IndexBuffer> buffer_;
    uint16_t vsMajor_ = 0, vsMinor_ = 0;
};

// The vertices of one mesh and the vertex buffer and declaration made from them in one layout.
class CVertexBuffer : public CBaseObject {
public:
    explicit CVertexBuffer(uint32_t count);

    virtual void OnLostDevice();
    virtual void OnResetDevice();
    virtual bool Create(uint16_t vsMajor, uint16_t vsMinor, MeshVertexType type);
    virtual MeshVertex* GetBuffer();
    virtual uint32_t GetCount();
    virtual void Apply();

    plat::gfx::VertexBuffer* GetVertexBuffer() const { return buffer_.get(); }
    plat::gfx::VertexDeclaration* GetDeclaration() const { return declaration_.get(); }
    MeshVertexType GetType() const { return type_; }

protected:
    ~CVertexBuffer() override = default;

private:
    uint32_t count_;
    std::unique_ptr<MeshVertex[]> vertices_;
    plat::gfx::Ref<plat::gfx::VertexBuffer> buffer_;
    plat::gfx::Ref<plat::gfx::VertexDeclaration> declaration_;
    MeshVertexType type_ = kMeshVertexTypeNone;
    uint16_t vsMajor_ = 0, vsMinor_ = 0;
};
