#include "platform/gfx/image.h"
#include "platform/gfx/image_decode.h"
#include "platform/gfx/test_support.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include <jpeglib.h>

using namespace plat::gfx;
using namespace plat::gfx::test;

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 3x2 picture used by every format: top row red, green, blue; bottom row white, magenta, grey.
const uint32_t kPicture[6] = { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFF00FFu, 0xFF808080u };

Bytes bmp_header(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, uint32_t palette_entries, uint32_t data_size)
{
    Bytes b { 'B', 'M' };
    const uint32_t offset = 14 + 40 + palette_entries * 4;
    put32(b, offset + data_size);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, bpp);
    put32(b, compression);
    put32(b, data_size);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, palette_entries);
    put32(b, 0);
    return b;
}

void put_palette(Bytes& b)
{
    for (uint32_t c : kPicture) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c >> 16));
        b.push_back(0);
    }
}

Bytes bmp_indexed(uint16_t bpp, bool top_down)
{
    const uint32_t stride = 4; // 3 pixels of at most 8 bits fit in one 32-bit row
    Bytes b = bmp_header(3, top_down ? -2 : 2, bpp, 0, 6, stride * 2);
    put_palette(b);
    for (int stored = 0; stored < 2; ++stored) {
        const int row = top_down ? stored : 1 - stored;
        uint8_t bytes[4] = {};
        for (int x = 0; x < 3; ++x) {
            const uint8_t i = uint8_t(row * 3 + x);
            if (bpp == 8)
                bytes[x] = i;
            else if (bpp == 4)
                bytes[x / 2] |= uint8_t(i << (x % 2 == 0 ? 4 : 0));
            else
                bytes[0] |= uint8_t((i & 1) << (7 - x));
        }
        b.insert(b.end(), bytes, bytes + 4);
    }
    return b;
}

Bytes bmp_true(uint16_t bpp)
{
    // Three pixels of 24 bits pad to 12 bytes a row, the same as three of 32 bits.
    const uint32_t stride = 12;
    Bytes b = bmp_header(3, 2, bpp, 0, 0, stride * 2);
    for (int row = 1; row >= 0; --row) {
        for (int x = 0; x < 3; ++x) {
            const uint32_t c = kPicture[row * 3 + x];
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c >> 16));
            if (bpp == 32)
                b.push_back(0x12); // ignored: plain 32-bit files have no alpha
        }
        if (bpp == 24)
            b.insert(b.end(), 3, 0);
    }
    return b;
}

Bytes bmp_rle(bool four)
{
    Bytes data;
    if (four) {
        // bottom row: 3 literal pixels 3,4,5 ; top row: run of 2 x (0,1) pattern then literal 2
        data = { 0, 3, 0x34, 0x50, 0, 0, 2, 0x01, 1, 0x20, 0, 1 };
    } else {
        data = { 0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1 };
    }
    Bytes b = bmp_header(3, 2, four ? 4 : 8, four ? 2 : 1, 6, uint32_t(data.size()));
    put_palette(b);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes tga(uint32_t type, uint32_t bpp, bool top, bool rle)
{
    const bool mapped = type == 1;
    Bytes b { 0, uint8_t(mapped ? 1 : 0), uint8_t(type + (rle ? 8 : 0)) };
    put16(b, 0);
    put16(b, mapped ? 6 : 0);
    b.push_back(uint8_t(mapped ? 24 : 0));
    put16(b, 0);
    put16(b, 0);
    put16(b, 3);
    put16(b, 2);
    b.push_back(uint8_t(bpp));
    b.push_back(uint8_t((top ? 0x20 : 0) | (bpp == 32 ? 8 : bpp == 16 ? 1 : 0)));
    if (mapped)
        for (uint32_t c : kPicture) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c >> 16));
        }
    auto pixel = [&](Bytes& out, int i) {
        const uint32_t c = kPicture[i];
        if (mapped) {
            out.push_back(uint8_t(i));
        } else if (type == 3) {
            out.push_back(uint8_t(c)); // grey from the blue channel
        } else if (bpp == 16) {
            const uint32_t v = 0x8000 | ((c >> 19 & 31) << 10) | ((c >> 11 & 31) << 5) | (c >> 3 & 31);
            put16(out, v);
        } else {
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
            if (bpp == 32)
                out.push_back(uint8_t(c >> 24));
        }
    };
    for (int stored = 0; stored < 2; ++stored) {
        const int row = top ? stored : 1 - stored;
        if (rle) {
            // A raw packet of one pixel then a run packet repeating... keep it exact: raw of 3.
            b.push_back(2);
            for (int x = 0; x < 3; ++x)
                pixel(b, row * 3 + x);
        } else {
            for (int x = 0; x < 3; ++x)
                pixel(b, row * 3 + x);
        }
    }
    return b;
}

