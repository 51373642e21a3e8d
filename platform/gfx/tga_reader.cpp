#include "platform/gfx/image_decode.h"
#include "platform/os/le_bytes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace plat::gfx::image {

namespace {
    constexpr size_t kHeader = 18;

    uint32_t from_16(uint32_t v, bool use_alpha)
    {
        const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        const uint32_t a = use_alpha ? ((v & 0x8000) ? 255 : 0) : 255;
        return (a << 24) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }

    // One stored pixel of `bytes` bytes at p to ARGB.
    uint32_t colour(const uint8_t* p, uint32_t bytes, bool grey, bool use_alpha16)
    {
        if (grey)
            return 0xFF000000u | (uint32_t(p[0]) * 0x010101u);
        switch (bytes) {
        case 2:
            return from_16(le::get_u16({ p, 2 }, 0), use_alpha16);
        case 3:
            return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        default:
            return le::get_u32({ p, 4 }, 0);
        }
    }
} // namespace

bool decode_tga(std::span<const uint8_t> f, Decoded& out, bool header_only)
{
    if (f.size() < kHeader)
        return false;
    const uint32_t id_length = f[0], map_type = f[1], type = f[2];
    const uint32_t map_first = le::get_u16(f, 3), map_length = le::get_u16(f, 5), map_bits = f[7];
    const uint32_t w = le::get_u16(f, 12), h = le::get_u16(f, 14), bpp = f[16], descriptor = f[17];
    const bool rle = type >= 9;
    const uint32_t kind = rle ? type - 8 : type; // 1 colour-mapped, 2 true colour, 3 grey
    if (map_type > 1 || (kind != 1 && kind != 2 && kind != 3) || (type != kind && type != kind + 8))
        return false;
    if (!acceptable_size(w, h) || (descriptor & 0xC0) != 0)
        return false;
    if (kind == 1 && (map_type != 1 || bpp != 8 || map_length == 0))
        return false;
    if (kind == 2 && bpp != 15 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (kind == 3 && bpp != 8)
        return false;
    if (map_type == 1 && map_bits != 15 && map_bits != 16 && map_bits != 24 && map_bits != 32)
        return false;
    const uint32_t attribute_bits = descriptor & 15;
    const uint32_t colour_bits = kind == 1 ? map_bits : bpp;
    const bool alpha16 = attribute_bits >= 1 && colour_bits == 16;
    out.width = w;
    out.height = h;
    out.alpha = colour_bits == 32 || (colour_bits == 16 && alpha16);
    out.file_format = ImageFileFormat::Tga;
    if (header_only)
        return true;

    size_t at = kHeader + id_length;
    std::vector<uint32_t> map;
    if (map_type == 1) {
        const uint32_t entry = (map_bits + 7) / 8;
        if (at + size_t(map_length) * entry > f.size())
            return false;
        for (uint32_t i = 0; i < map_length; ++i)
            map.push_back(colour(&f[at + size_t(i) * entry], entry, false, alpha16));
        at += size_t(map_length) * entry;
    }
    const uint32_t bytes = (bpp + 7) / 8;
    auto value = [&](const uint8_t* p) -> uint32_t {
        if (kind != 1)
            return colour(p, bytes, kind == 3, alpha16);
        const uint32_t index = p[0];
        // Indices outside the map read as transparent black.
        return index >= map_first && index - map_first < map.size() ? map[index - map_first] : 0;
    };

    // The pixel data must be able to cover the picture before room is made for it: raw data
    // byte for byte, run-length data at most 128 pixels per packet.
    const size_t total = size_t(w) * h;
    const size_t remaining = f.size() - std::min(f.size(), at);
    if (!rle ? remaining < total * bytes : (remaining / (1 + bytes) + 1) * 128 < total)
        return false;
    out.pixels.assign(total, 0);
    const bool top_origin = (descriptor & 0x20) != 0, right_origin = (descriptor & 0x10) != 0;
    auto store = [&](size_t n, uint32_t c) {
        const uint32_t row = uint32_t(n / w), col = uint32_t(n % w);
        const uint32_t y = top_origin ? row : h - 1 - row;
        const uint32_t x = right_origin ? w - 1 - col : col;
        out.pixels[size_t(y) * w + x] = c;
    };
    size_t n = 0;
    if (!rle) {
        if (at + total * bytes > f.size()) {
            out.pixels.clear();
            return false;
        }
        // Row by row: a font page is a megabyte of pixels, read whole when first drawn.
        for (uint32_t row = 0; row < h; ++row) {
            const uint8_t* src = &f[at + size_t(row) * w * bytes];
            uint32_t* dst = &out.pixels[size_t(top_origin ? row : h - 1 - row) * w];
            for (uint32_t col = 0; col < w; ++col)
                dst[right_origin ? w - 1 - col : col] = value(src + size_t(col) * bytes);
        }
        return true;
    }
    // Packets may run across rows.
    while (n < total) {
        if (at >= f.size())
            break;
        const uint32_t head = f[at++];
        const size_t count = (head & 0x7F) + 1;
        if (head & 0x80) {
            if (at + bytes > f.size())
                break;
            const uint32_t c = value(&f[at]);
            at += bytes;
            for (size_t k = 0; k < count && n < total; ++k)
                store(n++, c);
        } else {
            if (at + count * bytes > f.size())
                break;
            for (size_t k = 0; k < count && n < total; ++k)
                store(n++, value(&f[at + k * bytes]));
            at += count * bytes;
        }
    }
    if (n < total) {
        out.pixels.clear();
        return false;
    }
    return true;
}

bool tga_uncompressed_whole(std::span<const uint8_t> f)
{
    Decoded header;
    if (!decode_tga(f, header, true) || f[2] >= 9)
        return false;
    const uint32_t id_length = f[0], map_type = f[1], map_length = le::get_u16(f, 5), map_bits = f[7], bpp = f[16];
    const size_t map_bytes = map_type == 1 ? size_t(map_length) * ((map_bits + 7) / 8) : 0;
    const size_t pixel_bytes = size_t(header.width) * header.height * ((bpp + 7) / 8);
    return f.size() >= kHeader + id_length + map_bytes + pixel_bytes;
}

namespace {
    // Packs `total` pixels of Bytes bytes each into run-length packets at `out`, which has room
    // for the worst case; returns the end of what it wrote.
    template <size_t Bytes> uint8_t* pack_runs(const uint8_t* from, size_t total, uint8_t* out)
    {
        auto at = [&](size_t i) {
            uint32_t p = 0;
            std::memcpy(&p, from + i * Bytes, Bytes);
            return p;
        };
        size_t n = 0;
        while (n < total) {
            // Two or more equal pixels are one packet; anything else goes out as it is, up to
            // the next such pair. Packets hold 1 to 128 pixels and may run across rows.
            const uint32_t first = at(n);
            size_t run = 1;
            if constexpr (Bytes == 4) {
                // Most of a page is one clear colour: eight pixels a step through its runs.
                uint32_t eight[8];
                std::fill_n(eight, 8, first);
                while (n + run + 8 <= total && run + 8 <= 128 && std::memcmp(from + (n + run) * 4, eight, 32) == 0)
                    run += 8;
            }
            while (n + run < total && run < 128 && at(n + run) == first)
                ++run;
            if (run >= 2) {
                *out++ = uint8_t(0x80 | (run - 1));
                std::memcpy(out, from + n * Bytes, Bytes);
                out += Bytes;
                n += run;
                continue;
            }
            size_t raw = 1;
            while (n + raw < total && raw < 128 && !(n + raw + 1 < total && at(n + raw) == at(n + raw + 1)))
                ++raw;
            *out++ = uint8_t(raw - 1);
            std::memcpy(out, from + n * Bytes, raw * Bytes);
            out += raw * Bytes;
            n += raw;
        }
        return out;
    }
} // namespace

std::span<const uint8_t> tga_runs_of(std::span<const uint8_t> f)
{
    if (!tga_uncompressed_whole(f))
        return {};
    const uint32_t id_length = f[0], map_type = f[1], map_length = le::get_u16(f, 5), map_bits = f[7], bpp = f[16];
    const size_t start = kHeader + id_length + (map_type == 1 ? size_t(map_length) * ((map_bits + 7) / 8) : 0);
    const size_t bytes = (bpp + 7) / 8;
    const size_t total = size_t(le::get_u16(f, 12)) * le::get_u16(f, 14);
    // Room for the worst case (a packet header a pixel), kept from call to call: fresh memory
    // costs a fault a page the first time it is written, which would cost more than the packing.
    thread_local std::unique_ptr<uint8_t[]> room;
    thread_local size_t room_size = 0;
    const size_t needed = start + total * (bytes + 1);
    if (room_size < needed) {
        room = std::make_unique_for_overwrite<uint8_t[]>(needed);
        room_size = needed;
    }
    std::memcpy(room.get(), f.data(), start);
    room[2] = uint8_t(f[2] + 8);
    const uint8_t* pixels = f.data() + start;
    uint8_t* const packets = room.get() + start;
    const uint8_t* end = bytes == 4 ? pack_runs<4>(pixels, total, packets)
        : bytes == 3                ? pack_runs<3>(pixels, total, packets)
        : bytes == 2                ? pack_runs<2>(pixels, total, packets)
                                    : pack_runs<1>(pixels, total, packets);
    return { room.get(), size_t(end - room.get()) };
}

} // namespace plat::gfx::image
