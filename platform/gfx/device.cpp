/*
 * Implements a graphics device in software: surfaces, textures and buffers are created in memory
 * and counted by a shared tracker, and copies, stretches and clears work directly on their pixel
 * arrays. Both initialise and reset go through apply_present_params, which checks the present
 * parameters, builds a presenter, the back buffer and an optional depth surface, then restores the
 * default states. A simulated loss reports device_lost for a set number of polls, then
 * device_not_reset until a reset succeeds. present copies the back buffer into a kept frame and
 * passes it to the presenter when the picture changed or the presenter asks for every frame.
 */
#include "platform/gfx/device.h"

#include "platform/gfx/frame_change.h"
#include "platform/gfx/presenter.h"
#include "platform/gfx/raster.h"
#include "platform/gfx/state_defaults.h"
#include "platform/gfx/system.h"

#include <algorithm>
#include <cstring>

namespace plat::gfx {

namespace {
    constexpr uint32_t kMaxSurfaceSize = 8192;
    // Budget for default-pool bytes, used by texture creation and by the free-memory report.
    constexpr uint64_t kVideoMemory = uint64_t(1) << 30;

    bool colour_format(Format f) { return f == Format::A8R8G8B8 || f == Format::X8R8G8B8; }

    // An empty overlap becomes a default Rect, so callers can test it with empty() and need not
    // look at its corners.
    Rect intersect(const Rect& a, const Rect& b)
    {
        Rect r { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom) };
        if (r.left >= r.right || r.top >= r.bottom)
            return {};
        return r;
    }
    bool empty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }
    Rect whole(const Surface& s) { return { 0, 0, int32_t(s.width()), int32_t(s.height()) }; }
    // Also requires the rectangle to be non-empty, so a zero-width copy is refused rather than
    // done as nothing.
    bool inside(const Rect& r, const Surface& s)
    {
        return r.left >= 0 && r.top >= 0 && r.right <= int32_t(s.width()) && r.bottom <= int32_t(s.height())
            && r.left < r.right && r.top < r.bottom;
    }
    // A texture level counts as a target when its texture was created with render-target usage.
    bool is_render_target(const Surface& s)
    {
        if (s.kind() == SurfaceKind::RenderTarget || s.kind() == SurfaceKind::BackBuffer)
            return true;
        return s.container_texture() && (s.container_texture()->usage() & usage_render_target);
    }
    // Copies a rectangle between colour surfaces; an X8 destination keeps alpha FF.
    void copy_rect(const Surface& src, const Rect& sr, Surface& dst, int32_t dx, int32_t dy)
    {
        // The caller must already have checked that the rectangle fits both surfaces; no bounds
        // are checked here.
        const uint32_t alpha = dst.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
        for (int32_t y = sr.top; y < sr.bottom; ++y) {
            const uint32_t* s = src.pixels() + size_t(y) * src.width() + sr.left;
            // Destination rows start at dy and follow the source rows one for one.
            uint32_t* d = dst.pixels() + size_t(dy + y - sr.top) * dst.width() + dx;
            for (int32_t x = 0; x < sr.right - sr.left; ++x)
                d[x] = s[x] | alpha;
        }
    }
} // namespace

Device::Device() = default;
Device::~Device() = default;

// ---- Device life --------------------------------------------------------------------------

Result Device::initialise(const CreationParams& creation, PresentParams* params)
{
    creation_ = creation;
    return apply_present_params(params);
}

