#pragma once
// What the device layer needs of CTexture before CTexture's own header is in reach: its device
// texture for binding to a stage, and the texture manager's texel offset that the filter switch
// sets. CTexture's source defines both.
namespace plat::gfx {
class Texture;
}
class CTexture;

// The texture's device texture with one reference added, or null.
plat::gfx::Texture* TextureGetDeviceTexture(CTexture* texture);
// The sub-texel shift quad drawers add to texture coordinates (0.5 with filtering, else 0.0).
void TextureSetTexelOffset(float offset);