Bytes dds()
{
    Bytes b { 'D', 'D', 'S', ' ' };
    put32(b, 124);
    put32(b, 0x1007);
    put32(b, 2); // height
    put32(b, 3); // width
    put32(b, 12);
    put32(b, 0);
    put32(b, 0);
    b.insert(b.end(), 44, 0);
    put32(b, 32);
    put32(b, 0x41);
    put32(b, 0);
    put32(b, 32);
    put32(b, 0x00FF0000);
    put32(b, 0x0000FF00);
    put32(b, 0x000000FF);
    put32(b, 0xFF000000);
    put32(b, 0x1000);
    b.insert(b.end(), 16, 0);
    for (uint32_t c : kPicture)
        put32(b, c & 0x80FFFFFFu);
    return b;
}

Bytes png(bool alpha)
{
    png_image img {};
    img.version = PNG_IMAGE_VERSION;
    img.width = 3;
    img.height = 2;
    img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> src;
    for (uint32_t c : kPicture) {
        src.push_back(uint8_t(c));
        src.push_back(uint8_t(c >> 8));
        src.push_back(uint8_t(c >> 16));
        if (alpha)
            src.push_back(0x80);
    }
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&img, nullptr, &size, 0, src.data(), 0, nullptr);
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, src.data(), 0, nullptr));
    out.resize(size);
    return out;
}

Bytes jpeg()
{
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 16;
    c.image_height = 8;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(16 * 3);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            row[3 * x] = x < 8 ? 255 : 0;
            row[3 * x + 1] = 0;
            row[3 * x + 2] = x < 8 ? 0 : 255;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

struct Named {
    const char* name;
    Bytes file;
    bool alpha;
    std::vector<uint32_t> expected; // empty: not checked texel by texel
};

std::vector<Named> sample_files()
{
    std::vector<uint32_t> picture(kPicture, kPicture + 6);
    std::vector<uint32_t> two_colour { kPicture[0], kPicture[1], kPicture[0], kPicture[1], kPicture[0], kPicture[1] };
    std::vector<uint32_t> grey;
    for (uint32_t c : kPicture)
        grey.push_back(0xFF000000u | (c & 0xFF) * 0x010101u);
    std::vector<uint32_t> halved;
    for (uint32_t c : kPicture)
        halved.push_back(c & 0x80FFFFFFu);
    std::vector<uint32_t> pic16;
    for (uint32_t c : kPicture)
        pic16.push_back(c); // 8-bit values 00, 80, FF survive the 5-bit round trip except 0x80
    pic16[5] = 0xFF848484u;
    return {
        { "bmp1", bmp_indexed(1, false), false, two_colour },
        { "bmp4", bmp_indexed(4, false), false, picture },
        { "bmp8", bmp_indexed(8, false), false, picture },
        { "bmp8_top_down", bmp_indexed(8, true), false, picture },
        { "bmp24", bmp_true(24), false, picture },
        { "bmp32", bmp_true(32), false, picture },
        { "bmp_rle8", bmp_rle(false), false, picture },
        { "bmp_rle4", bmp_rle(true), false, picture },
        { "tga_mapped", tga(1, 8, false, false), false, picture },
        { "tga_mapped_rle", tga(1, 8, true, true), false, picture },
        { "tga16", tga(2, 16, false, false), true, pic16 },
        { "tga24", tga(2, 24, true, false), false, picture },
        { "tga24_rle", tga(2, 24, false, true), false, picture },
        { "tga32", tga(2, 32, false, false), true, picture },
        { "tga32_rle_top", tga(2, 32, true, true), true, picture },
        { "tga_grey", tga(3, 8, false, false), false, grey },
        { "tga_grey_rle", tga(3, 8, true, true), false, grey },
        { "dds", dds(), true, halved },
        { "png", png(false), false, picture },
        { "png_alpha", png(true), true, halved },
        { "jpeg", jpeg(), false, {} },
    };
}

} // namespace

