#pragma once
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"
#include "platform/gfx/vertex_program.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace plat::gfx {

namespace raster {
    struct Pipeline;
    struct Vertex;
} // namespace raster

class Presenter;

namespace detail {
    // A device-held binding of a resource (stage texture, stream source, render target).
    template <class T> class Binding {
    public:
        Binding() = default;
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        ~Binding() { set(nullptr); }
        void set(T* next)
        {
            if (next)
                static_cast<Resource*>(next)->bind();
            T* old = p_;
            p_ = next;
            if (old)
                static_cast<Resource*>(old)->unbind();
        }
        T* get() const { return p_; }

    private:
        T* p_ = nullptr;
    };
} // namespace detail

// The drawing device: resources, states, drawing into the bound render target with the CPU
// rasterizer, and presentation of the back buffer (SDL window, or kept for reading headless).
// Shaped after the interface the engine was written for, with the same numeric values, so that
// the engine's calls map one to one. Single-threaded.
class Device {
public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- Device life --------------------------------------------------------------------
    // ok; device_lost while lost and not yet resettable; device_not_reset when reset is due.
    Result test_cooperative_level();
    // Fails with invalid_call while the program still holds a default-pool resource or a
    // reference to the back buffer; then the device stays waiting for a reset. Every state
    // returns to its default, bindings are dropped; managed and system-memory resources keep
    // their contents. Fills in a zero back-buffer size from the window.
    Result reset(PresentParams* params);
    // Shows the back buffer. Only whole-surface presents: the rectangles must be null.
    Result present(const Rect* source, const Rect* dest, void* window_override, const void* dirty_region);
    uint32_t get_available_texture_mem() const;
    Result get_device_caps(Caps* caps) const;
    Result get_creation_parameters(CreationParams* params) const;
    Result get_display_mode(uint32_t swap_chain, DisplayMode* mode) const;

    // ---- Surfaces and targets -----------------------------------------------------------
    Result get_back_buffer(uint32_t swap_chain, uint32_t index, uint32_t type, Surface** surface);
    Result get_render_target(uint32_t index, Surface** surface);
    // Also resets the viewport and the scissor rectangle to the whole target.
    Result set_render_target(uint32_t index, Surface* surface);
    Result get_depth_stencil_surface(Surface** surface);
    Result set_depth_stencil_surface(Surface* surface);

