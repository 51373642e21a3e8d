/*
 * Wraps the software device and system so tests can watch and steer them. RecordingDevice logs
 * chosen device calls as DeviceCall entries before forwarding them, and can replace capability
 * answers or force some creations to fail. TestDirect3D adds display modes and texture format
 * answers, fails the first few device creations, and turns each device the system makes into a
 * RecordingDevice seeded from its own override fields. TestLibrary's Load hands out an entry that
 * builds a TestDirect3D and runs configure on it, so a test sets fields and flags before loading
 * and reads last->lastDevice->calls afterwards.
 */
#pragma once
// Test helpers for Zoro3D: a recording device that counts what reaches the software device, an
// adapter whose answers a test can change, and the library loader that hands them to Zoro3D.
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One device call with its first arguments.
struct DeviceCall {
    // The call name as given to Record; Count and Named match on it exactly.
    std::string name;
    // Up to three argument values: pointers are logged as 1 or 0, enums as their numbers, and
    // slots a call does not fill stay 0.
    uint32_t a = 0, b = 0, c = 0;
    // Defaulted equality compares the name and all three values, so an expected entry must give
    // every slot, zeros included.
    bool operator==(const DeviceCall&) const = default;
};

// Each override shown ends by calling the ZoroDevice version, unless a forced failure returns
// first; the three surface creations and get_device_caps add nothing to the log.
class RecordingDevice : public ZoroDevice {
public:
    using ZoroDevice::ZoroDevice;

    // Record only appends, so a test that wants just the calls after some point clears this itself
    // first.
    std::vector<DeviceCall> calls;
    // The reset is still logged before this result is returned, and the wrapped device is then not
    // reset at all.
    std::optional<Result> failReset; // make every reset fail with this
    std::optional<uint32_t> devCaps; // replace the capability bits the device reports
    // Like devCaps but for the texture filter bits; it is applied after caps, so it wins over the
    // filter bits of a whole replacement.
    std::optional<uint32_t> filterCaps;
    std::optional<plat::gfx::Caps> caps; // replace the device's whole answer (before the bits above)
    std::optional<Result> failSurfaces; // make every plain, render-target and depth surface creation fail
    std::optional<Result> failCreateVertexBuffer; // make buffer and declaration creation fail
    // Each forced creation failure is checked after the call is logged, so a failed creation still
    // counts in Count.
    std::optional<Result> failCreateIndexBuffer;
    std::optional<Result> failCreateVertexDeclaration;
    // Vertex count of the latest indexed draw only; each draw overwrites it.
    uint32_t lastDrawVertexCount = 0;

    // Adds 0 or 1 per logged call through the bool comparison; for example, two clears and one
    // present give Count("clear") == 2.
    size_t Count(const std::string& name) const
    {
        size_t n = 0;
        for (const DeviceCall& call : calls)
            n += call.name == name;
        return n;
    }
    // Copies of the matching entries in call order, for comparing arguments against expected
    // DeviceCall values.
    std::vector<DeviceCall> Named(const std::string& name) const
    {
        std::vector<DeviceCall> out;
        for (const DeviceCall& call : calls)
            if (call.name == name)
                out.push_back(call);
        return out;
    }

