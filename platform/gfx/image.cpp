#include "platform/gfx/image.h"

#include "platform/gfx/image_decode.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plat::gfx {

namespace image {
    bool decode(std::span<const uint8_t> f, Decoded& out, bool header_only)
    {
        if (f.size() >= 8 && f[0] == 0x89 && f[1] == 'P' && f[2] == 'N' && f[3] == 'G')
            return decode_png(f, out, header_only);
        if (f.size() >= 3 && f[0] == 0xFF && f[1] == 0xD8 && f[2] == 0xFF)
            return decode_jpeg(f, out, header_only);
        if (f.size() >= 2 && f[0] == 'B' && f[1] == 'M')
            return decode_bmp(f, out, header_only);
        if (f.size() >= 4 && f[0] == 'D' && f[1] == 'D' && f[2] == 'S' && f[3] == ' ')
            return decode_dds(f, out, header_only);
        return decode_tga(f, out, header_only);
    }
} // namespace image

namespace {
    // A file whose reading can only succeed, found out without keeping its pixels: a PNG whose
    // chunks are whole and whose pixels inflate as its header says, or an uncompressed TGA long
    // enough for its pixels.
    bool whole_without_decoding(std::span<const uint8_t> f)
    {
        if (f.size() >= 8 && f[0] == 0x89 && f[1] == 'P' && f[2] == 'N' && f[3] == 'G')
            return image::png_whole(f);
        if (f.size() >= 3 && f[0] == 0xFF && f[1] == 0xD8 && f[2] == 0xFF)
            return false;
        if (f.size() >= 2 && f[0] == 'B' && f[1] == 'M')
            return false;
        if (f.size() >= 4 && f[0] == 'D' && f[1] == 'D' && f[2] == 'S' && f[3] == ' ')
            return false;
        return image::tga_uncompressed_whole(f);
    }

    void fill_info(const image::Decoded& d, ImageInfo* info)
    {
        if (!info)
            return;
        info->width = d.width;
        info->height = d.height;
        info->depth = 1;
        info->mip_levels = d.mip_levels;
        info->format = d.alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
        info->resource_type = ResourceType::Texture;
        info->file_format = d.file_format;
    }
} // namespace

Result get_image_info_from_memory(std::span<const uint8_t> file, ImageInfo* info)
{
    if (!info || file.empty())
        return res::invalid_call;
    image::Decoded d;
    if (!image::decode(file, d, true))
        return res::invalid_data;
    fill_info(d, info);
    return res::ok;
}

