#pragma once
#include "engine/render2d/device_object.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <cstdint>

// What textures and surfaces share: the source image as the image reader describes it, the size
// and format of the device resource in use, a lock flag and the image loader.
class CBaseSurface : public CDeviceObject {
public:
    using CDeviceObject::CDeviceObject;

    // Loads the whole image file into the destination, unscaled into its top-left corner; texels
    // of exactly the colour key (ARGB, 0 = none) become transparent black. Width and height are
    // not used. Returns the device result.
    virtual uint32_t LoadSurfaceFromMemory(plat::gfx::Surface* destination, const void* data, uint32_t size,
        uint32_t width, uint32_t height, uint32_t colorKey);
    // Reads the image information of an image file in memory; false after a red line.
    virtual bool GetImageInfo(const void* data, uint32_t size);
    virtual uint32_t GetImageWidth() const { return imageInfo_.width; }
    virtual uint32_t GetImageHeight() const { return imageInfo_.height; }
    virtual uint32_t GetWidth() const { return width_; }
    virtual uint32_t GetHeight() const { return height_; }
    virtual uint32_t GetFormat() const { return format_; }
    virtual bool SetRenderTarget() = 0;
    virtual bool SetDepthStencil() = 0;

    const plat::gfx::ImageInfo& ImageInfo() const { return imageInfo_; }

protected:
    ~CBaseSurface() override = default;

    plat::gfx::ImageInfo imageInfo_ { 0, 0, 0, 0 }; // width and height stay 0 until an image is read
    uint32_t format_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    bool locked_ = false;
};
