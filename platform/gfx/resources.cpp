#include "platform/gfx/resources.h"
#include "platform/gfx/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace plat::gfx {

namespace {
    constexpr size_t kHugePage = size_t(2) << 20;
    constexpr size_t kPage = size_t(4) << 10;
    // From here a store gets pages of its own: fresh from the system, hence zero, and given back
    // whole when the store goes.
    constexpr size_t kMapFrom = size_t(64) << 10;
    // The address sanitizer watches the edges of what calloc hands out, not of pages mapped
    // here: a checked build keeps every store on calloc, so that a read past one is caught.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool kSanitized = true;
#else
    constexpr bool kSanitized = false;
#endif
#else
    constexpr bool kSanitized = false;
#endif
#ifdef MADV_POPULATE_WRITE
    constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
    constexpr int kPopulateWrite = -1; // older systems fault the pages in one by one
#endif
    size_t round_up(size_t bytes, size_t to) { return (bytes + to - 1) / to * to; }
    // Stores that fill a huge page are mapped on a huge-page boundary, so that their whole huge
    // pages line up with the system's.
    size_t map_alignment(size_t bytes) { return bytes >= kHugePage ? kHugePage : kPage; }
} // namespace

detail::HugeSpan detail::huge_span(uintptr_t at, size_t bytes)
{
    const uintptr_t first = round_up(at, kHugePage);
    const uintptr_t end = (at + bytes) / kHugePage * kHugePage;
    if (end <= first)
        return {};
    return { size_t(first - at), size_t(end - first) };
}

namespace {
    void* allocate_zeroed(size_t bytes, bool populate)
    {
        if (bytes < kMapFrom || kSanitized) {
            void* at = std::calloc(1, bytes ? bytes : 1);
            if (!at)
                throw std::bad_alloc();
            return at;
        }
        // Over-map by the alignment and give back what lies before and after the aligned store.
        const size_t align = map_alignment(bytes);
        const size_t size = round_up(bytes, kPage);
        const size_t mapped = size + align - kPage;
        void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const uintptr_t base = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t at = round_up(base, align);
        if (at > base)
            munmap(raw, at - base);
        if (base + mapped > at + size)
            munmap(reinterpret_cast<void*>(at + size), base + mapped - (at + size));
        // Only advice: where the system has no huge pages to give, ordinary ones serve as before. A
        // buffer written only in part stays on small pages, where a write costs one page, not two
        // megabytes.
        if (const detail::HugeSpan huge = detail::huge_span(at, bytes); populate && huge.bytes > 0)
            madvise(reinterpret_cast<void*>(at + huge.offset), huge.bytes, MADV_HUGEPAGE);
        // A store is written whole as soon as it is made (a picture's rows, a clear colour, the
        // copy of a picture waiting to be decoded): faulting its pages in one call costs far less
        // than a fault a page.
        if (populate && kPopulateWrite >= 0)
            madvise(reinterpret_cast<void*>(at), size, kPopulateWrite);
        return reinterpret_cast<void*>(at);
    }
} // namespace

void* detail::allocate_pixels(size_t bytes) { return allocate_zeroed(bytes, true); }

void* detail::allocate_untouched(size_t bytes) { return allocate_zeroed(bytes, false); }

void detail::free_pixels(void* at, size_t bytes) noexcept
{
    if (bytes < kMapFrom || kSanitized)
        std::free(at);
    else
        munmap(at, round_up(bytes, kPage));
}

// ---- Resource -----------------------------------------------------------------------------

Resource::Resource(std::shared_ptr<detail::Tracker> tracker, Pool pool, uint64_t bytes, bool owned_by_program)
    : tracker_(std::move(tracker))
    , pool_(pool)
    , bytes_(bytes)
    , refs_(owned_by_program ? 1 : 0)
{
    if (owned_by_program && pool == Pool::Default && tracker_) {
        counted_ = true;
        tracker_->live_default_pool++;
    }
    if (pool == Pool::Default && tracker_)
        tracker_->default_pool_bytes += bytes_;
}

Resource::~Resource()
{
    if (pool_ == Pool::Default && tracker_)
        tracker_->default_pool_bytes -= bytes_;
}

