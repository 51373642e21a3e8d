#pragma once
#include "engine/render2d/base_object.h"

#include <cstdint>

class CBaseMgr;
class CTexture;
class ZoroDevice;

// Shared body of the lost and reset operations of objects and managers whose resources all live
// in the managed pool, and so survive a device reset by themselves.
void NoOperation();

// Base of every object that holds device resources. It joins its manager's list when it is
// constructed and holds one reference on the manager for its whole life.
//
// Device loss: OnLostDevice releases every default-pool resource and keeps what is needed to
// build it again (sizes, formats, system-memory copies); OnResetDevice rebuilds it.
class CDeviceObject : public CBaseObject {
public:
    explicit CDeviceObject(CBaseMgr* manager);

    virtual void OnLostDevice() = 0;
    virtual void OnResetDevice() = 0;
    // Binds the texture's device texture to the stage, or unbinds the stage for null; returns the
    // device's result.
    virtual uint32_t SetTexture(uint32_t stage, CTexture* texture);
    // The Japanese text of a device result, in a buffer of this function's own that the next call
    // overwrites.
    virtual const char* GetErrorText(uint32_t result);
    // The manager's device, no reference added; null once the manager is gone.
    virtual ZoroDevice* GetDevicePointer();
    // The focus window of the manager's device.
    virtual void* GetWindowHandle();

    CBaseMgr* GetManager() const { return manager_; }

protected:
    ~CDeviceObject() override;

private:
    friend class CBaseMgr;
    CBaseMgr* manager_ = nullptr;
};