Result Device::apply_present_params(PresentParams* params)
{
    // Works on a copy so a failed check leaves the caller's parameters and the device as they
    // were; the adjusted values are written back only on success.
    PresentParams p = *params;
    // A zero width or height is taken from the window's client size, and each zero dimension is
    // filled on its own.
    if (p.back_buffer_width == 0 || p.back_buffer_height == 0) {
        uint32_t w = 0, h = 0;
        if (!window_size(p.window, w, h))
            return res::invalid_call;
        if (p.back_buffer_width == 0)
            p.back_buffer_width = w;
        if (p.back_buffer_height == 0)
            p.back_buffer_height = h;
    }
    if (p.back_buffer_width > kMaxSurfaceSize || p.back_buffer_height > kMaxSurfaceSize)
        return res::invalid_call;
    // An unknown format means the display's own, in a window and (since full screen always
    // runs on the desktop mode) in full screen too.
    if (p.back_buffer_format == Format::Unknown)
        p.back_buffer_format = Format::X8R8G8B8;
    if (!colour_format(p.back_buffer_format))
        return res::invalid_call;
    if (p.enable_auto_depth_stencil && p.auto_depth_stencil_format != Format::D24X8)
        return res::invalid_call;
    if (p.back_buffer_count == 0)
        p.back_buffer_count = 1;

    // The old presenter goes first: a window takes only one renderer at a time.
    presenter_.reset();
    presenter_ = make_presenter({ p.window, p.windowed, p.presentation_interval != present_interval_immediate,
        p.back_buffer_width, p.back_buffer_height });
    if (!presenter_)
        return res::not_available;

    // Bindings to the old back buffer and depth surface are dropped before their replacements are
    // made.
    render_target_.set(nullptr);
    depth_stencil_.set(nullptr);
    back_buffer_hold_.set(nullptr);
    auto_depth_hold_.set(nullptr);
    back_buffer_ = new Surface(tracker_, SurfaceKind::BackBuffer, p.back_buffer_width, p.back_buffer_height,
        p.back_buffer_format, Pool::Default, usage_render_target, (p.flags & present_flag_lockable_back_buffer) != 0,
        false);
    back_buffer_hold_.set(back_buffer_);
    auto_depth_ = nullptr;
    if (p.enable_auto_depth_stencil) {
        auto_depth_ = new Surface(tracker_, SurfaceKind::DepthStencil, p.back_buffer_width, p.back_buffer_height,
            Format::D24X8, Pool::Default, usage_depth_stencil, false, false);
        auto_depth_hold_.set(auto_depth_);
    }
    params_ = p;
    *params = p;
    // The kept frame starts opaque black, one word per back-buffer pixel, so the first present
    // compares against it.
    presented_.assign(size_t(p.back_buffer_width) * p.back_buffer_height, 0xFF000000u);
    restore_default_states();
    // A successful apply always leaves the device usable, even after a loss.
    state_ = State::Operational;
    return res::ok;
}

void Device::restore_default_states()
{
    // Default render states depend on whether there is an automatic depth surface.
    defaults::render_states(render_states_, auto_depth_ != nullptr);
    for (uint32_t s = 0; s < max_texture_stages; ++s) {
        defaults::stage_states(s, stage_states_[s]);
        defaults::sampler_states(sampler_states_[s]);
        textures_[s].set(nullptr);
    }
    world_ = view_ = projection_ = Matrix {};
    stream_.set(nullptr);
    stream_offset_ = stream_stride_ = 0;
    indices_.set(nullptr);
    fvf_ = 0;
    declaration_.set(nullptr);
    program_.reset();
    render_target_.set(back_buffer_);
    depth_stencil_.set(auto_depth_);
    // The viewport covers the whole back buffer with a depth range of 0 to 1.
    viewport_ = { 0, 0, back_buffer_->width(), back_buffer_->height(), 0.0f, 1.0f };
    scissor_ = whole(*back_buffer_);
    in_scene_ = false;
}

Result Device::test_cooperative_level()
{
    switch (state_) {
    case State::Lost:
        // For example, simulate_device_loss(2) gives device_lost on two polls, then
        // device_not_reset on the third and every later one until reset.
        if (lost_polls_ > 0) {
            --lost_polls_;
            return res::device_lost;
        }
        state_ = State::NotReset;
        return res::device_not_reset;
    case State::NotReset:
        return res::device_not_reset;
    default:
        return res::ok;
    }
}

