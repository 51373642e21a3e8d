// Drawn art of the enemies, breakables, pick-ups, icons and effects: the drawers of this subject and the hook that
// registers them.
#include "tools/sample-resources/art/art_registry.h"

namespace art {

void RegisterCreatureArt(ArtRegistry& /*registry*/) { }

} // namespace art
