#pragma once
#include <cstdint>

// The engine's handle on the drawing device. Managers and Zoro3D each hold a reference; the
// device goes with the last release.
class ZoroDevice {
public:
    ZoroDevice(const ZoroDevice&) = delete;
    ZoroDevice& operator=(const ZoroDevice&) = delete;

    uint32_t add_ref() { return ++refs_; }
    uint32_t release()
    {
        const uint32_t left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    uint32_t ref_count() const { return refs_; }

    // The window the device was created for (null headless).
    virtual void* focus_window() const = 0;

protected:
    ZoroDevice() = default;
    virtual ~ZoroDevice() = default;

private:
    uint32_t refs_ = 1;
};
