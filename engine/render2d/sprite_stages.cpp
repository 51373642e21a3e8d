/*
 * Holds a sprite's texture references for four stages and maps source rectangles to texel
 * coordinates. Set takes a reference on the new texture before releasing the old one, and the
 * destructor releases all four. Map reads the texel offset once per call.
 */
#include "engine/render2d/sprite_stages.h"

#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <algorithm>

SpriteStages::~SpriteStages()
{
    for (CTexture*& texture : textures_) {
        if (texture)
            texture->Release();
        texture = nullptr;
    }
}

void SpriteStages::Set(uint32_t stage, CTexture* texture)
{
    if (stage >= kCount)
        return;
    // Adding before releasing means rebinding the same texture never drops its last reference.
    if (texture)
        texture->AddRef();
    if (textures_[stage])
        textures_[stage]->Release();
    textures_[stage] = texture;
}

SpriteStages::SourceUV SpriteStages::Map(const Rect2D* sources, uint32_t stageCount, float vScale) const
{
    SourceUV uv {};
    if (!sources)
        return uv;
    const float off = TextureGetTexelOffset();
    // Reads at most four rectangles; stages that are skipped keep their zero values.
    for (uint32_t s = 0; s < std::min(stageCount, kCount); ++s) {
        const CTexture* texture = textures_[s];
        if (!texture)
            continue;
        const Rect2D& r = sources[s];
        uv[s].uL = texture->PixelToTexelU(r.x + off);
        uv[s].uR = texture->PixelToTexelU(r.x + r.width - off);
        // vScale applies after the offset is added, so it scales the shifted pixel y value.
        uv[s].vT = texture->PixelToTexelV((r.y + off) * vScale);
        uv[s].vB = texture->PixelToTexelV((r.y + r.height - off) * vScale);
    }
    return uv;
}
