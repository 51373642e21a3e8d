#pragma once
#include "tools/sample-resources/art/art_registry.h"

// Pick-ups on the field: items and money.
namespace art {

void RegisterPickupArt(ArtRegistry& registry);

} // namespace art
