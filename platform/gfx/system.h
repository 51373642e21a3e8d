#pragma once
#include "platform/gfx/device.h"
#include "platform/gfx/types.h"

#include <memory>

namespace plat::gfx {

// The adapter side: one adapter (number 0) whose display modes are X8R8G8B8, whose resources
// are A8R8G8B8 / X8R8G8B8 colour and D24X8 depth, and which creates the drawing device.
class System {
public:
    static std::unique_ptr<System> create();

    uint32_t get_adapter_count() const { return 1; }
    Result get_adapter_identifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* id) const;
    uint32_t get_adapter_mode_count(uint32_t adapter, Format format) const;
    Result enum_adapter_modes(uint32_t adapter, Format format, uint32_t mode, DisplayMode* out) const;
    Result get_adapter_display_mode(uint32_t adapter, DisplayMode* mode) const;
    // ok when a resource of `type` with `usage` can have format `check`; not_available otherwise.
    Result check_device_format(uint32_t adapter, DeviceType device_type, Format adapter_format, uint32_t usage,
        ResourceType type, Format check) const;
    Result get_device_caps(uint32_t adapter, DeviceType device_type, Caps* caps) const;
    // Every device type and vertex-processing choice gives the same CPU device.
    Result create_device(uint32_t adapter, DeviceType device_type, void* focus_window, uint32_t behavior_flags,
        PresentParams* params, std::unique_ptr<Device>* device) const;

private:
    System() = default;
    std::vector<DisplayMode> modes_;
    DisplayMode desktop_ {};
};

// The capabilities every device reports.
Caps device_caps();

} // namespace plat::gfx