void Device::simulate_device_loss(uint32_t lost_polls)
{
    state_ = State::Lost;
    lost_polls_ = lost_polls;
}

Result Device::reset(PresentParams* params)
{
    if (!params)
        return res::invalid_call;
    // Reset is refused while loss polls remain, so test_cooperative_level has to run down the
    // count first.
    if (state_ == State::Lost && lost_polls_ > 0)
        return res::device_lost;
    // The program must have let go of everything in the default pool, the back buffer included.
    if (tracker_->live_default_pool > 0 || (back_buffer_ && back_buffer_->ref_count() > 0)
        || (auto_depth_ && auto_depth_->ref_count() > 0)) {
        state_ = State::NotReset;
        return res::invalid_call;
    }
    // Bindings may be the last hold on resources the program has released.
    for (auto& t : textures_)
        t.set(nullptr);
    stream_.set(nullptr);
    indices_.set(nullptr);
    const Result r = apply_present_params(params);
    if (failed(r)) {
        state_ = State::NotReset;
        return r;
    }
    return res::ok;
}

Result Device::present(const Rect* source, const Rect* dest, void*, const void* dirty_region)
{
    // Only whole-frame presents are supported.
    if (source || dest || dirty_region)
        return res::invalid_call;
    // When not operational, present fails before the frame counter moves.
    if (state_ != State::Operational)
        return res::device_lost;
    // Counted even when nothing is shown.
    ++present_count_;
    const bool shown = presenter_ && presenter_->shows_frames();
    // Without a showing presenter the copy is made only if kept frames were asked for.
    if (!shown && !keep_presented_)
        return res::ok;
    const Surface& bb = *back_buffer_;
    // An X8 back buffer's top byte means nothing: it is made opaque in the same pass as the copy.
    const bool changed = update_presented_copy(
        presented_.data(), bb.pixels(), presented_.size(), bb.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u);
    // The frame loop runs on as ever; only a picture already on show is not uploaded again.
    if (shown && (changed || presenter_->wants_unchanged_frame()))
        presenter_->present(presented_.data(), bb.width(), bb.height());
    return res::ok;
}

uint32_t Device::get_available_texture_mem() const
{
    const uint64_t used = std::min(tracker_->default_pool_bytes, kVideoMemory);
    // Reports free memory rounded down to whole MiB; for example, 1.5 MiB used leaves 1022 MiB.
    // The used figure is clamped first so the subtraction cannot wrap.
    return uint32_t(((kVideoMemory - used) >> 20) << 20);
}

Result Device::get_device_caps(Caps* caps) const
{
    if (!caps)
        return res::invalid_call;
    *caps = device_caps();
    // The caps are fixed except for the device type given at creation.
    caps->device_type = creation_.device_type;
    return res::ok;
}

Result Device::get_creation_parameters(CreationParams* params) const
{
    if (!params)
        return res::invalid_call;
    *params = creation_;
    return res::ok;
}

Result Device::get_display_mode(uint32_t swap_chain, DisplayMode* mode) const
{
    if (swap_chain != 0 || !mode)
        return res::invalid_call;
    *mode = { params_.back_buffer_width, params_.back_buffer_height, 60, params_.back_buffer_format };
    return res::ok;
}

// ---- Surfaces and targets -----------------------------------------------------------------

Result Device::get_back_buffer(uint32_t swap_chain, uint32_t index, uint32_t type, Surface** surface)
{
    if (swap_chain != 0 || index != 0 || type != back_buffer_type_mono || !surface)
        return res::invalid_call;
    // The caller gets its own reference and must release it.
    back_buffer_->add_ref();
    *surface = back_buffer_;
    return res::ok;
}

