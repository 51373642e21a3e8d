#pragma once
#include "platform/gfx/types.h"
#include "platform/gfx/vertex_declaration.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plat::gfx {

class Device;
class Texture;

namespace detail {
    // Shared by a device and everything it created, so that resources may outlive the device
    // and the device can tell whether default-pool resources are still held by the program.
    struct Tracker {
        int live_default_pool = 0;
        uint64_t default_pool_bytes = 0;
    };
    template <class T> class Binding;
} // namespace detail

// Base of every device resource. Two counts: references held by the program (add_ref/release,
// starting at 1) and bindings held by the device (a texture on a stage, a stream source, the
// render target). The object goes when both reach zero. A default-pool resource counts as
// "held" for a device reset only while the program keeps a reference; bindings alone do not
// stop a reset, which drops them.
class Resource {
public:
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    uint32_t add_ref();
    uint32_t release(); // returns the program's remaining count
    uint32_t ref_count() const;
    Pool pool() const { return pool_; }

protected:
    Resource(std::shared_ptr<detail::Tracker> tracker, Pool pool, uint64_t bytes, bool owned_by_program);
    virtual ~Resource();
    // Level surfaces share their texture's counts.
    void set_container(Resource* container) { container_ = container; }

private:
    friend class Device;
    template <class T> friend class detail::Binding;
    void bind();
    void unbind();
    void destroy_if_unused();

    std::shared_ptr<detail::Tracker> tracker_;
    Resource* container_ = nullptr;
    Pool pool_;
    uint64_t bytes_ = 0;
    uint32_t refs_ = 0;
    uint32_t bind_refs_ = 0;
    bool counted_ = false;
};

namespace detail {
    // Pixel stores come zeroed from the system (fresh pages, or calloc), so a store of clear
    // texels is never cleared a second time. Stores of a whole huge page or more are asked to
    // live on huge pages, but only over the whole huge pages they fill: a sprite reads a few
    // hundred bytes from each of many rows of its sheet, rows kilobytes apart, and on small pages
    // nearly every such row costs a page-table walk of its own, while a huge page the store only
    // starts would hold up to 2 MiB of nothing.
    void* allocate_pixels(size_t bytes);
    void free_pixels(void* at, size_t bytes) noexcept;
    // Zeroed memory like a pixel store's, but left unfaulted: for a buffer written only in part
    // (vertices, a frame's worth of them at most), only the pages ever written cost anything.
    void* allocate_untouched(size_t bytes);
    // The part of a store of `bytes` from `at` that is advised onto huge pages: whole huge pages
    // the store fills, {0, 0} when there is none.
    struct HugeSpan {
        size_t offset = 0;
        size_t bytes = 0;
    };
    HugeSpan huge_span(uintptr_t at, size_t bytes);
    template <class T> struct PixelAllocator {
        using value_type = T;
        PixelAllocator() = default;
        template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept { }
        T* allocate(size_t n) { return static_cast<T*>(allocate_pixels(n * sizeof(T))); }
        void deallocate(T* at, size_t n) noexcept { free_pixels(at, n * sizeof(T)); }
        // The memory is zero already: growing a store writes nothing, so its untouched pages
        // cost nothing until a texel is written there.
        template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
        template <class U, class... Args> void construct(U* at, Args&&... args)
        {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
        template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
    };
} // namespace detail

// Zeroed memory whose pages cost nothing until written: growing the vector writes nothing.
template <class T> struct UntouchedAllocator {
    using value_type = T;
    UntouchedAllocator() = default;
    template <class U> UntouchedAllocator(const UntouchedAllocator<U>&) noexcept { }
    T* allocate(size_t n) { return static_cast<T*>(detail::allocate_untouched(n * sizeof(T))); }
    void deallocate(T* at, size_t n) noexcept { detail::free_pixels(at, n * sizeof(T)); }
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const UntouchedAllocator<U>&) const noexcept { return true; }
};
using UntouchedBytes = std::vector<std::byte, UntouchedAllocator<std::byte>>;

namespace detail {
} // namespace detail

enum class SurfaceKind { Plain, RenderTarget, DepthStencil, TextureLevel, BackBuffer };

