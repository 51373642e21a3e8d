#pragma once
#include "tools/sample-resources/art/art_registry.h"

// The field's effects (sparks, flashes, dust, the jobs' skills and shots, the screen pictures)
// and the damage digits.
namespace art {

void RegisterEffectArt(ArtRegistry& registry);

// Its parts, one file each: the jobs' skill effects and the level-up burst; the shots and thrown
// things; the screen pictures (bubbles, exit arrows, fireworks, the game-over and clear banners).
void RegisterSkillEffectArt(ArtRegistry& registry);
void RegisterShotArt(ArtRegistry& registry);
void RegisterScreenEffectArt(ArtRegistry& registry);

} // namespace art