uint32_t Resource::add_ref()
{
    if (container_)
        return container_->add_ref();
    if (refs_ == 0 && pool_ == Pool::Default && tracker_ && !counted_) {
        counted_ = true;
        tracker_->live_default_pool++;
    }
    return ++refs_;
}

uint32_t Resource::release()
{
    if (container_)
        return container_->release();
    if (refs_ == 0)
        return 0;
    uint32_t left = --refs_;
    if (left == 0 && counted_) {
        counted_ = false;
        tracker_->live_default_pool--;
    }
    destroy_if_unused();
    return left;
}

uint32_t Resource::ref_count() const { return container_ ? container_->ref_count() : refs_; }

void Resource::bind()
{
    if (container_) {
        container_->bind();
        return;
    }
    ++bind_refs_;
}

void Resource::unbind()
{
    if (container_) {
        container_->unbind();
        return;
    }
    if (bind_refs_ > 0)
        --bind_refs_;
    destroy_if_unused();
}

void Resource::destroy_if_unused()
{
    if (refs_ == 0 && bind_refs_ == 0)
        delete this;
}

// ---- Surface ------------------------------------------------------------------------------

static bool is_depth_format(Format f) { return f == Format::D24X8; }

Surface::Surface(std::shared_ptr<detail::Tracker> tracker, SurfaceKind kind, uint32_t width, uint32_t height,
    Format format, Pool pool, uint32_t usage, bool lockable, bool owned_by_program, uint32_t stored_width,
    uint32_t stored_height)
    : Resource(std::move(tracker), pool, uint64_t(width) * height * 4, owned_by_program)
    , kind_(kind)
    , width_(width)
    , height_(height)
    , format_(format)
    , usage_(usage)
    , lockable_(lockable)
{
    if (is_depth_format(format)) {
        depth_.assign(size_t(width) * height, 1.0f);
        return;
    }
    stored_w_ = stored_width == 0 ? width : std::min(stored_width, width);
    stored_h_ = stored_height == 0 ? height : std::min(stored_height, height);
}

void Surface::make_store() const
{
    if (is_depth())
        return;
    if (colour_.empty()) {
        // The store arrives zeroed, which is already clear for every format but X8.
        colour_.resize(size_t(stored_w_) * stored_h_);
        if (clear_texel() != 0)
            std::fill(colour_.begin(), colour_.end(), clear_texel());
    }
    if (pending_load_) {
        // Taken out first: the load writes through the surface, which must not start it again.
        const auto load = std::move(pending_load_);
        pending_load_ = nullptr;
        // Surfaces are only ever made on the heap by the device, never as const objects.
        load(const_cast<Surface&>(*this));
    }
}

void Surface::load_on_first_use(std::function<void(Surface&)> load)
{
    if (is_depth() || !load)
        return;
    // Whatever was stored gives way to the picture, as a load from memory overwrites it.
    decltype(colour_)().swap(colour_);
    covers_.clear();
    pending_load_ = std::move(load);
}

void Surface::store_whole() const
{
    settle();
    if (stored_w_ == width_ && stored_h_ == height_)
        return;
    std::vector<uint32_t, detail::PixelAllocator<uint32_t>> whole(size_t(width_) * height_);
    if (clear_texel() != 0)
        std::fill(whole.begin(), whole.end(), clear_texel());
    for (uint32_t y = 0; y < stored_h_; ++y)
        std::copy_n(colour_.data() + size_t(y) * stored_w_, stored_w_, whole.data() + size_t(y) * width_);
    colour_.swap(whole);
    stored_w_ = width_;
    stored_h_ = height_;
    // The covers follow the stored layout: they are worked out afresh.
    covers_.clear();
}

void Surface::write_stored_row(uint32_t y, const uint32_t* texels, uint32_t count)
{
    if (y >= stored_h_ || is_depth())
        return;
    settle();
    count = std::min(count, stored_w_);
    std::copy_n(texels, count, colour_.data() + size_t(y) * stored_w_);
    changed({ 0, int32_t(y), int32_t(count), int32_t(y) + 1 });
}

Result Surface::get_desc(SurfaceDesc* desc) const
{
    if (!desc)
        return res::invalid_call;
    desc->format = format_;
    desc->type = ResourceType::Surface;
    desc->usage = usage_;
    desc->pool = texture_ ? texture_->pool() : pool();
    desc->multi_sample_type = MultiSample::None;
    desc->multi_sample_quality = 0;
    desc->width = width_;
    desc->height = height_;
    return res::ok;
}