Result Device::get_render_target(uint32_t index, Surface** surface)
{
    // Unlike get_texture, an empty binding gives not_found instead of success with null.
    if (index != 0 || !surface)
        return res::invalid_call;
    *surface = render_target_.get();
    if (!*surface)
        return res::not_found;
    (*surface)->add_ref();
    return res::ok;
}

Result Device::set_render_target(uint32_t index, Surface* surface)
{
    if (index != 0 || !surface || !is_render_target(*surface))
        return res::invalid_call;
    // Changing the target resets the viewport and scissor to cover the whole new surface.
    render_target_.set(surface);
    viewport_ = { 0, 0, surface->width(), surface->height(), 0.0f, 1.0f };
    scissor_ = whole(*surface);
    return res::ok;
}

Result Device::get_depth_stencil_surface(Surface** surface)
{
    if (!surface)
        return res::invalid_call;
    *surface = depth_stencil_.get();
    if (!*surface)
        return res::not_found;
    (*surface)->add_ref();
    return res::ok;
}

Result Device::set_depth_stencil_surface(Surface* surface)
{
    // Null is allowed and unbinds depth.
    if (surface && !surface->is_depth())
        return res::invalid_call;
    depth_stencil_.set(surface);
    return res::ok;
}

// ---- Resource creation --------------------------------------------------------------------

Result Device::create_texture(
    uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool, Texture** texture)
{
    // Image size 0 × 0 is passed for plain textures.
    return create_texture_stored(width, height, levels, usage, format, pool, 0, 0, texture);
}

Result Device::create_image_texture(uint32_t width, uint32_t height, uint32_t image_width, uint32_t image_height,
    uint32_t usage, Format format, Pool pool, Texture** texture)
{
    return create_texture_stored(width, height, 1, usage, format, pool, image_width, image_height, texture);
}

Result Device::create_texture_stored(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
    Pool pool, uint32_t image_width, uint32_t image_height, Texture** texture)
{
    if (!texture)
        return res::invalid_call;
    *texture = nullptr;
    const Caps caps = device_caps();
    // Size limits come from the device caps, and only colour formats outside the scratch pool are
    // accepted.
    if (width == 0 || height == 0 || width > caps.max_texture_width || height > caps.max_texture_height
        || !colour_format(format) || pool == Pool::Scratch || (usage & usage_depth_stencil))
        return res::invalid_call;
    if ((usage & usage_render_target) && pool != Pool::Default)
        return res::invalid_call;
    if ((usage & usage_dynamic) && pool == Pool::Managed)
        return res::invalid_call;
    uint32_t full = 1;
    // Counts levels down to 1 × 1, halving each side but never going below 1: 256 × 64 gives 9
    // levels.
    for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
        ++full;
    // Zero levels, or more than the full chain, means the full chain.
    if (levels == 0 || levels > full)
        levels = full;
    // The budget check counts only the top level at 4 bytes per pixel.
    if (pool == Pool::Default && tracker_->default_pool_bytes + uint64_t(width) * height * 4 > kVideoMemory)
        return res::out_of_video_memory;
    // A drawing target is written all over: it is stored whole from the start.
    if (usage & usage_render_target)
        image_width = image_height = 0;
    *texture = new Texture(tracker_, width, height, levels, usage, format, pool, image_width, image_height);
    return res::ok;
}

Result Device::create_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer)
{
    if (!buffer)
        return res::invalid_call;
    *buffer = nullptr;
    // Buffers are limited to 64 MiB.
    if (length == 0 || length > (64u << 20) || pool == Pool::Scratch)
        return res::invalid_call;
    *buffer = new VertexBuffer(tracker_, length, usage, fvf, pool);
    return res::ok;
}

Result Device::create_index_buffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer)
{
    if (!buffer)
        return res::invalid_call;
    *buffer = nullptr;
    // Only 16-bit indices are accepted.
    if (length == 0 || length > (64u << 20) || format != Format::Index16 || pool == Pool::Scratch)
        return res::invalid_call;
    *buffer = new IndexBuffer(tracker_, length, usage, pool);
    return res::ok;
}