TEST(ImageReaders, DecodeEveryFormatExactly)
{
    for (const Named& f : sample_files()) {
        SCOPED_TRACE(f.name);
        ImageInfo info;
        ASSERT_EQ(get_image_info_from_memory(f.file, &info), res::ok);
        EXPECT_EQ(info.format, f.alpha ? Format::A8R8G8B8 : Format::X8R8G8B8);
        image::Decoded d;
        ASSERT_TRUE(image::decode(f.file, d, false));
        if (f.expected.empty())
            continue;
        EXPECT_EQ(info.width, 3u);
        EXPECT_EQ(info.height, 2u);
        EXPECT_EQ(d.pixels, f.expected);
    }
}

TEST(ImageReaders, JpegColoursSurviveWithinTolerance)
{
    image::Decoded d;
    ASSERT_TRUE(image::decode(jpeg(), d, false));
    ASSERT_EQ(d.width, 16u);
    const uint32_t left = d.pixels[2 * 16 + 2], right = d.pixels[2 * 16 + 13];
    EXPECT_GT((left >> 16) & 255, 240u);
    EXPECT_LT(left & 255, 16u);
    EXPECT_GT(right & 255, 240u);
}

// Every prefix of every sample file is refused without reading past it (the ASan build checks
// that), unless all the picture was already there: trailing chunks and end marks are optional.
TEST(ImageReaders, TruncatedFilesFailCleanly)
{
    for (const Named& f : sample_files()) {
        SCOPED_TRACE(f.name);
        image::Decoded whole;
        ASSERT_TRUE(image::decode(f.file, whole, false));
        for (size_t n = 0; n < f.file.size(); ++n) {
            const Bytes cut(f.file.begin(), f.file.begin() + ptrdiff_t(n));
            image::Decoded d;
            if (image::decode(cut, d, false)) {
                EXPECT_EQ(d.pixels, whole.pixels) << "prefix " << n;
            }
        }
    }
}

TEST(ImageReaders, MalformedHeadersAreRefused)
{
    Bytes huge = bmp_true(24);
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0xFF; // width 16 million
    Bytes zero_width = bmp_true(24);
    std::fill(zero_width.begin() + 18, zero_width.begin() + 22, 0);
    Bytes bad_tga = tga(2, 24, false, false);
    bad_tga[16] = 7; // bits per pixel
    Bytes dxt = dds();
    dxt[80] = 0x04; // compressed
    for (const Bytes& f : { huge, zero_width, bad_tga, dxt, Bytes { 1, 2, 3 }, Bytes {} }) {
        ImageInfo info;
        EXPECT_NE(get_image_info_from_memory(f, &info), res::ok);
        image::Decoded d;
        EXPECT_FALSE(image::decode(f, d, false));
    }
}

// Run-length packing keeps the picture exactly, in every pixel size, for runs within a row, across
// rows, of exactly one packet and of more, and for pixels that never repeat.
TEST(ImageReaders, UncompressedTgaPacksIntoRunsOfTheSamePicture)
{
    // 300 x 3, 32-bit, bottom-up: a clear row, a row of lone pixels with a 129-pixel run in it, and
    // a row that runs on from the clear one into the next picture row.
    Bytes page { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    put16(page, 300);
    put16(page, 3);
    page.push_back(32);
    page.push_back(8);
    for (uint32_t i = 0; i < 900; ++i) {
        const uint32_t c = i < 300 ? 0
            : i < 400              ? 0xFF000000u | i
            : i < 529              ? 0xFF123456u
            : i < 700              ? 0xFF000000u | i
                                   : 0;
        for (int k = 0; k < 4; ++k)
            page.push_back(uint8_t(c >> (8 * k)));
    }
    std::vector<std::pair<std::string, Bytes>> files { { "page", page } };
    for (const Named& f : sample_files())
        if (const std::string name = f.name; name.rfind("tga", 0) == 0 && name.find("rle") == std::string::npos)
            files.emplace_back(f.name, f.file);
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const std::span<const uint8_t> packed_file = image::tga_runs_of(file);
        const Bytes runs(packed_file.begin(), packed_file.end());
        ASSERT_FALSE(runs.empty());
        image::Decoded raw, packed;
        ASSERT_TRUE(image::decode(file, raw, false));
        ASSERT_TRUE(image::decode(runs, packed, false));
        EXPECT_EQ(packed.pixels, raw.pixels);
        EXPECT_EQ(packed.alpha, raw.alpha);
    }
    EXPECT_LT(image::tga_runs_of(page).size(), page.size() / 2);
    EXPECT_TRUE(image::tga_runs_of(tga(2, 32, false, true)).empty()); // already runs
    EXPECT_TRUE(image::tga_runs_of(Bytes(page.begin(), page.end() - 1)).empty()); // cut short
}

