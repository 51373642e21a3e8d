#pragma once
#include "engine/render2d/base_object.h"
#include "engine/render2d/zoro3d.h"
#include "platform/mesh/mesh.h"

#include <array>
#include <cstdint>

class CShader;
class CTexture;

// The colours of one material, as the .x files and the device describe them (r, g, b, a each).
struct Material3D {
    std::array<float, 4> diffuse {};
    std::array<float, 4> ambient {};
    std::array<float, 4> specular {};
    std::array<float, 4> emissive {};
    float power = 0;
};

// The range of faces one material draws; the mesh library's attribute range.
using AttributeRange = plat::mesh::AttributeRange;

// One material of a mesh: its colours, up to four stage textures with their file names, and a
// block of device states that drawing applies only while it is switched on.
class CMaterial : public CBaseObject {
public:
    static constexpr uint32_t kStages = kZoro3DStages;
    static constexpr uint32_t kTextureNameSize = 260;

    CMaterial();

    // Ambient is not taken from the caller: it is always emissive + diffuse x 0.3, so that an
    // unlit model still shows its colour.
    virtual void SetMaterial(const Material3D* material);
    // Holds one reference on the texture; stages above 3 are ignored.
    virtual void SetTexture(uint32_t stage, CTexture* texture);
    virtual void SetDiffuseAlpha(float alpha);
    virtual void SetDiffuseRGB(float red, float green, float blue);
    // At most 259 bytes are kept; stages above 3 are ignored.
    virtual void SetTextureName(uint32_t stage, const char* name);
    // An empty name for stages above 3.
    virtual void GetTextureName(uint32_t stage, char* name);
    // Draws one attribute range with the mesh's buffers already on the device; the faces drawn.
    virtual uint32_t DrawSubset(uint32_t parameterFlags, CShader* shader, const AttributeRange* range);
    virtual void SetStateEnable(bool enable);
    // Stages above 3 and state numbers outside the block's tables are ignored.
    virtual void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    virtual void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value);
    virtual void SetBlendingType(uint32_t type);
    virtual void SetFilterEnable(bool enable);
    virtual void SetColorkeyEnable(bool enable);
    virtual void SetZTestEnable(bool enable);
    virtual void SetZWriteEnable(bool enable);

    const Material3D& GetMaterial() const { return material_; }
    const RenderStateBlock& GetStateBlock() const { return block_; }
    bool GetStateEnable() const { return applyStates_; }
    CTexture* GetTexture(uint32_t stage) const { return stage < kStages ? textures_[stage] : nullptr; }

protected:
    ~CMaterial() override;

private:
    bool applyStates_ = false;
    RenderStateBlock block_ {};
    Material3D material_ {};
    std::array<CTexture*, kStages> textures_ {};
    std::array<std::array<char, kTextureNameSize>, kStages> textureNames_ {};
};