// A 2D array of 32-bit ARGB texels (colour formats) or of depth values (depth formats).
class Surface : public Resource {
public:
    Result get_desc(SurfaceDesc* desc) const;
    // rect == nullptr locks the whole surface; pitch is in bytes.
    Result lock_rect(LockedRect* locked, const Rect* rect, uint32_t flags);
    Result unlock_rect();
    // The texture this surface is a level of, or nullptr.
    Texture* container_texture() const { return texture_; }

    // Direct access for the device, the image loader and tests.
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    Format format() const { return format_; }
    SurfaceKind kind() const { return kind_; }
    bool is_depth() const { return format_ == Format::D24X8; }
    bool is_locked() const { return locked_; }
    // Every texel, width() to a row. Write access counts as a change of every texel (the caller
    // may write anywhere). Either stores the whole surface first (see stored_width()).
    uint32_t* pixels()
    {
        store_whole();
        changed({ 0, 0, int32_t(width_), int32_t(height_) });
        return colour_.data();
    }
    const uint32_t* pixels() const
    {
        store_whole();
        return colour_.data();
    }
    // A picture decoded by the surface's first reader (a draw, a lock, pixels()) instead of now:
    // a picture that is loaded but never shown then costs neither its decoding nor its store.
    // `load` writes the picture into the surface (through write_stored_row, as the image loader
    // does) and is called once; what it leaves unwritten stays clear, also when it fails.
    void load_on_first_use(std::function<void(Surface&)> load);
    bool load_pending() const { return bool(pending_load_); }
    // A picture's texture is rounded up to powers of two, but nothing writes the margin beyond
    // the picture: only the stored part, from the top-left, is kept in memory, stored_width() to
    // a row, and every texel beyond it reads as clear_texel(). Sizes and texture coordinates are
    // those of the whole surface all the same. The first access that may write or read the
    // margin as memory (pixels(), a lock) stores the whole surface from then on.
    uint32_t stored_width() const { return stored_w_; }
    uint32_t stored_height() const { return stored_h_; }
    const uint32_t* stored_texels() const
    {
        settle();
        return colour_.data();
    }
    uint32_t clear_texel() const { return format_ == Format::X8R8G8B8 ? 0xFF000000u : 0u; }
    // Writes one row of the stored part from column 0 (the loader's way in: it counts as a change
    // of those texels). Texels beyond the stored width are not written.
    void write_stored_row(uint32_t y, const uint32_t* texels, uint32_t count);
    // One RowCover a stored row: where each row's texels are not all clear, and whether those are all
    // opaque. A sprite's clear margins leave the target as it is under blending or the
    // colour-key test, so the pixel loop need not read them, and an opaque row between them is
    // a copy. Rows written since (through a lock or pixels()) are worked out again on the next
    // call.
    const RowCover* row_covers() const;
    float* depth() { return depth_.data(); }
    const float* depth() const { return depth_.data(); }

private:
    friend class Device;
    friend class Texture;
    // stored_width and stored_height (0: the whole side) bound the stored part of a colour surface.
    Surface(std::shared_ptr<detail::Tracker> tracker, SurfaceKind kind, uint32_t width, uint32_t height, Format format,
        Pool pool, uint32_t usage, bool lockable, bool owned_by_program, uint32_t stored_width = 0,
        uint32_t stored_height = 0);
    void store_whole() const;
    // Makes the colour store and runs a waiting load, whichever is missing: every reader and
    // writer of the texels comes through here first. Mutable work, as storing the whole is.
    void settle() const
    {
        if (colour_.empty() || pending_load_)
            make_store();
    }
    void make_store() const;
    ~Surface() override = default;

