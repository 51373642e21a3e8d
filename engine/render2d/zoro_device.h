#pragma once
#include "platform/gfx/device.h"
#include "platform/gfx/system.h"
#include "platform/gfx/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The engine's handle on the drawing device: every call goes through here to the software device
// of the platform layer, one to one. Each call is virtual so that tests can put a recording
// wrapper in its place (Zoro3D_SetLibraryLoader) and count what reaches the device.
//
// Reference counted: Zoro3D and every manager hold one reference each; the device goes with the
// last release.
class ZoroDevice {
public:
    using Result = plat::gfx::Result;

    explicit ZoroDevice(std::unique_ptr<plat::gfx::Device> device);
    ZoroDevice(const ZoroDevice&) = delete;
    ZoroDevice& operator=(const ZoroDevice&) = delete;

    uint32_t add_ref() { return ++refs_; }
    uint32_t release();
    uint32_t ref_count() const { return refs_; }

    // The window the device was created for (null headless).
    void* focus_window() const;
    // The software device underneath: tests read its presented frames and force losses.
    plat::gfx::Device& software() const { return *device_; }

    // ---- Device life ----------------------------------------------------------------------
    virtual Result test_cooperative_level();
    virtual Result reset(plat::gfx::PresentParams* params);
    virtual Result present(
        const plat::gfx::Rect* source, const plat::gfx::Rect* dest, void* window, const void* dirty_region);
    virtual uint32_t get_available_texture_mem() const;
    virtual Result get_device_caps(plat::gfx::Caps* caps) const;
    virtual Result get_creation_parameters(plat::gfx::CreationParams* params) const;
    virtual Result get_display_mode(uint32_t swap_chain, plat::gfx::DisplayMode* mode) const;

    // ---- Surfaces and targets -------------------------------------------------------------
    virtual Result get_back_buffer(uint32_t swap_chain, uint32_t index, uint32_t type, plat::gfx::Surface** surface);
    virtual Result get_render_target(uint32_t index, plat::gfx::Surface** surface);
    virtual Result set_render_target(uint32_t index, plat::gfx::Surface* surface);
    virtual Result get_depth_stencil_surface(plat::gfx::Surface** surface);
    virtual Result set_depth_stencil_surface(plat::gfx::Surface* surface);

