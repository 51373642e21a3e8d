#pragma once
#include "tools/sample-resources/art/art_registry.h"

// The ring menu's pictures: the four icon sheets, the ring's own icons and the status page; and
// the field's breakable objects and treasure box.
namespace art {

void RegisterIconArt(ArtRegistry& registry);
void RegisterBreakableArt(ArtRegistry& registry);
void RegisterRingStatusArt(ArtRegistry& registry);

// The cell of an item or skill icon in its 16 x 16 sheet, as the game reads it.
inline constexpr int kIconCellOffset = 16;

} // namespace art