    SurfaceKind kind_;
    uint32_t width_, height_;
    Format format_;
    uint32_t usage_;
    bool lockable_;
    bool locked_ = false;
    Rect lock_rect_ {};
    Texture* texture_ = nullptr;
    uint32_t level_ = 0;
    // Mutable: storing the whole surface changes how it is kept, not what it holds.
    mutable uint32_t stored_w_ = 0, stored_h_ = 0;
    // Empty until the first access: a colour surface gets its store only when something reads or
    // writes it.
    mutable std::vector<uint32_t, detail::PixelAllocator<uint32_t>> colour_;
    mutable std::function<void(Surface&)> pending_load_;
    std::vector<float> depth_;
    static void widen(Rect& stale, const Rect& r)
    {
        if (stale.left >= stale.right) {
            stale = r;
            return;
        }
        stale = { std::min(stale.left, r.left), std::min(stale.top, r.top), std::max(stale.right, r.right),
            std::max(stale.bottom, r.bottom) };
    }
    void changed(const Rect& r) { widen(covers_stale_, r); }
    mutable Rect covers_stale_ {}; // texels changed since covers_ were worked out (whole rows are
                                   // worked out again), empty when none
    mutable std::vector<RowCover> covers_;
};

class Texture : public Resource {
public:
    uint32_t get_level_count() const { return static_cast<uint32_t>(levels_.size()); }
    Result get_level_desc(uint32_t level, SurfaceDesc* desc) const;
    Result get_surface_level(uint32_t level, Surface** surface); // adds a reference
    Result lock_rect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    Result unlock_rect(uint32_t level);
    // Marks a region of level 0 (nullptr: all) as changed for the next update_texture.
    Result add_dirty_rect(const Rect* rect);

    uint32_t width() const { return levels_[0]->width(); }
    uint32_t height() const { return levels_[0]->height(); }
    Format format() const { return levels_[0]->format(); }
    uint32_t usage() const { return usage_; }
    Surface* level(uint32_t i) const { return levels_[i]; }

private:
    friend class Device;
    // image_width x image_height (0: whole) bounds the stored part of a one-level texture.
    Texture(std::shared_ptr<detail::Tracker> tracker, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
        Format format, Pool pool, uint32_t image_width = 0, uint32_t image_height = 0);
    ~Texture() override;
    void mark_dirty(const Rect& level0_rect);

    uint32_t usage_;
    std::vector<Surface*> levels_; // owned
    bool dirty_ = true;
    Rect dirty_rect_ {};
};

class VertexBuffer : public Resource {
public:
    // size 0 locks from offset to the end.
    Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result unlock();
    Result get_desc(BufferDesc* desc) const;
    uint32_t size() const { return static_cast<uint32_t>(data_.size()); }
    const std::byte* data() const { return data_.data(); }

private:
    friend class Device;
    VertexBuffer(std::shared_ptr<detail::Tracker> tracker, uint32_t length, uint32_t usage, uint32_t fvf, Pool pool);
    ~VertexBuffer() override = default;
    uint32_t usage_, fvf_;
    bool locked_ = false;
    UntouchedBytes data_;
};

// Indices are 16-bit.
class IndexBuffer : public Resource {
public:
    Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result unlock();
    Result get_desc(BufferDesc* desc) const;
    uint32_t size() const { return static_cast<uint32_t>(data_.size()); }
    const std::byte* data() const { return data_.data(); }

private:
    friend class Device;
    IndexBuffer(std::shared_ptr<detail::Tracker> tracker, uint32_t length, uint32_t usage, Pool pool);
    ~IndexBuffer() override = default;
    uint32_t usage_;
    bool locked_ = false;
    UntouchedBytes data_;
};

// A checked vertex declaration. It holds no device memory, so like a managed resource it
// survives a reset.
class VertexDeclaration : public Resource {
public:
    const DeclarationLayout& layout() const { return layout_; }

private:
    friend class Device;
    VertexDeclaration(std::shared_ptr<detail::Tracker> tracker, DeclarationLayout layout);
    ~VertexDeclaration() override = default;
    DeclarationLayout layout_;
};

// Holds one program reference to a resource and releases it when it goes, like a smart
// pointer; put() hands out the slot for the out parameters of the create and get calls.
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* adopted)
        : p_(adopted)
    {
    }
    Ref(const Ref& o)
        : p_(o.p_)
    {
        if (p_)
            p_->add_ref();
    }
    Ref(Ref&& o) noexcept
        : p_(o.p_)
    {
        o.p_ = nullptr;
    }
    Ref& operator=(Ref o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ref() { reset(); }
    void reset()
    {
        if (p_)
            p_->release();
        p_ = nullptr;
    }
    T** put()
    {
        reset();
        return &p_;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace plat::gfx
