// Stand-ins for the texture module's side of texture_binding.h while no texture class exists:
// no engine texture has a device texture yet, and the texel offset has no manager to live in.
// The texture module's own definitions replace this file.
#include "engine/render2d/texture_binding.h"

plat::gfx::Texture* TextureGetDeviceTexture(CTexture*) { return nullptr; }

void TextureSetTexelOffset(float) { }
