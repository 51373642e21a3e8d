#pragma once
#include "tests/support/image.h"

#include <optional>

namespace scenario {

// The device's back buffer as it is now (headless: kept in memory as ARGB), or nothing when no
// device exists.
std::optional<Image> ReadBackBuffer();

} // namespace scenario
