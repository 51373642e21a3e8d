// Drawn art of the windows, menus, panels, gauges, cursors and lettering: the hook that
// registers this subject's drawers (each group in its own file, see ui_parts.h).
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/ui_parts.h"

namespace art {

void RegisterInterfaceArt(ArtRegistry& registry)
{
    RegisterMenuArt(registry);
    RegisterStatusArt(registry);
    RegisterShopArt(registry);
    RegisterQuestBoardArt(registry);
    RegisterScreenArt(registry);
    RegisterSceneParts(registry);
    RegisterCardArt(registry);
}

} // namespace art
