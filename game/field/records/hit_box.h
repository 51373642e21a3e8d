#pragma once
#include <cstdint>

// A body or attack box: half extents around the object's x and depth, and how far the sprite's
// feet lie below the depth line.
struct HitBox {
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;
    int32_t halfDepth = 0;
    int32_t footOffset = 30;
};