Result Device::create_render_target(
    uint32_t width, uint32_t height, Format format, MultiSample, uint32_t, bool lockable, Surface** surface)
{
    if (!surface)
        return res::invalid_call;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > kMaxSurfaceSize || height > kMaxSurfaceSize || !colour_format(format))
        return res::invalid_call;
    *surface = new Surface(
        tracker_, SurfaceKind::RenderTarget, width, height, format, Pool::Default, usage_render_target, lockable, true);
    return res::ok;
}

Result Device::create_depth_stencil_surface(
    uint32_t width, uint32_t height, Format format, MultiSample, uint32_t, bool, Surface** surface)
{
    if (!surface)
        return res::invalid_call;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > kMaxSurfaceSize || height > kMaxSurfaceSize || format != Format::D24X8)
        return res::invalid_call;
    *surface = new Surface(
        tracker_, SurfaceKind::DepthStencil, width, height, format, Pool::Default, usage_depth_stencil, false, true);
    return res::ok;
}

Result Device::create_offscreen_plain_surface(
    uint32_t width, uint32_t height, Format format, Pool pool, Surface** surface)
{
    if (!surface)
        return res::invalid_call;
    *surface = nullptr;
    // Managed plain surfaces are refused.
    if (width == 0 || height == 0 || width > kMaxSurfaceSize || height > kMaxSurfaceSize || !colour_format(format)
        || pool == Pool::Managed)
        return res::invalid_call;
    *surface = new Surface(tracker_, SurfaceKind::Plain, width, height, format, pool, 0, true, true);
    return res::ok;
}

// ---- Copies -------------------------------------------------------------------------------

Result Device::update_surface(Surface* source, const Rect* source_rect, Surface* dest, const Point* dest_point)
{
    // Only copies from system memory to the default pool between different surfaces of the same
    // colour format are allowed.
    if (!source || !dest || source == dest || source->pool() != Pool::SystemMem || dest->pool() != Pool::Default
        || source->format() != dest->format() || source->is_depth())
        return res::invalid_call;
    const Rect sr = source_rect ? *source_rect : whole(*source);
    const Point dp = dest_point ? *dest_point : Point {};
    // The destination rectangle has the source's size and is placed at the destination point, and
    // both rectangles must lie fully inside their surfaces.
    if (!inside(sr, *source) || !inside({ dp.x, dp.y, dp.x + sr.right - sr.left, dp.y + sr.bottom - sr.top }, *dest))
        return res::invalid_call;
    copy_rect(*source, sr, *dest, dp.x, dp.y);
    return res::ok;
}

Result Device::update_texture(Texture* source, Texture* dest)
{
    if (!source || !dest || source == dest || source->pool() != Pool::SystemMem || dest->pool() != Pool::Default
        || source->format() != dest->format() || source->width() != dest->width() || source->height() != dest->height())
        return res::invalid_call;
    // A clean source copies nothing; the flag is cleared only after every level has been copied.
    if (!source->dirty_)
        return res::ok;
    const uint32_t levels = std::min(source->get_level_count(), dest->get_level_count());
    for (uint32_t i = 0; i < levels; ++i) {
        const Surface& s = *source->level(i);
        // Scales the dirty rectangle down to level i, rounding the far edges up: dirty {3,0,10,5}
        // becomes {1,0,5,3} on level 1, then it is clipped to that level's extent.
        const Rect r = intersect(
            { source->dirty_rect_.left >> i, source->dirty_rect_.top >> i,
                (source->dirty_rect_.right + (1 << i) - 1) >> i, (source->dirty_rect_.bottom + (1 << i) - 1) >> i },
            whole(s));
        if (!empty(r))
            copy_rect(s, r, *dest->level(i), r.left, r.top);
    }
    source->dirty_ = false;
    return res::ok;
}

