/*
 * Copies the headless device's software back buffer into a test Image, giving nothing when there
 * is no device or when the surface is missing, is a depth surface, or is empty.
 */
#include "tests/support/back_buffer.h"

#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"

namespace scenario {

std::optional<Image> ReadBackBuffer()
{
    ZoroDevice* device = Zoro3D_GetDevice();
    if (!device)
        return std::nullopt;
    const plat::gfx::Surface* surface = device->software().back_buffer();
    if (!surface || surface->is_depth() || surface->width() == 0 || surface->height() == 0)
        return std::nullopt;
    Image image { surface->width(), surface->height(), {} };
    const uint32_t* pixels = surface->pixels();
    // Takes width times height words from the start of the surface, so a 640 by 480 buffer gives
    // 307200 pixels.
    image.pixels.assign(pixels, pixels + size_t(image.width) * image.height);
    // X8R8G8B8 leaves the top byte undefined; frames are opaque.
    for (uint32_t& p : image.pixels)
        p |= 0xFF000000u;
    return image;
}

} // namespace scenario
