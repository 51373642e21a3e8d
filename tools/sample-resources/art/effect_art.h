#pragma once
#include "tools/sample-resources/art/art_registry.h"

// The field's small effects (sparks, flashes, dust) and the damage digits.
namespace art {

void RegisterEffectArt(ArtRegistry& registry);

} // namespace art