class ImageLoading : public DeviceFixture { };

TEST_F(ImageLoading, UnscaledLoadClearsTheRestAndAppliesTheColourKey)
{
    Ref<Texture> tex;
    ASSERT_EQ(dev().create_texture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex.put()), res::ok);
    Surface* level = tex->level(0);
    std::fill(level->pixels(), level->pixels() + 16, 0xDEADBEEFu);
    ImageInfo info;
    const Bytes file = bmp_indexed(8, false);
    ASSERT_EQ(load_surface_from_memory(level, nullptr, file, nullptr, image_filter_none, 0xFFFF00FFu, &info), res::ok);
    EXPECT_EQ(info.width, 3u);
    const uint32_t* p = level->pixels();
    EXPECT_EQ(p[0], kPicture[0]);
    EXPECT_EQ(p[4 + 0], kPicture[3]);
    EXPECT_EQ(p[4 + 1], 0u); // the magenta key
    EXPECT_EQ(p[3], 0u); // outside the picture
    EXPECT_EQ(p[15], 0u);

    // Same-size rectangles copy a part of the picture into a part of the surface.
    std::fill(level->pixels(), level->pixels() + 16, 0xDEADBEEFu);
    Rect dst { 1, 1, 3, 2 }, src { 1, 1, 3, 2 };
    ASSERT_EQ(load_surface_from_memory(level, &dst, file, &src, image_filter_triangle, 0, nullptr), res::ok);
    EXPECT_EQ(p[4 + 1], kPicture[4]);
    EXPECT_EQ(p[4 + 2], kPicture[5]);
    EXPECT_EQ(p[0], 0xDEADBEEFu);
    EXPECT_EQ(p[4 + 3], 0xDEADBEEFu);

    // An X8 surface keeps alpha FF, except where the key cleared a texel.
    Ref<Surface> plain;
    ASSERT_EQ(dev().create_offscreen_plain_surface(3, 2, Format::X8R8G8B8, Pool::SystemMem, plain.put()), res::ok);
    ASSERT_EQ(
        load_surface_from_memory(plain.get(), nullptr, png(true), nullptr, image_filter_none, 0, nullptr), res::ok);
    EXPECT_EQ(plain->pixels()[0], 0xFFFF0000u);
    Rect outside { 2, 0, 5, 2 };
    EXPECT_EQ(load_surface_from_memory(plain.get(), &outside, file, nullptr, image_filter_none, 0, nullptr),
        res::invalid_call);
    const Bytes broken(file.begin(), file.begin() + 40);
    EXPECT_EQ(load_surface_from_memory(plain.get(), nullptr, broken, nullptr, image_filter_none, 0, nullptr),
        res::invalid_data);
}

namespace {

// The file with the byte at `at` changed and, when `fix_checksum`, the checksum of the chunk
// holding it worked out again (so only a decoder can tell).
Bytes damaged_png(Bytes file, size_t chunk_data_offset, uint8_t value, bool fix_checksum)
{
    auto be32 = [&](size_t at) {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
    };
    for (size_t at = 8; at + 12 <= file.size(); at += be32(at) + 12) {
        if (std::memcmp(&file[at + 4], "IDAT", 4) != 0)
            continue;
        const uint32_t length = be32(at);
        file[at + 8 + chunk_data_offset] = value;
        if (fix_checksum) {
            const uint32_t crc = uint32_t(crc32(0, &file[at + 4], length + 4));
            for (int i = 0; i < 4; ++i)
                file[at + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        }
        break;
    }
    return file;
}

struct Chunk {
    std::string type;
    Bytes data;
};

// A PNG made chunk by chunk under right checksums: the header of the 3 x 2 picture of png(true)
// (8-bit RGBA) with `header_changes` made to its data (offset, value), then `chunks`.
Bytes png_of_chunks(
    const std::vector<Chunk>& chunks, std::initializer_list<std::pair<size_t, uint8_t>> header_changes = {})
{
    const Bytes good = png(true);
    Bytes out(good.begin(), good.begin() + 8); // the signature
    auto chunk = [&](const std::string& type, const Bytes& data) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(data.size() >> (24 - 8 * i)));
        const size_t start = out.size();
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), data.begin(), data.end());
        const uint32_t crc = uint32_t(crc32(0, &out[start], uInt(out.size() - start)));
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(crc >> (24 - 8 * i)));
    };
    Bytes header(good.begin() + 16, good.begin() + 29);
    for (const auto& [offset, value] : header_changes)
        header[offset] = value;
    chunk("IHDR", header);
    for (const Chunk& c : chunks)
        chunk(c.type, c.data);
    return out;
}