Result Surface::lock_rect(LockedRect* locked, const Rect* rect, uint32_t flags)
{
    if (!locked || locked_ || !lockable_ || is_depth())
        return res::invalid_call;
    store_whole();
    Rect r { 0, 0, int32_t(width_), int32_t(height_) };
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(width_) || rect->bottom > int32_t(height_)
            || rect->left >= rect->right || rect->top >= rect->bottom)
            return res::invalid_call;
        r = *rect;
    }
    locked->pitch = int32_t(width_ * 4);
    locked->bits = colour_.data() + size_t(r.top) * width_ + r.left;
    locked_ = true;
    changed(r);
    lock_rect_ = r;
    if (texture_ && level_ == 0 && !(flags & (lock_read_only | lock_no_dirty_update)))
        texture_->add_dirty_rect(&r);
    return res::ok;
}

const RowCover* Surface::row_covers() const
{
    if (is_depth())
        return nullptr;
    settle();
    if (covers_.size() != stored_h_) {
        covers_.assign(stored_h_, RowCover {});
        covers_stale_ = { 0, 0, int32_t(width_), int32_t(height_) };
    }
    const int32_t bottom = std::min(covers_stale_.bottom, int32_t(stored_h_));
    for (int32_t y = covers_stale_.top; y < bottom && covers_stale_.left < covers_stale_.right; ++y) {
        const uint32_t* row = colour_.data() + size_t(y) * stored_w_;
        int32_t first = 0, end = int32_t(stored_w_);
        while (first < end && (row[first] >> 24) == 0)
            ++first;
        while (end > first && (row[end - 1] >> 24) == 0)
            --end;
        bool opaque = first < end;
        for (int32_t x = first; x < end && opaque; ++x)
            opaque = (row[x] >> 24) == 0xFF;
        covers_[size_t(y)] = first < end ? RowCover { first, end, opaque } : RowCover {};
    }
    covers_stale_ = {};
    return covers_.data();
}

Result Surface::unlock_rect()
{
    if (!locked_)
        return res::invalid_call;
    locked_ = false;
    // Written through the lock until now, possibly after a draw read the texels.
    changed(lock_rect_);
    // X8 formats read back with alpha FF whatever was written through the lock.
    if (format_ == Format::X8R8G8B8)
        for (int32_t y = lock_rect_.top; y < lock_rect_.bottom; ++y)
            for (int32_t x = lock_rect_.left; x < lock_rect_.right; ++x)
                colour_[size_t(y) * width_ + x] |= 0xFF000000u;
    return res::ok;
}

// ---- Texture ------------------------------------------------------------------------------

static uint64_t texture_bytes(uint32_t w, uint32_t h, uint32_t levels)
{
    uint64_t total = 0;
    for (uint32_t i = 0; i < levels; ++i) {
        total += uint64_t(w) * h * 4;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return total;
}

Texture::Texture(std::shared_ptr<detail::Tracker> tracker, uint32_t width, uint32_t height, uint32_t levels,
    uint32_t usage, Format format, Pool pool, uint32_t image_width, uint32_t image_height)
    : Resource(std::move(tracker), pool, texture_bytes(width, height, levels), true)
    , usage_(usage)
{
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < levels; ++i) {
        const bool lockable = pool != Pool::Default || (usage & usage_dynamic);
        const bool picture = i == 0 && levels == 1;
        auto* s = new Surface(nullptr, SurfaceKind::TextureLevel, w, h, format, pool, usage, lockable, false,
            picture ? image_width : 0, picture ? image_height : 0);
        s->texture_ = this;
        s->level_ = i;
        s->set_container(this);
        levels_.push_back(s);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    dirty_rect_ = { 0, 0, int32_t(width), int32_t(height) };
}

Texture::~Texture()
{
    for (Surface* s : levels_)
        delete s;
}

Result Texture::get_level_desc(uint32_t level, SurfaceDesc* desc) const
{
    if (level >= levels_.size())
        return res::invalid_call;
    return levels_[level]->get_desc(desc);
}

Result Texture::get_surface_level(uint32_t level, Surface** surface)
{
    if (!surface || level >= levels_.size())
        return res::invalid_call;
    add_ref();
    *surface = levels_[level];
    return res::ok;
}

Result Texture::lock_rect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags)
{
    if (level >= levels_.size())
        return res::invalid_call;
    Surface* s = levels_[level];
    Result r = s->lock_rect(locked, rect, flags);
    if (succeeded(r) && level > 0 && !(flags & (lock_read_only | lock_no_dirty_update))) {
        Rect whole { 0, 0, int32_t(s->width()), int32_t(s->height()) };
        Rect lr = rect ? *rect : whole;
        mark_dirty({ lr.left << level, lr.top << level, lr.right << level, lr.bottom << level });
    }
    return r;
}

