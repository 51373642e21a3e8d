/*
 * Holds a mesh subset's material: colours, up to four texture references with their names, and a
 * render-state block, and draws one attribute range with them. The constructor starts from the
 * default render state and a white diffuse. SetMaterial copies a whole material and derives its
 * ambient from emissive and diffuse. DrawSubset applies the state block when that is enabled,
 * binds the textures to the effect or to device stages according to the shader's flags, sets the
 * diffuse vector if the flags ask for it, commits the shader and then draws.
 */
#include "engine/model3d/material.h"

#include "engine/model3d/zoro_shader.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro_device.h"

#include <algorithm>
#include <cstring>

namespace {

// Parameter flags a mesh's shader reports: the textures go to the effect rather than to the
// device stages, and the effect reads the diffuse colour.
constexpr uint32_t kParameterTexturesInEffect = 0x400;
constexpr uint32_t kParameterMaterialDiffuse = 0x20;

// The ambient factor is the single-precision 0.3 widened, as the lighting was tuned with it.
constexpr double kAmbientFactor = static_cast<double>(0.3f);

// Effect parameter names by stage, used only when the flags send textures to the effect.
constexpr const char* kStageParameters[CMaterial::kStages] = {
    "TextureStage0",
    "TextureStage1",
    "TextureStage2",
    "TextureStage3",
};

} // namespace

CMaterial::CMaterial()
{
    Zoro3D_GetDefaultRenderState(&block_);
    material_.diffuse = { 1.0f, 1.0f, 1.0f, 1.0f };
    // Ambient becomes emissive plus 0.3 for red, green and blue; the fourth channel is left as it
    // is.
    for (size_t i = 0; i < 3; ++i)
        material_.ambient[i] = static_cast<float>(material_.emissive[i] + kAmbientFactor);
}

CMaterial::~CMaterial()
{
    for (CTexture*& texture : textures_) {
        TextureRelease(texture);
        texture = nullptr;
    }
}

void CMaterial::SetMaterial(const Material3D* material)
{
    if (!material)
        return;
    material_ = *material;
    // Any ambient in the given material is overwritten: emissive 0.1 with diffuse 0.5 gives 0.1 +
    // 0.5 * 0.3 = 0.25.
    for (size_t i = 0; i < 3; ++i)
        material_.ambient[i] = static_cast<float>(material_.emissive[i] + material_.diffuse[i] * kAmbientFactor);
}

void CMaterial::SetTexture(uint32_t stage, CTexture* texture)
{
    if (stage >= kStages)
        return;
    // Take the new reference first so that setting the texture a stage already holds keeps it.
    TextureAddRef(texture);
    TextureRelease(textures_[stage]);
    // The stored pointer carries the reference taken above; the destructor gives it back.
    textures_[stage] = texture;
}

void CMaterial::SetDiffuseAlpha(float alpha) { material_.diffuse[3] = alpha; }

void CMaterial::SetDiffuseRGB(float red, float green, float blue)
{
    material_.diffuse[0] = red;
    material_.diffuse[1] = green;
    material_.diffuse[2] = blue;
}

void CMaterial::SetTextureName(uint32_t stage, const char* name)
{
    if (stage >= kStages)
        return;
    std::array<char, kTextureNameSize>& out = textureNames_[stage];
    out.fill(0);
    // At most kTextureNameSize - 1 bytes are copied, so the zero fill always leaves a terminator;
    // a null name leaves the stage's name empty.
    if (name)
        std::memcpy(out.data(), name, std::min<size_t>(std::strlen(name), kTextureNameSize - 1));
}

void CMaterial::GetTextureName(uint32_t stage, char* name)
{
    if (!name)
        return;
    if (stage >= kStages) {
        name[0] = '\0';
        return;
    }
    // Copies all kTextureNameSize bytes, so name must have room for that many.
    std::memcpy(name, textureNames_[stage].data(), kTextureNameSize);
}

uint32_t CMaterial::DrawSubset(uint32_t parameterFlags, CShader* shader, const AttributeRange* range)
{
    // A null range or one without faces draws nothing and counts 0.
    if (!range || range->face_count == 0)
        return 0;
    if (applyStates_)
        Zoro3D_SetRenderStateBlock(block_);
    for (uint32_t stage = 0; stage < kStages; ++stage) {
        if (parameterFlags & kParameterTexturesInEffect)
            ZoroShader_SetTexture(shader, kStageParameters[stage], textures_[stage]);
        else
            Zoro3D_SetTexture(stage, textures_[stage]);
    }
    if (parameterFlags & kParameterMaterialDiffuse) {
        const plat::gfx::Vec4 diffuse { material_.diffuse[0], material_.diffuse[1], material_.diffuse[2],
            material_.diffuse[3] };
        ZoroShader_SetVector(shader, "MaterialDiffuse", &diffuse);
    }
    ZoroShader_CommitChanges(shader);
    // The first index is 3 per face because the list holds triangles: face_start 10 starts at
    // index 30. The face count is returned even when there is no device to draw on.
    if (ZoroDevice* device = Zoro3D_GetDevice())
        device->draw_indexed_primitive(plat::gfx::PrimitiveType::TriangleList, 0, range->vertex_start,
            range->vertex_count, 3 * range->face_start, range->face_count);
    return range->face_count;
}

void CMaterial::SetStateEnable(bool enable) { applyStates_ = enable; }

void CMaterial::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    // A stage or state outside the block's bounds is ignored.
    if (stage < kStages && state < kStageStateCount)
        block_.stageStates[stage][state] = value;
}

void CMaterial::SetSamplerState(uint32_t stage, uint32_t state, uint32_t value)
{
    if (stage < kStages && state < kSamplerStateCount)
        block_.samplerStates[stage][state] = value;
}

void CMaterial::SetBlendingType(uint32_t type) { block_.blendType = type; }
void CMaterial::SetFilterEnable(bool enable) { block_.filter = enable; }
void CMaterial::SetColorkeyEnable(bool enable) { block_.alphaTest = enable; }
void CMaterial::SetZTestEnable(bool enable) { block_.depthTest = enable; }
void CMaterial::SetZWriteEnable(bool enable) { block_.depthWrite = enable; }