// Rows before compression (a filter byte, then the row's bytes) as one zlib stream.
Bytes packed_rows(const Bytes& rows)
{
    uLongf packed_size = compressBound(uLong(rows.size()));
    Bytes packed(packed_size);
    EXPECT_EQ(compress(packed.data(), &packed_size, rows.data(), uLong(rows.size())), Z_OK);
    packed.resize(packed_size);
    return packed;
}

// The 3 x 2 picture of png(true) with its pixel stream made from these rows before compression
// (a filter byte, then 12 bytes a row), under right checksums.
Bytes png_with_rows(const Bytes& rows) { return png_of_chunks({ { "IDAT", packed_rows(rows) }, { "IEND", {} } }); }

// The pixel stream of 3 x 2 clear rows cut in two image chunks, with `between` between them.
Bytes png_with_split_pixels(const std::vector<Chunk>& between)
{
    const Bytes packed = packed_rows(Bytes(26, 0));
    const auto half = packed.begin() + std::ptrdiff_t(packed.size() / 2);
    std::vector<Chunk> chunks { { "IDAT", Bytes(packed.begin(), half) } };
    chunks.insert(chunks.end(), between.begin(), between.end());
    chunks.push_back({ "IDAT", Bytes(half, packed.end()) });
    chunks.push_back({ "IEND", {} });
    return png_of_chunks(chunks);
}

// A 300 x 40 picture with alpha whose rows, every filter in turn under changing bytes, inflate to
// many times the check's window and its sum's block; `change` alters the packed stream, and the
// stream is cut in two image chunks `split` bytes before its end (0: one chunk).
Bytes large_png(const std::function<void(Bytes&)>& change, size_t split)
{
    constexpr uint32_t kWidth = 300, kHeight = 40;
    Bytes rows;
    for (uint32_t y = 0; y < kHeight; ++y) {
        rows.push_back(uint8_t(y % 5));
        for (uint32_t x = 0; x < kWidth * 4; ++x)
            rows.push_back(uint8_t((x * 7 + y * 13 + (x * y) % 11) & 0xFF));
    }
    Bytes packed = packed_rows(rows);
    change(packed);
    std::vector<Chunk> chunks;
    if (split == 0) {
        chunks.push_back({ "IDAT", packed });
    } else {
        const auto cut = packed.end() - std::ptrdiff_t(split);
        chunks.push_back({ "IDAT", Bytes(packed.begin(), cut) });
        chunks.push_back({ "IDAT", Bytes(cut, packed.end()) });
    }
    chunks.push_back({ "IEND", {} });
    return png_of_chunks(chunks,
        { { 0, 0 }, { 1, 0 }, { 2, uint8_t(kWidth >> 8) }, { 3, uint8_t(kWidth) }, { 4, 0 }, { 5, 0 }, { 6, 0 },
            { 7, uint8_t(kHeight) }, { 8, 8 }, { 9, 6 } });
}

} // namespace