    // ---- Resource creation ----------------------------------------------------------------
    virtual Result create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
        plat::gfx::Format format, plat::gfx::Pool pool, plat::gfx::Texture** texture);
    virtual Result create_image_texture(uint32_t width, uint32_t height, uint32_t image_width, uint32_t image_height,
        uint32_t usage, plat::gfx::Format format, plat::gfx::Pool pool, plat::gfx::Texture** texture);
    virtual Result create_vertex_buffer(
        uint32_t length, uint32_t usage, uint32_t fvf, plat::gfx::Pool pool, plat::gfx::VertexBuffer** buffer);
    virtual Result create_index_buffer(uint32_t length, uint32_t usage, plat::gfx::Format format, plat::gfx::Pool pool,
        plat::gfx::IndexBuffer** buffer);
    virtual Result create_render_target(uint32_t width, uint32_t height, plat::gfx::Format format,
        plat::gfx::MultiSample multi_sample, uint32_t quality, bool lockable, plat::gfx::Surface** surface);
    virtual Result create_depth_stencil_surface(uint32_t width, uint32_t height, plat::gfx::Format format,
        plat::gfx::MultiSample multi_sample, uint32_t quality, bool discard, plat::gfx::Surface** surface);
    virtual Result create_offscreen_plain_surface(
        uint32_t width, uint32_t height, plat::gfx::Format format, plat::gfx::Pool pool, plat::gfx::Surface** surface);

    // ---- Copies ---------------------------------------------------------------------------
    virtual Result update_surface(plat::gfx::Surface* source, const plat::gfx::Rect* source_rect,
        plat::gfx::Surface* dest, const plat::gfx::Point* dest_point);
    virtual Result update_texture(plat::gfx::Texture* source, plat::gfx::Texture* dest);
    virtual Result get_render_target_data(plat::gfx::Surface* render_target, plat::gfx::Surface* dest);
    virtual Result stretch_rect(plat::gfx::Surface* source, const plat::gfx::Rect* source_rect,
        plat::gfx::Surface* dest, const plat::gfx::Rect* dest_rect, uint32_t filter);

    // ---- Scenes and clearing --------------------------------------------------------------
    virtual Result begin_scene();
    virtual Result end_scene();
    virtual Result clear(
        uint32_t count, const plat::gfx::Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);

    // ---- States ---------------------------------------------------------------------------
    virtual Result set_transform(plat::gfx::TransformState state, const plat::gfx::Matrix* matrix);
    virtual Result get_transform(plat::gfx::TransformState state, plat::gfx::Matrix* matrix) const;
    virtual Result set_viewport(const plat::gfx::Viewport* viewport);
    virtual Result get_viewport(plat::gfx::Viewport* viewport) const;
    virtual Result set_render_state(plat::gfx::RenderState state, uint32_t value);
    virtual Result get_render_state(plat::gfx::RenderState state, uint32_t* value) const;
    virtual Result set_texture(uint32_t stage, plat::gfx::Texture* texture);
    virtual Result get_texture(uint32_t stage, plat::gfx::Texture** texture) const;
    virtual Result set_texture_stage_state(uint32_t stage, plat::gfx::TextureStageState state, uint32_t value);
    virtual Result get_texture_stage_state(uint32_t stage, plat::gfx::TextureStageState state, uint32_t* value) const;
    virtual Result set_sampler_state(uint32_t sampler, plat::gfx::SamplerState state, uint32_t value);
    virtual Result get_sampler_state(uint32_t sampler, plat::gfx::SamplerState state, uint32_t* value) const;
    virtual Result set_scissor_rect(const plat::gfx::Rect* rect);
    virtual Result get_scissor_rect(plat::gfx::Rect* rect) const;
    virtual Result set_software_vertex_processing(bool software);
    virtual bool get_software_vertex_processing() const;
    virtual Result set_fvf(uint32_t fvf);
    virtual Result get_fvf(uint32_t* fvf) const;
    virtual Result create_vertex_declaration(
        const plat::gfx::VertexElement* elements, plat::gfx::VertexDeclaration** declaration);
    virtual Result set_vertex_declaration(plat::gfx::VertexDeclaration* declaration);
    virtual Result get_vertex_declaration(plat::gfx::VertexDeclaration** declaration) const;
    // The vertex-shader slot: a native program (see plat::gfx::VertexProgram), null for none.
    virtual Result set_vertex_program(std::shared_ptr<const plat::gfx::VertexProgram> program);
    // Only null: there are no pixel shaders.
    virtual Result set_pixel_shader(const void* shader);
    virtual Result set_stream_source(
        uint32_t stream, plat::gfx::VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    virtual Result get_stream_source(
        uint32_t stream, plat::gfx::VertexBuffer** buffer, uint32_t* offset, uint32_t* stride) const;
    virtual Result set_indices(plat::gfx::IndexBuffer* buffer);
    virtual Result get_indices(plat::gfx::IndexBuffer** buffer) const;

    // ---- Drawing --------------------------------------------------------------------------
    virtual Result draw_primitive(plat::gfx::PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count);
    virtual Result draw_indexed_primitive(plat::gfx::PrimitiveType type, int32_t base_vertex_index,
        uint32_t min_vertex_index, uint32_t num_vertices, uint32_t start_index, uint32_t primitive_count);
    virtual Result draw_primitive_up(
        plat::gfx::PrimitiveType type, uint32_t primitive_count, std::span<const std::byte> vertices, uint32_t stride);
    virtual Result draw_indexed_primitive_up(plat::gfx::PrimitiveType type, uint32_t min_vertex_index,
        uint32_t num_vertices, uint32_t primitive_count, std::span<const uint16_t> indices,
        std::span<const std::byte> vertices, uint32_t stride);

protected:
    virtual ~ZoroDevice();

private:
    std::unique_ptr<plat::gfx::Device> device_;
    uint32_t refs_ = 1;
};

// The adapter side (the object the device library hands out): adapter 0's identity, display
// modes, format support and capabilities, and device creation. Virtual for the same reason as
// ZoroDevice: tests describe other adapters by overriding single answers.
class ZoroDirect3D {
public:
    using Result = plat::gfx::Result;

    explicit ZoroDirect3D(std::unique_ptr<plat::gfx::System> system);
    virtual ~ZoroDirect3D();
    ZoroDirect3D(const ZoroDirect3D&) = delete;
    ZoroDirect3D& operator=(const ZoroDirect3D&) = delete;

    virtual Result get_adapter_identifier(uint32_t adapter, uint32_t flags, plat::gfx::AdapterIdentifier* id) const;
    virtual uint32_t get_adapter_mode_count(uint32_t adapter, plat::gfx::Format format) const;
    virtual Result enum_adapter_modes(
        uint32_t adapter, plat::gfx::Format format, uint32_t mode, plat::gfx::DisplayMode* out) const;
    virtual Result get_adapter_display_mode(uint32_t adapter, plat::gfx::DisplayMode* mode) const;
    virtual Result check_device_format(uint32_t adapter, plat::gfx::DeviceType device_type,
        plat::gfx::Format adapter_format, uint32_t usage, plat::gfx::ResourceType type, plat::gfx::Format check) const;
    virtual Result get_device_caps(uint32_t adapter, plat::gfx::DeviceType device_type, plat::gfx::Caps* caps) const;
    // The new device comes with one reference that belongs to the caller.
    virtual Result create_device(uint32_t adapter, plat::gfx::DeviceType device_type, void* focus_window,
        uint32_t behavior_flags, plat::gfx::PresentParams* params, ZoroDevice** device);

protected:
    // Wraps a freshly made software device; tests wrap it in a recording device instead.
    virtual ZoroDevice* wrap_device(std::unique_ptr<plat::gfx::Device> device);

private:
    std::unique_ptr<plat::gfx::System> system_;
};