Result Device::get_render_target_data(Surface* render_target, Surface* dest)
{
    // Copies the whole target into a system-memory surface of the same size and format.
    if (!render_target || !dest || !is_render_target(*render_target) || dest->pool() != Pool::SystemMem
        || render_target->width() != dest->width() || render_target->height() != dest->height()
        || render_target->format() != dest->format())
        return res::invalid_call;
    copy_rect(*render_target, whole(*render_target), *dest, 0, 0);
    return res::ok;
}

Result Device::stretch_rect(Surface* source, const Rect* source_rect, Surface* dest, const Rect* dest_rect, uint32_t)
{
    if (!source || !dest || source->pool() != Pool::Default || dest->pool() != Pool::Default || source->is_depth()
        || dest->is_depth())
        return res::invalid_call;
    const Rect sr = source_rect ? *source_rect : whole(*source);
    const Rect dr = dest_rect ? *dest_rect : whole(*dest);
    if (!inside(sr, *source) || !inside(dr, *dest))
        return res::invalid_call;
    // An overlapping copy within one surface is refused because rows would be read while being
    // written.
    if (source == dest && !empty(intersect(sr, dr)))
        return res::invalid_call;
    const int64_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const int64_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    const uint32_t alpha = dest->format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    for (int64_t y = 0; y < dh; ++y) {
        // Nearest source pixel to each destination pixel centre.
        const int64_t sy = sr.top + ((2 * y + 1) * sh) / (2 * dh);
        const uint32_t* s = source->pixels() + size_t(sy) * source->width();
        uint32_t* d = dest->pixels() + size_t(dr.top + y) * dest->width() + dr.left;
        for (int64_t x = 0; x < dw; ++x)
            d[x] = s[sr.left + ((2 * x + 1) * sw) / (2 * dw)] | alpha;
    }
    return res::ok;
}

// ---- Scenes and clearing ------------------------------------------------------------------

Result Device::begin_scene()
{
    // Scenes cannot nest; begin and end must alternate.
    if (in_scene_)
        return res::invalid_call;
    in_scene_ = true;
    return res::ok;
}

Result Device::end_scene()
{
    if (!in_scene_)
        return res::invalid_call;
    in_scene_ = false;
    return res::ok;
}

// The drawing area is the target intersected with the viewport and, if the scissor test is on,
// with the scissor rectangle.
Rect Device::target_clip() const
{
    const Surface* rt = render_target_.get();
    Rect r = intersect(whole(*rt),
        { int32_t(viewport_.x), int32_t(viewport_.y), int32_t(viewport_.x + viewport_.width),
            int32_t(viewport_.y + viewport_.height) });
    if (render_states_[uint32_t(RenderState::ScissorTestEnable)])
        r = intersect(r, scissor_);
    return r;
}

Result Device::clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t)
{
    // Bad flags or a missing rectangle array are refused even when the device is lost.
    if ((flags & ~(clear_target | clear_zbuffer | clear_stencil)) || (count > 0 && !rects))
        return res::invalid_call;
    Surface* depth = depth_stencil_.get();
    if ((flags & clear_zbuffer) && !depth)
        return res::invalid_call;
    if (flags & clear_stencil) // the one depth format has no stencil bits
        return res::invalid_call;
    // A lost device accepts the call but draws nothing.
    if (state_ != State::Operational)
        return res::ok;
    const Rect region = target_clip();
    Surface* rt = render_target_.get();
    if (rt->format() == Format::X8R8G8B8)
        color |= 0xFF000000u;
    // Depth values outside 0 to 1 are clamped to that range.
    const float zc = std::clamp(z, 0.0f, 1.0f);
    auto fill = [&](const Rect& r) {
        if (empty(r))
            return;
        if (flags & clear_target)
            for (int32_t y = r.top; y < r.bottom; ++y)
                std::fill_n(rt->pixels() + size_t(y) * rt->width() + r.left, r.right - r.left, color);
        if (flags & clear_zbuffer) {
            // The depth surface may be smaller than the target, so its fill is clipped to the
            // depth surface's own extent.
            const Rect d = intersect(r, whole(*depth));
            for (int32_t y = d.top; y < d.bottom; ++y)
                std::fill_n(depth->depth() + size_t(y) * depth->width() + d.left, d.right - d.left, zc);
        }
    };
    // Zero rectangles means clear the whole drawing area; otherwise each rectangle is clipped to
    // it first.
    if (count == 0)
        fill(region);
    for (uint32_t i = 0; i < count; ++i)
        fill(intersect(rects[i], region));
    return res::ok;
}

