#pragma once
#include "tools/sample-resources/art/art_registry.h"

// The enemy sheets (art=enemy type=N).
namespace art {

// True for the types the enemy drawer has a design for.
bool HasEnemyArt(int type);
void RegisterEnemyArt(ArtRegistry& registry);

} // namespace art
