#pragma once
#include "engine/render2d/rect2d.h"

#include <array>
#include <cstdint>

class CTexture;

// The four texture stages of a sprite and the texture coordinates its shapes take from source
// rectangles. The 2D and the 3D sprites write different vertices and lay their shapes out in
// their own ways, but hold and map their textures alike, so they share this.
class SpriteStages {
public:
    static constexpr uint32_t kCount = 4;

    // Texture coordinates of one stage's source rectangle.
    struct StageUV {
        float uL = 0.0f, vT = 0.0f, uR = 0.0f, vB = 0.0f;
    };
    using SourceUV = std::array<StageUV, kCount>;

    SpriteStages() = default;
    SpriteStages(const SpriteStages&) = delete;
    SpriteStages& operator=(const SpriteStages&) = delete;
    // Lets go of every stage's texture.
    ~SpriteStages();

    // Keeps a reference on the texture (null clears the stage) and lets go of the one the stage
    // held, so a sprite whose texture changes each frame does not keep every old one alive.
    // Stages past the last are ignored.
    void Set(uint32_t stage, CTexture* texture);
    CTexture* Get(uint32_t stage) const { return stage < kCount ? textures_[stage] : nullptr; }

    // One rectangle per stage, in image pixels, shifted by the texture manager's texel offset;
    // vScale multiplies the two pixel y values. A stage without a texture, or at or past
    // stageCount, gets zeros; so does every stage when sources is null.
    SourceUV Map(const Rect2D* sources, uint32_t stageCount, float vScale) const;

    // Every stage's (u, v) of a vertex, picked from its left/right and top/bottom.
    template <class Vertex> static void Apply(Vertex& v, const SourceUV& uv, bool right, bool bottom)
    {
        for (uint32_t s = 0; s < kCount; ++s) {
            v.tex[s].u = right ? uv[s].uR : uv[s].uL;
            v.tex[s].v = bottom ? uv[s].vB : uv[s].vT;
        }
    }

private:
    std::array<CTexture*, kCount> textures_ {};
};
