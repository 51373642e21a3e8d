/*
 * Reports one adapter, number 0, with a fixed capability record, a display-mode list built once
 * from the desktop mode, format checks and device creation. System::create reads the desktop size
 * from SDL when SDL's video is already initialised, and otherwise keeps 1920x1080 at 60 Hz. It
 * then lists each common size that fits inside that desktop and appends the desktop mode if none
 * of them matches it. The query methods accept only adapter 0 and copy from that stored list, and
 * create_device hands the presentation parameters to a new Device, returning it only when its
 * initialise succeeds.
 */
#include "platform/gfx/system.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace plat::gfx {

// Builds a new record on each call; every field not set here keeps the zero default of Caps, e.g.
// caps2, primitive_misc_caps and max_vertex_shader_const.
Caps device_caps()
{
    Caps c;
    c.device_type = DeviceType::Hal;
    // Reported as hardware transform and rasterization so that the engine takes its first
    // creation choice; the work is done on the CPU either way.
    c.dev_caps = devcaps_hw_transform_and_light | devcaps_hw_rasterization;
    c.raster_caps = prastercaps_scissor_test;
    c.texture_caps = ptexturecaps_perspective | ptexturecaps_alpha | ptexturecaps_mip_map;
    c.texture_filter_caps
        = pfiltercaps_min_point | pfiltercaps_min_linear | pfiltercaps_mag_point | pfiltercaps_mag_linear;
    c.texture_address_caps = 0x1F; // wrap, mirror, clamp, border, mirror once
    c.src_blend_caps = c.dest_blend_caps = 0x3FFF;
    c.alpha_cmp_caps = c.z_cmp_caps = 0xFF;
    c.max_texture_width = c.max_texture_height = 4096;
    c.max_texture_repeat = 8192;
    c.max_texture_aspect_ratio = 4096;
    c.max_anisotropy = 1;
    c.max_vertex_w = 1.0e10f;
    c.guard_band_left = c.guard_band_top = -2097152.0f;
    c.guard_band_right = c.guard_band_bottom = 2097152.0f;
    c.max_point_size = 1.0f;
    c.max_primitive_count = 0xFFFFF;
    c.max_vertex_index = 0xFFFF;
    // One stream whose vertices are at most 255 bytes apart; both texture-stage limits equal
    // max_texture_stages, which is 8.
    c.max_streams = 1;
    c.max_stream_stride = 255;
    c.max_texture_blend_stages = max_texture_stages;
    c.max_simultaneous_textures = max_texture_stages;
    c.max_active_lights = 0;
    c.vertex_shader_version = 0xFFFE0000; // no programmable stages
    c.pixel_shader_version = 0xFFFF0000;
    return c;
}

// The constructor is private, so this is the only way to get a System. The 1920x1080 default stays
// when SDL's video is not initialised, the query fails or it reports a non-positive size, and a
// refresh rate of 0 or less becomes 60.
std::unique_ptr<System> System::create()
{
    std::unique_ptr<System> s(new System());
    s->desktop_ = { 1920, 1080, 60, Format::X8R8G8B8 };
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode dm;
        if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0)
            s->desktop_ = { uint32_t(dm.w), uint32_t(dm.h), uint32_t(dm.refresh_rate > 0 ? dm.refresh_rate : 60),
                Format::X8R8G8B8 };
    }
    // Full screen always scales into the desktop mode, so every common size up to the desktop
    // size is offered.
    static const uint32_t sizes[][2] = { { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 720 }, { 1280, 960 },
        { 1280, 1024 }, { 1366, 768 }, { 1600, 900 }, { 1920, 1080 } };
    // Each offered mode takes the desktop refresh rate. For a 1366x768 desktop the list is
    // 640x480, 800x600, 1024x768, 1280x720 and 1366x768; 1280x960 and 1280x1024 are taller than
    // 768 and are left out.
    for (const auto& sz : sizes)
        if (sz[0] <= s->desktop_.width && sz[1] <= s->desktop_.height)
            s->modes_.push_back({ sz[0], sz[1], s->desktop_.refresh_rate, Format::X8R8G8B8 });
    // This makes sure the desktop mode is always in the list. For a 2560x1440 desktop all nine
    // sizes fit, and 2560x1440 is appended after them.
    const bool listed = std::any_of(s->modes_.begin(), s->modes_.end(),
        [&](const DisplayMode& m) { return m.width == s->desktop_.width && m.height == s->desktop_.height; });
    if (!listed)
        s->modes_.push_back(s->desktop_);
    return s;
}