Result Texture::unlock_rect(uint32_t level)
{
    if (level >= levels_.size())
        return res::invalid_call;
    return levels_[level]->unlock_rect();
}

Result Texture::add_dirty_rect(const Rect* rect)
{
    if (!rect) {
        mark_dirty({ 0, 0, int32_t(width()), int32_t(height()) });
        return res::ok;
    }
    Rect r { std::max(0, rect->left), std::max(0, rect->top), std::min(int32_t(width()), rect->right),
        std::min(int32_t(height()), rect->bottom) };
    if (r.left < r.right && r.top < r.bottom)
        mark_dirty(r);
    return res::ok;
}

void Texture::mark_dirty(const Rect& r)
{
    if (!dirty_) {
        dirty_rect_ = r;
        dirty_ = true;
        return;
    }
    dirty_rect_.left = std::min(dirty_rect_.left, r.left);
    dirty_rect_.top = std::min(dirty_rect_.top, r.top);
    dirty_rect_.right = std::max(dirty_rect_.right, r.right);
    dirty_rect_.bottom = std::max(dirty_rect_.bottom, r.bottom);
}

// ---- Buffers ------------------------------------------------------------------------------

static Result lock_bytes(UntouchedBytes& data, bool& locked, uint32_t offset, uint32_t size, void** out)
{
    if (!out || locked || offset > data.size())
        return res::invalid_call;
    if (size == 0)
        size = uint32_t(data.size() - offset);
    if (uint64_t(offset) + size > data.size())
        return res::invalid_call;
    // Discard and no-overwrite need nothing special: drawing is finished before a call returns,
    // so the memory is never in use when the program writes it.
    *out = data.data() + offset;
    locked = true;
    return res::ok;
}

VertexBuffer::VertexBuffer(
    std::shared_ptr<detail::Tracker> tracker, uint32_t length, uint32_t usage, uint32_t fvf, Pool pool)
    : Resource(std::move(tracker), pool, length, true)
    , usage_(usage)
    , fvf_(fvf)
    , data_(length)
{
}

Result VertexBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t /*flags*/)
{
    return lock_bytes(data_, locked_, offset, size, data);
}

Result VertexBuffer::unlock()
{
    if (!locked_)
        return res::invalid_call;
    locked_ = false;
    return res::ok;
}

Result VertexBuffer::get_desc(BufferDesc* desc) const
{
    if (!desc)
        return res::invalid_call;
    *desc = { Format::VertexData, ResourceType::VertexBuffer, usage_, pool(), size(), fvf_ };
    return res::ok;
}

IndexBuffer::IndexBuffer(std::shared_ptr<detail::Tracker> tracker, uint32_t length, uint32_t usage, Pool pool)
    : Resource(std::move(tracker), pool, length, true)
    , usage_(usage)
    , data_(length)
{
}

Result IndexBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t /*flags*/)
{
    return lock_bytes(data_, locked_, offset, size, data);
}

Result IndexBuffer::unlock()
{
    if (!locked_)
        return res::invalid_call;
    locked_ = false;
    return res::ok;
}

Result IndexBuffer::get_desc(BufferDesc* desc) const
{
    if (!desc)
        return res::invalid_call;
    *desc = { Format::Index16, ResourceType::IndexBuffer, usage_, pool(), size(), 0 };
    return res::ok;
}

VertexDeclaration::VertexDeclaration(std::shared_ptr<detail::Tracker> tracker, DeclarationLayout layout)
    : Resource(std::move(tracker), Pool::Managed, 0, true)
    , layout_(std::move(layout))
{
}

} // namespace plat::gfx
