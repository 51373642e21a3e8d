/*
 * ZoroDevice holds a platform device and passes each call to it unchanged, returning its result.
 * ZoroDirect3D does the same for a platform system and turns each device the system creates into a
 * ZoroDevice through wrap_device. Subclasses override these methods to log or change a call and
 * then call the base version, and can hand out their own ZoroDevice subclass from wrap_device. A
 * device object is freed by release, which deletes it once its count reaches zero and so destroys
 * the platform device too.
 */
#include "engine/render2d/zoro_device.h"

using plat::gfx::Result;
namespace gfx = plat::gfx;

// Takes ownership of the platform device; every forwarder dereferences device_ without a check, so
// it must not be null.
ZoroDevice::ZoroDevice(std::unique_ptr<gfx::Device> device)
    : device_(std::move(device))
{
}

// The unique_ptr destroys the platform device along with the wrapper.
ZoroDevice::~ZoroDevice() = default;

// The remaining count is kept in a local before delete, so nothing reads the object after it is
// gone; a caller must drop its pointer once 0 is returned.
uint32_t ZoroDevice::release()
{
    const uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// Goes through get_creation_parameters, so an overriding subclass's answer is used; any failure
// gives null instead of an unset field.
void* ZoroDevice::focus_window() const
{
    gfx::CreationParams params;
    return gfx::succeeded(get_creation_parameters(&params)) ? params.focus_window : nullptr;
}

// Reset and present pass straight through, so a subclass that returns early before calling these
// leaves the platform device untouched.
Result ZoroDevice::test_cooperative_level() { return device_->test_cooperative_level(); }
Result ZoroDevice::reset(gfx::PresentParams* params) { return device_->reset(params); }
Result ZoroDevice::present(const gfx::Rect* source, const gfx::Rect* dest, void* window, const void* dirty_region)
{
    return device_->present(source, dest, window, dirty_region);
}
uint32_t ZoroDevice::get_available_texture_mem() const { return device_->get_available_texture_mem(); }
// Fills caps from the platform device; a subclass may rewrite the filled struct after this returns
// and still pass on this result.
Result ZoroDevice::get_device_caps(gfx::Caps* caps) const { return device_->get_device_caps(caps); }
Result ZoroDevice::get_creation_parameters(gfx::CreationParams* params) const
{
    return device_->get_creation_parameters(params);
}
Result ZoroDevice::get_display_mode(uint32_t swap_chain, gfx::DisplayMode* mode) const
{
    return device_->get_display_mode(swap_chain, mode);
}

// Surface getters and setters forward their arguments and out pointers as given; nothing is
// checked here.
Result ZoroDevice::get_back_buffer(uint32_t swap_chain, uint32_t index, uint32_t type, gfx::Surface** surface)
{
    return device_->get_back_buffer(swap_chain, index, type, surface);
}
Result ZoroDevice::get_render_target(uint32_t index, gfx::Surface** surface)
{
    return device_->get_render_target(index, surface);
}
Result ZoroDevice::set_render_target(uint32_t index, gfx::Surface* surface)
{
    return device_->set_render_target(index, surface);
}
Result ZoroDevice::get_depth_stencil_surface(gfx::Surface** surface)
{
    return device_->get_depth_stencil_surface(surface);
}
Result ZoroDevice::set_depth_stencil_surface(gfx::Surface* surface)
{
    return device_->set_depth_stencil_surface(surface);
}

// Creation calls pass sizes, formats and pools through unchanged; RecordingDevice's forced
// failures return before these are reached.
Result ZoroDevice::create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, gfx::Format format,
    gfx::Pool pool, gfx::Texture** texture)
{
    return device_->create_texture(width, height, levels, usage, format, pool, texture);
}
// Takes both a texture size and an image size and passes the two on unchanged.
Result ZoroDevice::create_image_texture(uint32_t width, uint32_t height, uint32_t image_width, uint32_t image_height,
    uint32_t usage, gfx::Format format, gfx::Pool pool, gfx::Texture** texture)
{
    return device_->create_image_texture(width, height, image_width, image_height, usage, format, pool, texture);
}
Result ZoroDevice::create_vertex_buffer(
    uint32_t length, uint32_t usage, uint32_t fvf, gfx::Pool pool, gfx::VertexBuffer** buffer)
{
    return device_->create_vertex_buffer(length, usage, fvf, pool, buffer);
}
Result ZoroDevice::create_index_buffer(
    uint32_t length, uint32_t usage, gfx::Format format, gfx::Pool pool, gfx::IndexBuffer** buffer)
{
    return device_->create_index_buffer(length, usage, format, pool, buffer);
}
Result ZoroDevice::create_render_target(uint32_t width, uint32_t height, gfx::Format format,
    gfx::MultiSample multi_sample, uint32_t quality, bool lockable, gfx::Surface** surface)
{
    return device_->create_render_target(width, height, format, multi_sample, quality, lockable, surface);
}
Result ZoroDevice::create_depth_stencil_surface(uint32_t width, uint32_t height, gfx::Format format,
    gfx::MultiSample multi_sample, uint32_t quality, bool discard, gfx::Surface** surface)
{
    return device_->create_depth_stencil_surface(width, height, format, multi_sample, quality, discard, surface);
}
Result ZoroDevice::create_offscreen_plain_surface(
    uint32_t width, uint32_t height, gfx::Format format, gfx::Pool pool, gfx::Surface** surface)
{
    return device_->create_offscreen_plain_surface(width, height, format, pool, surface);
}