// The flags argument is ignored. The record is zeroed first, so the vendor, device, subsystem and
// revision ids stay 0, and snprintf cuts each text to its array and ends it with a terminator.
Result System::get_adapter_identifier(uint32_t adapter, uint32_t, AdapterIdentifier* id) const
{
    if (adapter != 0 || !id)
        return res::invalid_call;
    *id = {};
    std::snprintf(id->driver, sizeof id->driver, "%s", "tessaly-cpu");
    std::snprintf(id->description, sizeof id->description, "%s", "Tessaly CPU rasterizer");
    std::snprintf(id->device_name, sizeof id->device_name, "%s", "\\\\.\\DISPLAY1");
    // Both version words carry 1 in their high 16 bits and 0 in their low 16 bits.
    id->driver_version_high = (1u << 16) | 0u;
    id->driver_version_low = (1u << 16) | 0u;
    id->whql_level = 0;
    return res::ok;
}

// A wrong adapter or any format other than X8R8G8B8 gives a count of 0 rather than an error code.
uint32_t System::get_adapter_mode_count(uint32_t adapter, Format format) const
{
    if (adapter != 0 || format != Format::X8R8G8B8)
        return 0;
    return uint32_t(modes_.size());
}

// mode indexes the list in the order create built it; an index past the end gives invalid_call and
// leaves *out untouched.
Result System::enum_adapter_modes(uint32_t adapter, Format format, uint32_t mode, DisplayMode* out) const
{
    if (adapter != 0 || !out || format != Format::X8R8G8B8 || mode >= modes_.size())
        return res::invalid_call;
    *out = modes_[mode];
    return res::ok;
}

Result System::get_adapter_display_mode(uint32_t adapter, DisplayMode* mode) const
{
    if (adapter != 0 || !mode)
        return res::invalid_call;
    *mode = desktop_;
    return res::ok;
}

// The checks run in this order: adapter (invalid_call), then adapter format, then unknown usage
// bits, then resource type; the device type is ignored. For example, usage_software_processing
// lies outside the known bits, so any request that includes it is not_available.
Result System::check_device_format(
    uint32_t adapter, DeviceType, Format adapter_format, uint32_t usage, ResourceType type, Format check) const
{
    if (adapter != 0)
        return res::invalid_call;
    if (adapter_format != Format::X8R8G8B8)
        return res::not_available;
    const bool colour = check == Format::A8R8G8B8 || check == Format::X8R8G8B8;
    const uint32_t known = usage_render_target | usage_depth_stencil | usage_dynamic | usage_write_only;
    if (usage & ~known)
        return res::not_available;
    switch (type) {
    case ResourceType::Texture:
        return colour && !(usage & usage_depth_stencil) ? res::ok : res::not_available;
    case ResourceType::Surface:
        // This branch returns before the colour test, so a colour format asked for with
        // depth-stencil usage is refused. D24X8 is refused as well when render-target usage is
        // also asked for.
        if (usage & usage_depth_stencil)
            return check == Format::D24X8 && !(usage & usage_render_target) ? res::ok : res::not_available;
        return colour ? res::ok : res::not_available;
    case ResourceType::VertexBuffer:
        return check == Format::VertexData ? res::ok : res::not_available;
    case ResourceType::IndexBuffer:
        return check == Format::Index16 ? res::ok : res::not_available;
    // Volume, VolumeTexture and CubeTexture always end here.
    default:
        return res::not_available;
    }
}

// The device type is ignored, so every type gets the same record, which always names Hal.
Result System::get_device_caps(uint32_t adapter, DeviceType, Caps* caps) const
{
    if (adapter != 0 || !caps)
        return res::invalid_call;
    *caps = device_caps();
    return res::ok;
}

// Only Sw is refused; Hal and Ref both build a Device. When initialise fails, its own result is
// returned, the new device is destroyed and *device is left as it was.
Result System::create_device(uint32_t adapter, DeviceType device_type, void* focus_window, uint32_t behavior_flags,
    PresentParams* params, std::unique_ptr<Device>* device) const
{
    if (adapter != 0 || !params || !device || device_type == DeviceType::Sw)
        return res::invalid_call;
    std::unique_ptr<Device> d(new Device());
    const Result r = d->initialise({ adapter, device_type, focus_window, behavior_flags }, params);
    if (failed(r))
        return r;
    *device = std::move(d);
    return res::ok;
}

} // namespace plat::gfx