    Result get_device_caps(plat::gfx::Caps* out) const override
    {
        // The wrapped device fills out first and its result is returned even when every field is
        // then replaced; with caps and devCaps both set, dev_caps ends as devCaps because it is
        // written last.
        const Result r = ZoroDevice::get_device_caps(out);
        if (caps)
            *out = *caps;
        if (devCaps)
            out->dev_caps = *devCaps;
        if (filterCaps)
            out->texture_filter_caps = *filterCaps;
        return r;
    }
    Result create_offscreen_plain_surface(uint32_t width, uint32_t height, plat::gfx::Format format,
        plat::gfx::Pool pool, plat::gfx::Surface** surface) override
    {
        // Returns before the wrapped device is called, so *surface is left as the caller set it.
        if (failSurfaces)
            return *failSurfaces;
        return ZoroDevice::create_offscreen_plain_surface(width, height, format, pool, surface);
    }
    Result create_render_target(uint32_t width, uint32_t height, plat::gfx::Format format,
        plat::gfx::MultiSample multiSample, uint32_t quality, bool lockable, plat::gfx::Surface** surface) override
    {
        if (failSurfaces)
            return *failSurfaces;
        return ZoroDevice::create_render_target(width, height, format, multiSample, quality, lockable, surface);
    }
    Result create_depth_stencil_surface(uint32_t width, uint32_t height, plat::gfx::Format format,
        plat::gfx::MultiSample multiSample, uint32_t quality, bool discard, plat::gfx::Surface** surface) override
    {
        if (failSurfaces)
            return *failSurfaces;
        return ZoroDevice::create_depth_stencil_surface(width, height, format, multiSample, quality, discard, surface);
    }
    Result test_cooperative_level() override
    {
        Record("test_cooperative_level");
        return ZoroDevice::test_cooperative_level();
    }
    Result reset(plat::gfx::PresentParams* params) override
    {
        // Logs back buffer format, width and windowed, or three zeros when params is null; height
        // is not logged.
        Record("reset", params ? static_cast<uint32_t>(params->back_buffer_format) : 0,
            params ? params->back_buffer_width : 0, params ? params->windowed : 0);
        // Checked after logging so a forced failure still shows in Count("reset").
        if (failReset)
            return *failReset;
        return ZoroDevice::reset(params);
    }
    Result present(const plat::gfx::Rect* s, const plat::gfx::Rect* d, void* w, const void* r) override
    {
        Record("present");
        return ZoroDevice::present(s, d, w, r);
    }
    Result set_render_target(uint32_t index, plat::gfx::Surface* surface) override
    {
        // Only the index is logged, not which surface.
        Record("set_render_target", index);
        return ZoroDevice::set_render_target(index, surface);
    }
    Result set_depth_stencil_surface(plat::gfx::Surface* surface) override
    {
        // 1 when a surface is set, 0 when it is unset.
        Record("set_depth_stencil_surface", surface ? 1 : 0);
        return ZoroDevice::set_depth_stencil_surface(surface);
    }
    Result begin_scene() override
    {
        Record("begin_scene");
        return ZoroDevice::begin_scene();
    }
    Result end_scene() override
    {
        Record("end_scene");
        return ZoroDevice::end_scene();
    }
    Result clear(uint32_t count, const plat::gfx::Rect* rects, uint32_t flags, uint32_t color, float z,
        uint32_t stencil) override
    {
        // Logs rect count, flags and color; rects, z and stencil are not logged.
        Record("clear", count, flags, color);
        return ZoroDevice::clear(count, rects, flags, color, z, stencil);
    }
    Result set_viewport(const plat::gfx::Viewport* viewport) override
    {
        // Zeros stand for a null viewport.
        Record("set_viewport", viewport ? viewport->width : 0, viewport ? viewport->height : 0);
        return ZoroDevice::set_viewport(viewport);
    }
    Result set_render_state(plat::gfx::RenderState state, uint32_t value) override
    {
        Record("set_render_state", static_cast<uint32_t>(state), value);
        return ZoroDevice::set_render_state(state, value);
    }
    Result set_texture(uint32_t stage, plat::gfx::Texture* texture) override
    {
        // Only whether a texture is bound is logged, not which one.
        Record("set_texture", stage, texture ? 1 : 0);
        return ZoroDevice::set_texture(stage, texture);
    }
    Result set_texture_stage_state(uint32_t stage, plat::gfx::TextureStageState state, uint32_t value) override
    {
        // Logs stage, state number and value; set_sampler_state below logs the same three slots.
        Record("set_texture_stage_state", stage, static_cast<uint32_t>(state), value);
        return ZoroDevice::set_texture_stage_state(stage, state, value);
    }
    Result set_sampler_state(uint32_t stage, plat::gfx::SamplerState state, uint32_t value) override
    {
        Record("set_sampler_state", stage, static_cast<uint32_t>(state), value);
        return ZoroDevice::set_sampler_state(stage, state, value);
    }
    Result create_vertex_buffer(
        uint32_t length, uint32_t usage, uint32_t fvf, plat::gfx::Pool pool, plat::gfx::VertexBuffer** buffer) override
    {
        // Logs length, usage and pool before the failure check; fvf is not logged.
        Record("create_vertex_buffer", length, usage, static_cast<uint32_t>(pool));
        if (failCreateVertexBuffer)
            return *failCreateVertexBuffer;
        return ZoroDevice::create_vertex_buffer(length, usage, fvf, pool, buffer);
    }
    Result create_index_buffer(uint32_t length, uint32_t usage, plat::gfx::Format format, plat::gfx::Pool pool,
        plat::gfx::IndexBuffer** buffer) override
    {
        Record("create_index_buffer", length, usage, static_cast<uint32_t>(pool));
        if (failCreateIndexBuffer)
            return *failCreateIndexBuffer;
        return ZoroDevice::create_index_buffer(length, usage, format, pool, buffer);
    }
    Result create_vertex_declaration(
        const plat::gfx::VertexElement* elements, plat::gfx::VertexDeclaration** declaration) override
    {
        Record("create_vertex_declaration");
        if (failCreateVertexDeclaration)
            return *failCreateVertexDeclaration;
        return ZoroDevice::create_vertex_declaration(elements, declaration);
    }
    Result set_vertex_declaration(plat::gfx::VertexDeclaration* declaration) override
    {
        Record("set_vertex_declaration", declaration ? 1 : 0);
        return ZoroDevice::set_vertex_declaration(declaration);
    }
    Result set_stream_source(
        uint32_t stream, plat::gfx::VertexBuffer* buffer, uint32_t offset, uint32_t stride) override
    {
        Record("set_stream_source", stream, offset, stride);
        return ZoroDevice::set_stream_source(stream, buffer, offset, stride);
    }
    Result set_indices(plat::gfx::IndexBuffer* buffer) override
    {
        Record("set_indices", buffer ? 1 : 0);
        return ZoroDevice::set_indices(buffer);
    }
    // First index, triangles and first vertex; the vertex count is kept beside.
    Result draw_indexed_primitive(plat::gfx::PrimitiveType type, int32_t baseVertex, uint32_t minVertex,
        uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) override
    {
        Record("draw_indexed_primitive", startIndex, primitiveCount, minVertex);
        // type and baseVertex are not logged anywhere.
        lastDrawVertexCount = vertexCount;
        return ZoroDevice::draw_indexed_primitive(type, baseVertex, minVertex, vertexCount, startIndex, primitiveCount);
    }
    Result set_transform(plat::gfx::TransformState state, const plat::gfx::Matrix* matrix) override
    {
        Record("set_transform", static_cast<uint32_t>(state));
        return ZoroDevice::set_transform(state, matrix);
    }
    Result set_vertex_program(std::shared_ptr<const plat::gfx::VertexProgram> program) override
    {
        Record("set_vertex_program", program ? 1 : 0);
        // The program is taken by value, so it is moved on to the base.
        return ZoroDevice::set_vertex_program(std::move(program));
    }
    Result set_pixel_shader(const void* shader) override
    {
        Record("set_pixel_shader", shader ? 1 : 0);
        return ZoroDevice::set_pixel_shader(shader);
    }
    Result set_software_vertex_processing(bool software) override
    {
        Record("set_software_vertex_processing", software ? 1 : 0);
        return ZoroDevice::set_software_vertex_processing(software);
    }

private:
    // The defaults let calls log fewer arguments; unfilled slots are 0, matching DeviceCall's own
    // defaults.
    void Record(const char* name, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0)
    {
        calls.push_back({ name, a, b, c });
    }
};