// ---- States -------------------------------------------------------------------------------

Result Device::set_transform(TransformState state, const Matrix* matrix)
{
    if (!matrix)
        return res::invalid_call;
    switch (state) {
    case TransformState::World:
        world_ = *matrix;
        return res::ok;
    case TransformState::View:
        view_ = *matrix;
        return res::ok;
    case TransformState::Projection:
        projection_ = *matrix;
        return res::ok;
    }
    return res::invalid_call;
}

Result Device::get_transform(TransformState state, Matrix* matrix) const
{
    if (!matrix)
        return res::invalid_call;
    switch (state) {
    case TransformState::World:
        *matrix = world_;
        return res::ok;
    case TransformState::View:
        *matrix = view_;
        return res::ok;
    case TransformState::Projection:
        *matrix = projection_;
        return res::ok;
    }
    return res::invalid_call;
}

Result Device::set_viewport(const Viewport* viewport)
{
    if (!viewport)
        return res::invalid_call;
    const Surface* rt = render_target_.get();
    // Adds in 64 bits so that a large x plus width cannot wrap past the check.
    if (uint64_t(viewport->x) + viewport->width > rt->width()
        || uint64_t(viewport->y) + viewport->height > rt->height())
        return res::invalid_call;
    viewport_ = *viewport;
    return res::ok;
}

Result Device::get_viewport(Viewport* viewport) const
{
    if (!viewport)
        return res::invalid_call;
    *viewport = viewport_;
    return res::ok;
}

Result Device::set_render_state(RenderState state, uint32_t value)
{
    if (!defaults::is_render_state(uint32_t(state)))
        return res::invalid_call;
    // The state's number is used directly as the array index once it passes the validity check.
    render_states_[uint32_t(state)] = value;
    return res::ok;
}

Result Device::get_render_state(RenderState state, uint32_t* value) const
{
    if (!value || !defaults::is_render_state(uint32_t(state)))
        return res::invalid_call;
    *value = render_states_[uint32_t(state)];
    return res::ok;
}

Result Device::set_texture(uint32_t stage, Texture* texture)
{
    if (stage >= max_texture_stages)
        return res::invalid_call;
    textures_[stage].set(texture);
    return res::ok;
}

Result Device::get_texture(uint32_t stage, Texture** texture) const
{
    if (stage >= max_texture_stages || !texture)
        return res::invalid_call;
    *texture = textures_[stage].get();
    if (*texture)
        (*texture)->add_ref();
    return res::ok;
}

Result Device::set_texture_stage_state(uint32_t stage, TextureStageState state, uint32_t value)
{
    if (stage >= max_texture_stages || !defaults::is_texture_stage_state(uint32_t(state)))
        return res::invalid_call;
    stage_states_[stage][uint32_t(state)] = value;
    return res::ok;
}

Result Device::get_texture_stage_state(uint32_t stage, TextureStageState state, uint32_t* value) const
{
    if (stage >= max_texture_stages || !value || !defaults::is_texture_stage_state(uint32_t(state)))
        return res::invalid_call;
    *value = stage_states_[stage][uint32_t(state)];
    return res::ok;
}

