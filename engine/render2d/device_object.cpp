/*
 * Ties each device object to its manager and reaches the device through it. Construction joins the
 * manager's list and takes a reference; destruction undoes both. Texture binding and error text
 * are built on the device that GetDevicePointer returns.
 */
#include "engine/render2d/device_object.h"

#include "engine/render2d/base_mgr.h"
#include "engine/render2d/texture_binding.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"

#include <array>
#include <cstdio>

void NoOperation() { }

CDeviceObject::CDeviceObject(CBaseMgr* manager)
    : manager_(manager)
{
    // With no manager the object joins no list, and every device lookup returns null.
    if (manager_) {
        manager_->AddRef();
        manager_->InsertEnd(this);
    }
}

CDeviceObject::~CDeviceObject()
{
    if (manager_) {
        // The object is erased before the manager is released, because that Release may destroy
        // the manager and with it the list.
        manager_->Erase(this);
        manager_->Release();
        manager_ = nullptr;
    }
}

uint32_t CDeviceObject::SetTexture(uint32_t stage, CTexture* texture)
{
    ZoroDevice* device = GetDevicePointer();
    // No device gives invalid_call without touching the texture.
    if (!device)
        return plat::gfx::res::invalid_call;
    if (!texture)
        return device->set_texture(stage, nullptr);
    // A texture without a device texture binds null. The reference held on the device texture is
    // released after set_texture, whatever its result.
    plat::gfx::Texture* deviceTexture = TextureGetDeviceTexture(texture);
    const uint32_t result = device->set_texture(stage, deviceTexture);
    if (deviceTexture)
        deviceTexture->release();
    return result;
}

const char* CDeviceObject::GetErrorText(uint32_t result)
{
    static std::array<char, 256> buffer {};
    // The text is copied into a static 256-byte buffer and cut at 255 bytes.
    std::snprintf(buffer.data(), buffer.size(), "%s", Zoro3D_ErrorText(result));
    return buffer.data();
}

ZoroDevice* CDeviceObject::GetDevicePointer() { return manager_ ? manager_->GetDevicePointer() : nullptr; }

void* CDeviceObject::GetWindowHandle() { return manager_ ? manager_->GetWindowHandle() : nullptr; }