// Adapter 0 of the software device, with answers a test may change.
class TestDirect3D : public ZoroDirect3D {
public:
    // Wraps a new system object from plat::gfx::System::create, with adapter 0 being the one the
    // comment above means.
    TestDirect3D()
        : ZoroDirect3D(plat::gfx::System::create())
    {
    }

    std::optional<uint32_t> devCaps; // replaces the capability bits of the adapter's and its devices' caps
    std::optional<uint32_t> filterCaps;
    std::optional<plat::gfx::Caps> adapterCaps; // replace the adapter's whole answer (before the bits above)
    std::optional<plat::gfx::Caps> deviceCaps; // given to the devices it creates
    std::vector<plat::gfx::DisplayMode> extraModes; // offered after the software adapter's own
    std::set<uint32_t> extraTextureFormats; // answered as supported textures
    std::set<uint32_t> missingTextureFormats; // answered as unsupported
    size_t failingCreations = 0; // the first this many creations fail
    // Device type of every creation attempt, failed ones included, in order; its size is also the
    // attempt number create_device compares with failingCreations.
    std::vector<plat::gfx::DeviceType> creationTypes;
    // Set by wrap_device and not owned here; it stays usable only until the device's release count
    // reaches zero and release deletes it.
    RecordingDevice* lastDevice = nullptr;