// Copy and blit calls forward their rectangles, points and filter as given.
Result ZoroDevice::update_surface(
    gfx::Surface* source, const gfx::Rect* source_rect, gfx::Surface* dest, const gfx::Point* dest_point)
{
    return device_->update_surface(source, source_rect, dest, dest_point);
}
Result ZoroDevice::update_texture(gfx::Texture* source, gfx::Texture* dest)
{
    return device_->update_texture(source, dest);
}
Result ZoroDevice::get_render_target_data(gfx::Surface* render_target, gfx::Surface* dest)
{
    return device_->get_render_target_data(render_target, dest);
}
Result ZoroDevice::stretch_rect(
    gfx::Surface* source, const gfx::Rect* source_rect, gfx::Surface* dest, const gfx::Rect* dest_rect, uint32_t filter)
{
    return device_->stretch_rect(source, source_rect, dest, dest_rect, filter);
}

// Scene begin, end and clear forward directly; any order the scenes must follow is kept by the
// platform device.
Result ZoroDevice::begin_scene() { return device_->begin_scene(); }
Result ZoroDevice::end_scene() { return device_->end_scene(); }
Result ZoroDevice::clear(
    uint32_t count, const gfx::Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil)
{
    return device_->clear(count, rects, flags, color, z, stencil);
}

// Transform, viewport and render state setters and getters forward directly.
Result ZoroDevice::set_transform(gfx::TransformState state, const gfx::Matrix* matrix)
{
    return device_->set_transform(state, matrix);
}
Result ZoroDevice::get_transform(gfx::TransformState state, gfx::Matrix* matrix) const
{
    return device_->get_transform(state, matrix);
}
Result ZoroDevice::set_viewport(const gfx::Viewport* viewport) { return device_->set_viewport(viewport); }
Result ZoroDevice::get_viewport(gfx::Viewport* viewport) const { return device_->get_viewport(viewport); }
Result ZoroDevice::set_render_state(gfx::RenderState state, uint32_t value)
{
    return device_->set_render_state(state, value);
}
Result ZoroDevice::get_render_state(gfx::RenderState state, uint32_t* value) const
{
    return device_->get_render_state(state, value);
}
// Texture, stage and sampler state calls keep the stage index as given.
Result ZoroDevice::set_texture(uint32_t stage, gfx::Texture* texture) { return device_->set_texture(stage, texture); }
Result ZoroDevice::get_texture(uint32_t stage, gfx::Texture** texture) const
{
    return device_->get_texture(stage, texture);
}
Result ZoroDevice::set_texture_stage_state(uint32_t stage, gfx::TextureStageState state, uint32_t value)
{
    return device_->set_texture_stage_state(stage, state, value);
}
Result ZoroDevice::get_texture_stage_state(uint32_t stage, gfx::TextureStageState state, uint32_t* value) const
{
    return device_->get_texture_stage_state(stage, state, value);
}
Result ZoroDevice::set_sampler_state(uint32_t sampler, gfx::SamplerState state, uint32_t value)
{
    return device_->set_sampler_state(sampler, state, value);
}
Result ZoroDevice::get_sampler_state(uint32_t sampler, gfx::SamplerState state, uint32_t* value) const
{
    return device_->get_sampler_state(sampler, state, value);
}
Result ZoroDevice::set_scissor_rect(const gfx::Rect* rect) { return device_->set_scissor_rect(rect); }
Result ZoroDevice::get_scissor_rect(gfx::Rect* rect) const { return device_->get_scissor_rect(rect); }
// Software vertex processing switch and its query.
Result ZoroDevice::set_software_vertex_processing(bool software)
{
    return device_->set_software_vertex_processing(software);
}
bool ZoroDevice::get_software_vertex_processing() const { return device_->get_software_vertex_processing(); }
Result ZoroDevice::set_fvf(uint32_t fvf) { return device_->set_fvf(fvf); }
Result ZoroDevice::create_vertex_declaration(const gfx::VertexElement* elements, gfx::VertexDeclaration** declaration)
{
    return device_->create_vertex_declaration(elements, declaration);
}
Result ZoroDevice::set_vertex_declaration(gfx::VertexDeclaration* declaration)
{
    return device_->set_vertex_declaration(declaration);
}
Result ZoroDevice::get_vertex_declaration(gfx::VertexDeclaration** declaration) const
{
    return device_->get_vertex_declaration(declaration);
}
// The shared program is moved on, so this wrapper keeps no reference of its own.
Result ZoroDevice::set_vertex_program(std::shared_ptr<const gfx::VertexProgram> program)
{
    return device_->set_vertex_program(std::move(program));
}
Result ZoroDevice::set_pixel_shader(const void* shader) { return device_->set_pixel_shader(shader); }
Result ZoroDevice::get_fvf(uint32_t* fvf) const { return device_->get_fvf(fvf); }
Result ZoroDevice::set_stream_source(uint32_t stream, gfx::VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    return device_->set_stream_source(stream, buffer, offset, stride);
}
Result ZoroDevice::get_stream_source(
    uint32_t stream, gfx::VertexBuffer** buffer, uint32_t* offset, uint32_t* stride) const
{
    return device_->get_stream_source(stream, buffer, offset, stride);
}
Result ZoroDevice::set_indices(gfx::IndexBuffer* buffer) { return device_->set_indices(buffer); }
Result ZoroDevice::get_indices(gfx::IndexBuffer** buffer) const { return device_->get_indices(buffer); }