Result Device::set_sampler_state(uint32_t sampler, SamplerState state, uint32_t value)
{
    if (sampler >= max_texture_stages || !defaults::is_sampler_state(uint32_t(state)))
        return res::invalid_call;
    sampler_states_[sampler][uint32_t(state)] = value;
    return res::ok;
}

Result Device::get_sampler_state(uint32_t sampler, SamplerState state, uint32_t* value) const
{
    if (sampler >= max_texture_stages || !value || !defaults::is_sampler_state(uint32_t(state)))
        return res::invalid_call;
    *value = sampler_states_[sampler][uint32_t(state)];
    return res::ok;
}

Result Device::set_scissor_rect(const Rect* rect)
{
    // Zero-size rectangles are accepted; only inverted ones are refused.
    if (!rect || rect->left > rect->right || rect->top > rect->bottom)
        return res::invalid_call;
    scissor_ = *rect;
    return res::ok;
}

Result Device::get_scissor_rect(Rect* rect) const
{
    if (!rect)
        return res::invalid_call;
    *rect = scissor_;
    return res::ok;
}

Result Device::set_software_vertex_processing(bool software)
{
    software_vertex_processing_ = software;
    return res::ok;
}

Result Device::set_fvf(uint32_t fvf)
{
    // An FVF and a declaration are exclusive: setting one clears the other.
    fvf_ = fvf;
    declaration_.set(nullptr);
    return res::ok;
}

Result Device::create_vertex_declaration(const VertexElement* elements, VertexDeclaration** declaration)
{
    if (!declaration)
        return res::invalid_call;
    *declaration = nullptr;
    DeclarationLayout layout;
    if (const Result r = DeclarationLayout::parse(elements, layout); failed(r))
        return r;
    *declaration = new VertexDeclaration(tracker_, std::move(layout));
    return res::ok;
}

Result Device::set_vertex_declaration(VertexDeclaration* declaration)
{
    declaration_.set(declaration);
    // A null declaration leaves the FVF unchanged.
    if (declaration)
        fvf_ = 0;
    return res::ok;
}

Result Device::get_vertex_declaration(VertexDeclaration** declaration) const
{
    if (!declaration)
        return res::invalid_call;
    *declaration = declaration_.get();
    if (*declaration)
        (*declaration)->add_ref();
    return res::ok;
}

Result Device::set_vertex_program(std::shared_ptr<const VertexProgram> program)
{
    program_ = std::move(program);
    return res::ok;
}

// Only unbinding is supported; any real pixel shader is refused.
Result Device::set_pixel_shader(const void* shader) { return shader ? res::invalid_call : res::ok; }

Result Device::get_fvf(uint32_t* fvf) const
{
    if (!fvf)
        return res::invalid_call;
    *fvf = fvf_;
    return res::ok;
}

Result Device::set_stream_source(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    // Only stream 0 exists; the offset may equal the buffer size, and the stride is not checked.
    if (stream != 0 || (buffer && offset > buffer->size()))
        return res::invalid_call;
    stream_.set(buffer);
    stream_offset_ = offset;
    stream_stride_ = stride;
    return res::ok;
}

Result Device::get_stream_source(uint32_t stream, VertexBuffer** buffer, uint32_t* offset, uint32_t* stride) const
{
    if (stream != 0 || !buffer || !offset || !stride)
        return res::invalid_call;
    *buffer = stream_.get();
    // As with the other getters, a bound object is returned with an added reference, and the
    // caller releases it.
    if (*buffer)
        (*buffer)->add_ref();
    *offset = stream_offset_;
    *stride = stream_stride_;
    return res::ok;
}

Result Device::set_indices(IndexBuffer* buffer)
{
    indices_.set(buffer);
    return res::ok;
}

Result Device::get_indices(IndexBuffer** buffer) const
{
    if (!buffer)
        return res::invalid_call;
    *buffer = indices_.get();
    if (*buffer)
        (*buffer)->add_ref();
    return res::ok;
}

} // namespace plat::gfx
