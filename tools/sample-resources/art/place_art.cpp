// Drawn art of the stages, the town, the quest board and the full-screen pictures: the drawers of
// this subject and the hook that registers them.
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/stage_art.h"

namespace art {

void RegisterPlaceArt(ArtRegistry& registry)
{
    registry.Add("backloop", DrawBackLoop);
    registry.Add("field", DrawField);
}

} // namespace art