// Pictures that can be checked whole without decoding wait for their first reader and then hold
// exactly what loading them at once gives; any other file is loaded at once.
TEST_F(ImageLoading, PicturesCheckedWholeDecodeOnFirstUseExactlyAsAtOnce)
{
    const std::set<std::string> waiting { "png", "png_alpha", "tga_mapped", "tga16", "tga24", "tga32", "tga_grey" };
    for (const Named& f : sample_files()) {
        SCOPED_TRACE(f.name);
        Ref<Texture> later, now;
        ASSERT_EQ(dev().create_image_texture(4, 4, 3, 2, 0, Format::A8R8G8B8, Pool::Managed, later.put()), res::ok);
        ASSERT_EQ(dev().create_image_texture(4, 4, 3, 2, 0, Format::A8R8G8B8, Pool::Managed, now.put()), res::ok);
        int failures = 0;
        ASSERT_EQ(load_surface_on_first_use(later->level(0), f.file, nullptr, kPicture[4], [&](Result) { ++failures; }),
            res::ok);
        EXPECT_EQ(later->level(0)->load_pending(), waiting.count(f.name) == 1);
        ASSERT_EQ(
            load_surface_from_memory(now->level(0), nullptr, f.file, nullptr, image_filter_none, kPicture[4], nullptr),
            res::ok);
        // A lock is a first use like a draw.
        LockedRect locked;
        ASSERT_EQ(later->lock_rect(0, &locked, nullptr, lock_read_only), res::ok);
        EXPECT_FALSE(later->level(0)->load_pending());
        const std::vector<uint32_t> got(
            static_cast<const uint32_t*>(locked.bits), static_cast<const uint32_t*>(locked.bits) + 16);
        ASSERT_EQ(later->unlock_rect(0), res::ok);
        EXPECT_EQ(got, std::vector<uint32_t>(now->level(0)->pixels(), now->level(0)->pixels() + 16));
        EXPECT_EQ(failures, 0);
    }
}

namespace {

// The most this process has ever held resident, from its status.
uint64_t peak_resident_kib()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    uint64_t kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::strtoull(line + 6, nullptr, 10);
    std::fclose(status);
    return kib;
}

// The 3 x 2 picture with a text chunk ahead of (or after) its pixels whose length says
// 1,417,190,499 bytes where three follow.
Bytes png_with_a_lying_text_chunk(bool before_the_pixels)
{
    const Bytes pixels = packed_rows(Bytes(26, 0));
    std::vector<Chunk> chunks { { "IDAT", pixels }, { "IEND", {} } };
    chunks.insert(before_the_pixels ? chunks.begin() : chunks.end() - 1, { "tEXt", Bytes { 'a', 0, 'b' } });
    Bytes file = png_of_chunks(chunks);
    const size_t text = size_t(std::search(file.begin(), file.end(), "tEXt", "tEXt" + 4) - file.begin()) - 4;
    const uint8_t claimed[4] = { 0x54, 0x78, 0x9C, 0x63 };
    std::copy(claimed, claimed + 4, file.begin() + std::ptrdiff_t(text));
    return file;
}

} // namespace

// A chunk ahead of the pixels whose length runs past the end of the file is refused before the
// reader allocates that length; where it follows the pixels the reader never goes, and the
// picture reads as before.
TEST_F(ImageLoading, AChunkClaimingMoreThanTheFileHoldsIsRefusedWithoutMakingRoomForIt)
{
    const uint64_t peak_before = peak_resident_kib();
    const Bytes lying = png_with_a_lying_text_chunk(true);
    ImageInfo info;
    EXPECT_EQ(get_image_info_from_memory(lying, &info), res::invalid_data);
    Ref<Texture> tex;
    ASSERT_EQ(dev().create_image_texture(4, 4, 3, 2, 0, Format::A8R8G8B8, Pool::Managed, tex.put()), res::ok);
    EXPECT_EQ(load_surface_on_first_use(tex->level(0), lying, nullptr, 0, nullptr), res::invalid_data);
    EXPECT_EQ(load_surface_from_memory(tex->level(0), nullptr, lying, nullptr, image_filter_none, 0, nullptr),
        res::invalid_data);
    image::Decoded decoded;
    EXPECT_FALSE(image::decode_png(lying, decoded, false));
    // Before, each refusal first made and cleared room for the 1.4 GB the chunk claimed.
    EXPECT_LT(peak_resident_kib() - peak_before, 64u * 1024);

    const Bytes trailing = png_with_a_lying_text_chunk(false);
    EXPECT_EQ(get_image_info_from_memory(trailing, &info), res::ok);
    EXPECT_EQ(
        load_surface_from_memory(tex->level(0), nullptr, trailing, nullptr, image_filter_none, 0, nullptr), res::ok);
}