    // ---- Resource creation --------------------------------------------------------------
    Result create_texture(
        uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool, Texture** texture);
    // A one-level texture for a picture of image_width x image_height loaded into its top-left
    // corner: the margin beyond the picture reads as clear texels and takes no memory until
    // something stores the whole texture (see Surface::stored_width). Otherwise as create_texture.
    Result create_image_texture(uint32_t width, uint32_t height, uint32_t image_width, uint32_t image_height,
        uint32_t usage, Format format, Pool pool, Texture** texture);
    Result create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer);
    Result create_index_buffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer);
    Result create_render_target(uint32_t width, uint32_t height, Format format, MultiSample multi_sample,
        uint32_t quality, bool lockable, Surface** surface);
    Result create_depth_stencil_surface(uint32_t width, uint32_t height, Format format, MultiSample multi_sample,
        uint32_t quality, bool discard, Surface** surface);
    Result create_offscreen_plain_surface(uint32_t width, uint32_t height, Format format, Pool pool, Surface** surface);

    // ---- Copies ---------------------------------------------------------------------------
    // System memory -> default pool, same format, no scaling.
    Result update_surface(Surface* source, const Rect* source_rect, Surface* dest, const Point* dest_point);
    // System memory -> default pool, the dirty region of each level.
    Result update_texture(Texture* source, Texture* dest);
    // Render target -> system memory surface of the same size and format.
    Result get_render_target_data(Surface* render_target, Surface* dest);
    // Default pool -> default pool, scaled with point sampling whatever the filter.
    Result stretch_rect(
        Surface* source, const Rect* source_rect, Surface* dest, const Rect* dest_rect, uint32_t filter);

    // ---- Scenes and clearing --------------------------------------------------------------
    Result begin_scene();
    Result end_scene();
    // Clears the viewport (within the scissor rectangle when enabled), or the given rectangles
    // inside it. A depth clear with no depth surface bound, or any stencil clear, fails and
    // clears nothing.
    Result clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);

    // ---- States ---------------------------------------------------------------------------
    Result set_transform(TransformState state, const Matrix* matrix);
    Result get_transform(TransformState state, Matrix* matrix) const;
    Result set_viewport(const Viewport* viewport);
    Result get_viewport(Viewport* viewport) const;
    Result set_render_state(RenderState state, uint32_t value);
    Result get_render_state(RenderState state, uint32_t* value) const;
    Result set_texture(uint32_t stage, Texture* texture);
    Result get_texture(uint32_t stage, Texture** texture) const;
    Result set_texture_stage_state(uint32_t stage, TextureStageState state, uint32_t value);
    Result get_texture_stage_state(uint32_t stage, TextureStageState state, uint32_t* value) const;
    Result set_sampler_state(uint32_t sampler, SamplerState state, uint32_t value);
    Result get_sampler_state(uint32_t sampler, SamplerState state, uint32_t* value) const;
    Result set_scissor_rect(const Rect* rect);
    Result get_scissor_rect(Rect* rect) const;
    Result set_software_vertex_processing(bool software);
    bool get_software_vertex_processing() const { return software_vertex_processing_; }
    // A format and a declaration replace each other: setting one clears the other.
    Result set_fvf(uint32_t fvf);
    Result get_fvf(uint32_t* fvf) const;
    // The list ends with decl_end. Elements must lie in stream 0 and be of a known type.
    Result create_vertex_declaration(const VertexElement* elements, VertexDeclaration** declaration);
    Result set_vertex_declaration(VertexDeclaration* declaration);
    Result get_vertex_declaration(VertexDeclaration** declaration) const;
    // The vertex stage: null goes back to the fixed transform of the vertex format. A program
    // draws only with a declaration bound; with a vertex format alone the draw is invalid_call.
    // The device keeps its share of the program until it is replaced or the device resets.
    // COLOR1 a program writes is the specular colour (added after the texture stages while
    // SpecularEnable is on, and readable by the stages), and its fog factor fogs the pixels while
    // FogEnable is on.
    Result set_vertex_program(std::shared_ptr<const VertexProgram> program);
    const VertexProgram* get_vertex_program() const { return program_.get(); }
    // There are no pixel programs: only null is taken.
    Result set_pixel_shader(const void* shader);
    // Stream 0 only.
    Result set_stream_source(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    Result get_stream_source(uint32_t stream, VertexBuffer** buffer, uint32_t* offset, uint32_t* stride) const;
    Result set_indices(IndexBuffer* buffer);
    Result get_indices(IndexBuffer** buffer) const;

    // ---- Drawing --------------------------------------------------------------------------
    // With a vertex program bound, each vertex of the range the primitives use is decoded by the
    // declaration, run through the program, clipped, projected and rasterised. Otherwise vertices
    // follow the current flexible vertex format: pre-transformed (x, y, z, rhw in pixels) or
    // untransformed (x, y, z through world, view, projection and the viewport, clipped at the near
    // and far planes), optional diffuse colour (white when absent), optional specular colour
    // (its alpha the fog factor; black and clear of fog when absent) and up to eight texture
    // coordinate sets. A declaration without a program draws nothing (invalid_call): the fixed
    // stage here reads vertex formats only.
    Result draw_primitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count);
    Result draw_indexed_primitive(PrimitiveType type, int32_t base_vertex_index, uint32_t min_vertex_index,
        uint32_t num_vertices, uint32_t start_index, uint32_t primitive_count);
    // The two "from memory" draws leave stream 0 (and the index buffer) unbound afterwards.
    Result draw_primitive_up(
        PrimitiveType type, uint32_t primitive_count, std::span<const std::byte> vertices, uint32_t stride);
    Result draw_indexed_primitive_up(PrimitiveType type, uint32_t min_vertex_index, uint32_t num_vertices,
        uint32_t primitive_count, std::span<const uint16_t> indices, std::span<const std::byte> vertices,
        uint32_t stride);

    // ---- Test and headless hooks ----------------------------------------------------------
    // Loses the device as a display change would: present and test_cooperative_level report
    // device_lost for the next `lost_polls` polls, then device_not_reset until reset succeeds.
    void simulate_device_loss(uint32_t lost_polls = 0);
    // The back buffer without adding a reference.
    Surface* back_buffer() const { return back_buffer_; }
    // The pixels of the last presented frame (ARGB, back-buffer size, row after row). Headless,
    // nothing is shown and the copy costs a full-screen pass a frame, so it is made only after
    // keep_presented_frames(true); in a window it always is.
    const std::vector<uint32_t>& presented_frame() const { return presented_; }
    void keep_presented_frames(bool on) { keep_presented_ = on; }
    uint32_t present_count() const { return present_count_; }
    // Turns the vectorised sprite path off, so tests can compare it with the general path.
    void set_fast_paths(bool on) { fast_paths_ = on; }