Result load_surface_from_memory(Surface* dest, const Rect* dest_rect, std::span<const uint8_t> file,
    const Rect* source_rect, uint32_t filter, uint32_t color_key, ImageInfo* info)
{
    if (!dest || file.empty() || dest->is_depth() || dest->is_locked())
        return res::invalid_call;
    const Rect dr = dest_rect ? *dest_rect : Rect { 0, 0, int32_t(dest->width()), int32_t(dest->height()) };
    if (dr.left < 0 || dr.top < 0 || dr.right > int32_t(dest->width()) || dr.bottom > int32_t(dest->height())
        || dr.left >= dr.right || dr.top >= dr.bottom)
        return res::invalid_call;
    image::Decoded d;
    if (!image::decode(file, d, false))
        return res::invalid_data;
    const Rect whole_image { 0, 0, int32_t(d.width), int32_t(d.height) };
    Rect sr = source_rect ? *source_rect : whole_image;
    sr = { std::max(sr.left, 0), std::max(sr.top, 0), std::min(sr.right, whole_image.right),
        std::min(sr.bottom, whole_image.bottom) };
    if (sr.left >= sr.right || sr.top >= sr.bottom)
        return res::invalid_call;
    fill_info(d, info);

    const uint32_t opaque = dest->format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    auto convert = [&](uint32_t c) { return (color_key != 0 && c == color_key) ? opaque : (c | opaque); };
    const int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const bool unscaled = (filter & 0xFF) == image_filter_none || (dw == sw && dh == sh);
    const bool whole_dest
        = dr.left == 0 && dr.top == 0 && dw == int32_t(dest->width()) && dh == int32_t(dest->height());
    if (unscaled && whole_dest && sw <= int32_t(dest->stored_width()) && sh <= int32_t(dest->stored_height())) {
        // The picture lies within the stored part: only that part is written, and the margin
        // beyond it reads as the clear texels this loader would have written there.
        const uint32_t stored_w = dest->stored_width();
        std::vector<uint32_t> row(stored_w, opaque);
        for (int32_t y = 0; y < int32_t(dest->stored_height()); ++y) {
            for (int32_t x = 0; x < sw; ++x)
                row[size_t(x)] = y < sh ? convert(d.pixels[size_t(sr.top + y) * d.width + sr.left + x]) : opaque;
            dest->write_stored_row(uint32_t(y), row.data(), stored_w);
        }
        return res::ok;
    }
    uint32_t* base = dest->pixels();
    const uint32_t pitch = dest->width();
    if (unscaled) {
        // Unscaled into the top-left corner; whatever the image does not cover is cleared.
        for (int32_t y = 0; y < dh; ++y) {
            uint32_t* row = base + size_t(dr.top + y) * pitch + dr.left;
            for (int32_t x = 0; x < dw; ++x)
                row[x] = x < sw && y < sh ? convert(d.pixels[size_t(sr.top + y) * d.width + sr.left + x]) : opaque;
        }
        return res::ok;
    }
    for (int32_t y = 0; y < dh; ++y) {
        const int64_t syy = sr.top + (int64_t(2 * y + 1) * sh) / (2 * dh);
        uint32_t* row = base + size_t(dr.top + y) * pitch + dr.left;
        for (int32_t x = 0; x < dw; ++x) {
            const int64_t sxx = sr.left + (int64_t(2 * x + 1) * sw) / (2 * dw);
            row[x] = convert(d.pixels[size_t(syy) * d.width + size_t(sxx)]);
        }
    }
    return res::ok;
}

Result load_surface_on_first_use(Surface* dest, std::span<const uint8_t> file, const Rect* source_rect,
    uint32_t color_key, std::function<void(Result)> failed)
{
    image::Decoded header;
    if (!dest || dest->is_depth() || dest->is_locked() || !whole_without_decoding(file)
        || !image::decode(file, header, true))
        return load_surface_from_memory(dest, nullptr, file, source_rect, image_filter_none, color_key, nullptr);
    // What the load would refuse for the rectangle it refuses now.
    if (source_rect
        && (std::max(source_rect->left, 0) >= std::min(source_rect->right, int32_t(header.width))
            || std::max(source_rect->top, 0) >= std::min(source_rect->bottom, int32_t(header.height))))
        return res::invalid_call;
    // An uncompressed picture waits as runs of equal pixels: a font page of a megabyte keeps well
    // under half of that until it is first drawn. The copy is a pixel store's kind of memory,
    // faulted in at once rather than a page at a time.
    std::span<const uint8_t> kept = file;
    if (header.file_format == ImageFileFormat::Tga)
        if (const std::span<const uint8_t> runs = image::tga_runs_of(file); !runs.empty() && runs.size() < file.size())
            kept = runs;
    auto bytes
        = std::make_shared<const std::vector<uint8_t, detail::PixelAllocator<uint8_t>>>(kept.begin(), kept.end());
    std::optional<Rect> source;
    if (source_rect)
        source = *source_rect;
    dest->load_on_first_use([bytes, source, color_key, on_failure = std::move(failed)](Surface& surface) {
        const Result result = load_surface_from_memory(
            &surface, nullptr, *bytes, source ? &*source : nullptr, image_filter_none, color_key, nullptr);
        if (gfx::failed(result) && on_failure)
            on_failure(result);
    });
    return res::ok;
}

} // namespace plat::gfx
