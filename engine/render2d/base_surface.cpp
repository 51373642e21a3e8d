/*
 * Reads image files from memory through the platform image reader: GetImageInfo fills imageInfo_,
 * and LoadSurfaceFromMemory then decodes the whole image into a device surface.
 */
#include "engine/render2d/base_surface.h"

#include "engine/core/log.h"
#include "platform/gfx/image.h"

#include <span>

namespace {

// Null data gives an empty span whatever size says.
std::span<const uint8_t> Bytes(const void* data, uint32_t size)
{
    return { static_cast<const uint8_t*>(data), data ? size : 0 };
}

} // namespace

uint32_t CBaseSurface::LoadSurfaceFromMemory(
    plat::gfx::Surface* destination, const void* data, uint32_t size, uint32_t, uint32_t, uint32_t colorKey)
{
    // The source rectangle is taken from imageInfo_. It covers the whole file only after
    // GetImageInfo has read this same data; before that it is 0 by 0.
    const plat::gfx::Rect source { 0, 0, static_cast<int32_t>(imageInfo_.width),
        static_cast<int32_t>(imageInfo_.height) };
    return plat::gfx::load_surface_from_memory(
        destination, nullptr, Bytes(data, size), &source, plat::gfx::image_filter_none, colorKey, nullptr);
}

bool CBaseSurface::GetImageInfo(const void* data, uint32_t size)
{
    const uint32_t result = plat::gfx::get_image_info_from_memory(Bytes(data, size), &imageInfo_);
    // The device's error text goes into the red log line.
    if (plat::gfx::failed(result)) {
        LogPrintRed("ファイルの読み込みに失敗しました [ %s ]", GetErrorText(result));
        LogNewLine();
        return false;
    }
    return true;
}