private:
    friend class System;
    Device();
    Result initialise(const CreationParams& creation, PresentParams* params);
    Result apply_present_params(PresentParams* params);
    void restore_default_states();
    Result create_texture_stored(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
        Pool pool, uint32_t image_width, uint32_t image_height, Texture** texture);
    bool build_pipeline(raster::Pipeline& p) const;
    Result draw(PrimitiveType type, uint32_t primitive_count, std::span<const std::byte> vertices, uint32_t stride,
        const uint16_t* indices, int64_t base_vertex);
    void run_program(const VertexProgram& program, const DeclarationLayout& declaration,
        std::span<const std::byte> vertices, uint32_t stride, int64_t lo, int64_t hi);
    void emit_triangle(const raster::Pipeline& p, bool transformed, const raster::Vertex& a, const raster::Vertex& b,
        const raster::Vertex& c);
    void emit_line(const raster::Pipeline& p, bool transformed, const raster::Vertex& a, const raster::Vertex& b);
    void emit_point(const raster::Pipeline& p, bool transformed, const raster::Vertex& a);
    void project(raster::Vertex& v) const;
    Rect target_clip() const;

    enum class State { Operational, Lost, NotReset };

    std::shared_ptr<detail::Tracker> tracker_ = std::make_shared<detail::Tracker>();
    CreationParams creation_ {};
    PresentParams params_ {};
    std::unique_ptr<Presenter> presenter_;
    State state_ = State::Operational;
    uint32_t lost_polls_ = 0;
    bool in_scene_ = false;
    bool fast_paths_ = true;
    bool software_vertex_processing_ = false;
    bool keep_presented_ = false;
    uint32_t present_count_ = 0;
    std::vector<uint32_t> presented_;

    Surface* back_buffer_ = nullptr; // held through a binding
    Surface* auto_depth_ = nullptr;
    detail::Binding<Surface> back_buffer_hold_, auto_depth_hold_;
    detail::Binding<Surface> render_target_, depth_stencil_;
    detail::Binding<Texture> textures_[max_texture_stages];
    detail::Binding<VertexBuffer> stream_;
    uint32_t stream_offset_ = 0, stream_stride_ = 0;
    detail::Binding<IndexBuffer> indices_;

    std::array<uint32_t, render_state_count> render_states_ {};
    std::array<std::array<uint32_t, texture_stage_state_count>, max_texture_stages> stage_states_ {};
    std::array<std::array<uint32_t, sampler_state_count>, max_texture_stages> sampler_states_ {};
    Matrix world_, view_, projection_;
    Viewport viewport_ {};
    Rect scissor_ {};
    uint32_t fvf_ = 0;
    detail::Binding<VertexDeclaration> declaration_;
    std::shared_ptr<const VertexProgram> program_;
    std::vector<raster::Vertex> scratch_;
};

} // namespace plat::gfx