// A picture cut short or damaged on the way is refused when it is loaded, and so is one whose
// checksums are right but whose pixels cannot be decoded: what waits for its first use is sure to
// decode then. A file that cannot be checked whole is loaded at once.
TEST_F(ImageLoading, PicturesThatCannotBeDecodedAreRefusedWhenLoaded)
{
    const Bytes good = png(true);
    const Bytes raw_tga = tga(2, 32, false, false);
    struct Case {
        const char* name;
        Bytes file;
        Result now;
        bool waits; // and is reported when first used
    };
    const Case cases[] = {
        { "png cut short", Bytes(good.begin(), good.end() - 20), res::invalid_data, false },
        { "png pixels damaged", damaged_png(good, 0, 0x00, false), res::invalid_data, false },
        { "png pixels damaged under a right checksum", damaged_png(good, 0, 0x00, true), res::invalid_data, false },
        { "png rows made again", png_with_rows(Bytes(26, 0)), res::ok, true },
        { "png row with an unknown filter", png_with_rows([] {
             Bytes rows(26, 0);
             rows[13] = 5;
             return rows;
         }()),
            res::invalid_data, false },
        { "png a row short", png_with_rows(Bytes(13, 0)), res::invalid_data, false },
        { "png pixels in two image chunks", png_with_split_pixels({}), res::ok, true },
        { "png pixels split by another chunk", png_with_split_pixels({ { "tEXt", Bytes { 'a', 0, 'b' } } }),
            res::invalid_data, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture> tex;
        ASSERT_EQ(dev().create_image_texture(4, 4, 3, 2, 0, Format::A8R8G8B8, Pool::Managed, tex.put()), res::ok);
        std::vector<Result> reports;
        EXPECT_EQ(load_surface_on_first_use(tex->level(0), c.file, nullptr, 0, [&](Result r) { reports.push_back(r); }),
            c.now);
        EXPECT_EQ(tex->level(0)->load_pending(), c.waits);
        EXPECT_TRUE(reports.empty());
        const uint32_t* texels = tex->level(0)->stored_texels();
        tex->level(0)->stored_texels();
        EXPECT_TRUE(reports.empty());
        if (c.waits) {
            EXPECT_EQ(std::count(texels, texels + 6, 0u), 6); // every row filtered as nothing, all clear
        }
    }
}

// The whole-file check vouches for a PNG only where the reader takes it: by the reader's rules for
// the header and the chunks, which no checksum shows, as well as by the pixels.
TEST(ImageReaders, PngCheckedWholeOnlyWhereTheReaderTakesIt)
{
    const Bytes rows = packed_rows(Bytes(26, 0));
    const struct {
        const char* name;
        Bytes file;
        bool reads;
    } cases[] = {
        { "pixels in two image chunks", png_with_split_pixels({}), true },
        { "pixels split by another chunk", png_with_split_pixels({ { "tEXt", Bytes { 'a', 0, 'b' } } }), false },
        { "unknown ancillary chunk first", png_of_chunks({ { "zzzz", Bytes(4, 0) }, { "IDAT", rows }, { "IEND", {} } }),
            true },
        { "unknown critical chunk first", png_of_chunks({ { "ZZZZ", Bytes(4, 0) }, { "IDAT", rows }, { "IEND", {} } }),
            false },
        { "chunk name not of letters", png_of_chunks({ { "zz1z", Bytes(4, 0) }, { "IDAT", rows }, { "IEND", {} } }),
            false },
        { "4-bit colour with alpha",
            png_of_chunks({ { "IDAT", packed_rows(Bytes(14, 0)) }, { "IEND", {} } }, { { 8, 4 } }), false },
        { "3-bit grey", png_of_chunks({ { "IDAT", packed_rows(Bytes(6, 0)) }, { "IEND", {} } }, { { 8, 3 }, { 9, 0 } }),
            false },
        { "unknown compression method", png_of_chunks({ { "IDAT", rows }, { "IEND", {} } }, { { 10, 1 } }), false },
        { "unknown filter method", png_of_chunks({ { "IDAT", rows }, { "IEND", {} } }, { { 11, 1 } }), false },
        // The stream's closing sum of its pixels, which the reader checks, whichever chunk holds it.
        { "large pixels", large_png([](Bytes&) {}, 0), true },
        { "large pixels with their sum in two image chunks", large_png([](Bytes&) {}, 2), true },
        { "large pixels with their sum wrong", large_png([](Bytes& packed) { packed.back() ^= 0x01; }, 0), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image::Decoded d;
        EXPECT_EQ(image::decode_png(c.file, d, false), c.reads);
        EXPECT_EQ(image::png_whole(c.file), c.reads);
    }
}
