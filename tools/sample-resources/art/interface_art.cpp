// Drawn art of the windows, menus, panels, gauges, cursors and lettering: the drawers of this subject and the hook that
// registers them.
#include "tools/sample-resources/art/art_registry.h"

namespace art {

void RegisterInterfaceArt(ArtRegistry& /*registry*/) { }

} // namespace art