    Result get_device_caps(uint32_t adapter, plat::gfx::DeviceType type, plat::gfx::Caps* out) const override
    {
        // Same order as RecordingDevice::get_device_caps: base answer, then adapterCaps, then the
        // two bit fields, with the base result returned; adapterCaps never reaches the devices.
        const Result r = ZoroDirect3D::get_device_caps(adapter, type, out);
        if (adapterCaps)
            *out = *adapterCaps;
        if (devCaps)
            out->dev_caps = *devCaps;
        if (filterCaps)
            out->texture_filter_caps = *filterCaps;
        return r;
    }
    uint32_t get_adapter_mode_count(uint32_t adapter, plat::gfx::Format format) const override
    {
        // Extras are counted only for the asked format, so the total matches what
        // enum_adapter_modes can hand back.
        return ZoroDirect3D::get_adapter_mode_count(adapter, format) + ExtraCount(format);
    }
    Result enum_adapter_modes(
        uint32_t adapter, plat::gfx::Format format, uint32_t mode, plat::gfx::DisplayMode* out) const override
    {
        // Example: own is 3 and extraModes holds A, B, A; asking format A at mode 4 starts index
        // at 3, the first A has index 3 and moves it to 4, B is skipped, and the second A matches
        // 4 and is returned.
        const uint32_t own = ZoroDirect3D::get_adapter_mode_count(adapter, format);
        if (mode < own)
            return ZoroDirect3D::enum_adapter_modes(adapter, format, mode, out);
        uint32_t index = own;
        for (const plat::gfx::DisplayMode& extra : extraModes) {
            if (extra.format != format)
                continue;
            if (index++ == mode) {
                *out = extra;
                return plat::gfx::res::ok;
            }
        }
        // mode lies past the last extra of this format.
        return plat::gfx::res::invalid_call;
    }
    Result check_device_format(uint32_t adapter, plat::gfx::DeviceType type, plat::gfx::Format adapterFormat,
        uint32_t usage, plat::gfx::ResourceType resource, plat::gfx::Format check) const override
    {
        const auto format = static_cast<uint32_t>(check);
        // Only plain texture queries are overridden; any usage bits or another resource type go
        // straight to the software adapter.
        if (resource == plat::gfx::ResourceType::Texture && usage == 0) {
            // Checked first, so a format in both sets answers not_available.
            if (missingTextureFormats.count(format))
                return plat::gfx::res::not_available;
            if (extraTextureFormats.count(format))
                return plat::gfx::res::ok;
        }
        return ZoroDirect3D::check_device_format(adapter, type, adapterFormat, usage, resource, check);
    }
    Result create_device(uint32_t adapter, plat::gfx::DeviceType type, void* focus, uint32_t behaviour,
        plat::gfx::PresentParams* params, ZoroDevice** device) override
    {
        // Recorded before the failure check so failed attempts are counted too.
        creationTypes.push_back(type);
        // Example: with failingCreations 2, attempts 1 and 2 fail with not_available and attempt 3
        // is forwarded.
        if (creationTypes.size() <= failingCreations) {
            *device = nullptr;
            return plat::gfx::res::not_available;
        }
        // On success the base calls wrap_device below, which makes the RecordingDevice.
        return ZoroDirect3D::create_device(adapter, type, focus, behaviour, params, device);
    }

protected:
    ZoroDevice* wrap_device(std::unique_ptr<plat::gfx::Device> device) override
    {
        // The overrides are copied at this moment; changing TestDirect3D's fields later does not
        // reach a device already made.
        lastDevice = new RecordingDevice(std::move(device));
        lastDevice->devCaps = devCaps;
        lastDevice->filterCaps = filterCaps;
        // deviceCaps becomes the device's whole-caps replacement, while devCaps and filterCaps
        // apply to both adapter and device.
        lastDevice->caps = deviceCaps;
        return lastDevice;
    }

private:
    // Counts extras whose format equals the asked one; for example, extras A, B, A give 2 for A.
    uint32_t ExtraCount(plat::gfx::Format format) const
    {
        uint32_t n = 0;
        for (const plat::gfx::DisplayMode& extra : extraModes)
            n += extra.format == format;
        return n;
    }
};

// The library Zoro3D loads in tests: `configure` runs on each new adapter object before Zoro3D
// sees it. The adapter object is owned by Zoro3D; the test keeps a plain pointer.
struct TestLibrary {
    // Runs inside Create after construction and before the object is returned, so the fields it
    // sets are in place before any call reaches the adapter.
    static inline std::function<void(TestDirect3D&)> configure;
    // Overwritten by each Create; Reset only nulls it and deletes nothing.
    static inline TestDirect3D* last = nullptr;
    static inline bool missing = false; // the library cannot be loaded
    static inline bool noEntry = false; // the entry point is missing
    static inline bool noObject = false; // the entry makes no object

    // The argument is ignored; with noObject set nothing is built and last keeps its earlier
    // value.
    static ZoroDirect3D* Create(uint32_t)
    {
        if (noObject)
            return nullptr;
        last = new TestDirect3D;
        if (configure)
            configure(*last);
        return last;
    }
    static const Zoro3DLibrary* Load()
    {
        // Both tables are built once on the first Load; withoutEntry holds a null entry, which
        // stands for a library without its entry point.
        static const Zoro3DLibrary library { Create };
        static const Zoro3DLibrary withoutEntry { nullptr };
        // Checked before noEntry, so missing wins when both are set.
        if (missing)
            return nullptr;
        return noEntry ? &withoutEntry : &library;
    }
    // The statics outlive each test, so calling this between tests drops configure and clears the
    // flags.
    static void Reset()
    {
        configure = nullptr;
        last = nullptr;
        missing = noEntry = noObject = false;
    }
};