// Draws forward unchanged; the _up forms take spans, so the vertex and index data carry their own
// byte or element counts.
Result ZoroDevice::draw_primitive(gfx::PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count)
{
    return device_->draw_primitive(type, start_vertex, primitive_count);
}
Result ZoroDevice::draw_indexed_primitive(gfx::PrimitiveType type, int32_t base_vertex_index, uint32_t min_vertex_index,
    uint32_t num_vertices, uint32_t start_index, uint32_t primitive_count)
{
    return device_->draw_indexed_primitive(
        type, base_vertex_index, min_vertex_index, num_vertices, start_index, primitive_count);
}
Result ZoroDevice::draw_primitive_up(
    gfx::PrimitiveType type, uint32_t primitive_count, std::span<const std::byte> vertices, uint32_t stride)
{
    return device_->draw_primitive_up(type, primitive_count, vertices, stride);
}
Result ZoroDevice::draw_indexed_primitive_up(gfx::PrimitiveType type, uint32_t min_vertex_index, uint32_t num_vertices,
    uint32_t primitive_count, std::span<const uint16_t> indices, std::span<const std::byte> vertices, uint32_t stride)
{
    return device_->draw_indexed_primitive_up(
        type, min_vertex_index, num_vertices, primitive_count, indices, vertices, stride);
}

// Takes ownership of the system; every adapter query goes to it.
ZoroDirect3D::ZoroDirect3D(std::unique_ptr<gfx::System> system)
    : system_(std::move(system))
{
}

ZoroDirect3D::~ZoroDirect3D() = default;

// Adapter queries forward with the adapter index unchanged.
Result ZoroDirect3D::get_adapter_identifier(uint32_t adapter, uint32_t flags, gfx::AdapterIdentifier* id) const
{
    return system_->get_adapter_identifier(adapter, flags, id);
}
uint32_t ZoroDirect3D::get_adapter_mode_count(uint32_t adapter, gfx::Format format) const
{
    return system_->get_adapter_mode_count(adapter, format);
}
Result ZoroDirect3D::enum_adapter_modes(
    uint32_t adapter, gfx::Format format, uint32_t mode, gfx::DisplayMode* out) const
{
    return system_->enum_adapter_modes(adapter, format, mode, out);
}
Result ZoroDirect3D::get_adapter_display_mode(uint32_t adapter, gfx::DisplayMode* mode) const
{
    return system_->get_adapter_display_mode(adapter, mode);
}
Result ZoroDirect3D::check_device_format(uint32_t adapter, gfx::DeviceType device_type, gfx::Format adapter_format,
    uint32_t usage, gfx::ResourceType type, gfx::Format check) const
{
    return system_->check_device_format(adapter, device_type, adapter_format, usage, type, check);
}
// TestDirect3D rewrites this answer after calling it.
Result ZoroDirect3D::get_device_caps(uint32_t adapter, gfx::DeviceType device_type, gfx::Caps* caps) const
{
    return system_->get_device_caps(adapter, device_type, caps);
}
Result ZoroDirect3D::create_device(uint32_t adapter, gfx::DeviceType device_type, void* focus_window,
    uint32_t behavior_flags, gfx::PresentParams* params, ZoroDevice** device)
{
    // A null out pointer is rejected before the system is asked. Otherwise *device is cleared
    // first, so every failure path leaves the caller's pointer null.
    if (!device)
        return gfx::res::invalid_call;
    *device = nullptr;
    // The new platform device is held here first, so it is freed if creation fails before it is
    // wrapped.
    std::unique_ptr<gfx::Device> made;
    const Result result = system_->create_device(adapter, device_type, focus_window, behavior_flags, params, &made);
    // A failing result is passed on unchanged, with *device still null.
    if (gfx::failed(result))
        return result;
    *device = wrap_device(std::move(made));
    // A null wrapper turns success into out_of_memory; otherwise the system's result is returned
    // as is.
    return *device ? result : gfx::res::out_of_memory;
}

// Default hook making a plain forwarding wrapper; an override may return its own subclass, and the
// caller of create_device takes the returned object as its device.
ZoroDevice* ZoroDirect3D::wrap_device(std::unique_ptr<gfx::Device> device) { return new ZoroDevice(std::move(device)); }
