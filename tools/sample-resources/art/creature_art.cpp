// Drawn art of the enemies, breakables, pick-ups, icons and effects: the drawers of this subject and the hook that
// registers them.
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/effect_art.h"
#include "tools/sample-resources/art/enemy_art.h"
#include "tools/sample-resources/art/icon_art.h"
#include "tools/sample-resources/art/pickup_art.h"

namespace art {

void RegisterCreatureArt(ArtRegistry& registry)
{
    RegisterEnemyArt(registry);
    RegisterEffectArt(registry);
    RegisterPickupArt(registry);
    RegisterIconArt(registry);
    RegisterRingStatusArt(registry);
    RegisterBreakableArt(registry);
}

} // namespace art
