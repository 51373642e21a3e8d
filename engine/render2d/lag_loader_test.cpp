/*
 * Exercises CLagLoader against archives built by the lag-writer tool in a scratch folder, then
 * exercises the texture and sheet loaders that draw from those archives on a test device. The
 * loader tests write an archive with Write or WriteFile, call Load, and read the result back
 * through Texels, GetData, ReadEntry and the surface copies. Every damaged archive must give
 * kLagCantLoad, no data and a ReadEntry size of 0. The picture tests create objects by archive and
 * entry name, check their log lines, draw one frame and compare screen pixels with the source
 * Pattern image.
 */
#include "engine/render2d/lag_loader.h"

#include "engine/core/lzss_encoder.h"
#include "engine/render2d/render2d_test_support.h"
#include "tools/lag-writer/lag_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace r2dtest;

// Lays out each 16-bit word low byte first, as the archive stores its words; Le16({ 0x1234 })
// gives 34 12.
std::vector<uint8_t> Le16(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> out;
    for (const uint16_t w : words) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    return out;
}

// Copies the floats' bytes as they lie in memory, four per value, so a case can hold exact float
// texels including NaN and infinity.
std::vector<uint8_t> Floats(std::initializer_list<float> values)
{
    std::vector<uint8_t> out(values.size() * 4);
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}

// The texels of a loaded picture, four bytes each in memory order.
std::vector<uint8_t> Texels(const CLagLoader& lag)
{
    const uint8_t* data = nullptr;
    lag.GetBuffer(&data, nullptr);
    uint32_t w = 0, h = 0;
    lag.GetSize(&w, &h);
    // data stays null unless GetBuffer sets it, and then the result is empty, so an unloaded
    // picture compares unequal instead of being read.
    return data ? std::vector<uint8_t>(data, data + size_t(w) * h * 4) : std::vector<uint8_t>();
}

// Reads a little-endian 32-bit value, used both for DDS header fields and for whole 32-bit texels.
uint32_t Le32At(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

class LagLoaderTest : public ScratchFolderTest {
protected:
    // Every test runs inside the scratch folder "lag" and leaves it in TearDown; archives are
    // written there under relative names.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(EnterScratchFolder("lag")); }
    void TearDown() override { LeaveScratchFolder(); }
    // Builds a whole archive from the entries with lag::Build and writes it, by default as
    // pics.lag.
    void Write(const std::vector<lag::Entry>& entries, const char* file = "pics.lag")
    {
        WriteFile(file, lag::Build(entries));
    }
};

// Each case is a one-row picture in one layout, and the expected bytes are four channels per texel
// in element order. For nibbles, element 0 is the top nibble of a word, so 0xF00F gives 255, 0, 0,
// 255, and each nibble n becomes n x 17. Words become w x 255 / 65535 truncated, so 257 gives 1
// and 256 gives 0. Floats become f x 255 truncated, so 0.999 gives 254; NaN and values below 0
// give 0, and values above 1 give 255.
TEST_F(LagLoaderTest, EveryLayoutBecomesBytesInElementOrder)
{
    struct Case {
        const char* what;
        uint32_t format;
        uint32_t width;
        std::vector<uint8_t> texels;
        std::vector<uint8_t> expected;
    } cases[] = {
        { "nibbles, element 0 on top", 0, 2, Le16({ 0xF00F, 0x0FF0 }), { 255, 0, 0, 255, 0, 255, 255, 0 } },
        { "nibbles scale by 17", 0, 1, Le16({ 0x1234 }), { 17, 34, 51, 68 } },
        { "bytes copied", 1, 1, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
        { "words scale by 255/65535", 2, 1, Le16({ 65535, 257, 256, 0 }), { 255, 1, 0, 0 } },
        { "floats truncate", 3, 1, Floats({ 0.5f, 1.0f, 0.0f, 0.999f }), { 127, 255, 0, 254 } },
        { "floats out of range are clamped", 3, 1,
            Floats({ std::numeric_limits<float>::quiet_NaN(), -3.0f, 7.5f, std::numeric_limits<float>::infinity() }),
            { 0, 0, 255, 255 } },
    };
    // The archive is rewritten for each case and read by a fresh loader.
    for (const Case& c : cases) {
        Write({ { "pic", c.width, 1, c.format, c.texels } });
        CLagLoader lag;
        ASSERT_EQ(lag.Load("pics.lag", "pic"), nullptr) << c.what;
        EXPECT_EQ(Texels(lag), c.expected) << c.what;
    }
}

TEST_F(LagLoaderTest, CompressedEntriesExpandToExactlyTheRawSize)
{
    // The stored data of a compressed entry is an LZSS stream whose length is not the raw size 7 x
    // 5 x 4 = 140. The five stray bytes added after the stream must be ignored. The archive walk
    // must step over the stored length to reach the entry called next.
    const Image image = Pattern(7, 5);
    lag::Entry packed = lag::FromArgb("pic", 7, 5, image.pixels, true);
    ASSERT_EQ(packed.format, 5u);
    // Bytes after the stream are part of the entry but not of the picture.
    std::vector<uint8_t> stream = LzssEncodeStream(packed.texels);
    stream.insert(stream.end(), { 0xFF, 0x12, 0x34, 0x56, 0x78 });
    lag::Entry withTail { "pic", 7, 5, 5, stream, true, 0 };
    Write({ withTail, lag::FromArgb("next", 1, 1, std::vector<uint32_t> { 0xFFFFFFFF }) });

    CLagLoader lag;
    ASSERT_EQ(lag.Load("pics.lag", "pic"), nullptr);
    EXPECT_EQ(Texels(lag), packed.texels);
    // The 128-byte header plus 140 bytes of texels makes 268.
    EXPECT_EQ(lag.GetDataSize(), 128u + 7 * 5 * 4);
    // The next entry is still found after the longer data.
    ASSERT_EQ(lag.Load("pics.lag", "next"), nullptr);
    EXPECT_EQ(Texels(lag), std::vector<uint8_t>(4, 0xFF));

    std::vector<uint8_t> raw;
    uint32_t width = 0, height = 0, format = 0;
    // ReadEntry gives the raw size and not the stored stream length, both when it fills the buffer
    // with expanded texels and when every out pointer is null.
    EXPECT_EQ(lag.ReadEntry("pics.lag", "pic", &width, &height, &raw, &format), 7u * 5 * 4);
    EXPECT_EQ(raw, packed.texels);
    EXPECT_EQ(format, 5u);
    EXPECT_EQ(lag.ReadEntry("pics.lag", "pic", nullptr, nullptr, nullptr, nullptr), 7u * 5 * 4);
}

TEST_F(LagLoaderTest, NamesAreFoundIgnoringCaseWithinTheirSixteenBytes)
{
    const std::vector<uint32_t> one { 0xFF000000 };
    Write({ lag::FromArgb("title", 1, 1, one), lag::FromArgb("ABCDEFGHIJKLMNOP", 1, 1, one) });
    CLagLoader lag;
    EXPECT_EQ(lag.Load("pics.lag", "Title"), nullptr);
    EXPECT_EQ(lag.Load("PICS.LAG", "TITLE"), nullptr);
    EXPECT_EQ(lag.Load("pics.lag", "abcdefghijklmnop"), nullptr);
    EXPECT_STREQ(lag.Load("pics.lag", "abcdefghijklmnopq"), kLagCantLoad);
    EXPECT_STREQ(lag.Load("pics.lag", "abcdefghijklmno"), kLagCantLoad);
    EXPECT_STREQ(lag.Load("pics.lag", "titl"), kLagCantLoad);
    EXPECT_STREQ(lag.Load("pics.lag", ""), kLagCantLoad);
}

TEST_F(LagLoaderTest, DdsHeaderDescribesThePicture)
{
    Write({ lag::FromArgb("wide", 300, 2, std::vector<uint32_t>(600, 0x80402010)) });
    CLagLoader lag;
    ASSERT_EQ(lag.Load("pics.lag", "wide"), nullptr);
    const uint8_t* dds = lag.GetData();
    ASSERT_NE(dds, nullptr);
    EXPECT_EQ(std::memcmp(dds, "DDS ", 4), 0);
    // Offsets count from the magic: 12 and 16 hold height and width, 76 the pixel-format size, 88
    // the bit count, and 92 to 104 the red, green, blue and alpha masks of 32-bit ARGB texels.
    // Offset 20 is left 0, while the loader reports a pitch of 300 x 4 = 1200.
    const std::pair<size_t, uint32_t> fields[] = { { 4, 124 }, { 8, 0x1007 }, { 12, 2 }, { 16, 300 }, { 76, 32 },
        { 80, 0x41 }, { 88, 32 }, { 92, 0x00FF0000 }, { 96, 0x0000FF00 }, { 100, 0x000000FF }, { 104, 0xFF000000 } };
    for (const auto& [offset, value] : fields)
        EXPECT_EQ(Le32At(dds + offset), value) << offset;
    EXPECT_EQ(Le32At(dds + 20), 0u);
    uint32_t pitch = 0;
    lag.GetBuffer(nullptr, &pitch);
    EXPECT_EQ(pitch, 1200u);

    // The writer keeps the low 16 bits, as every reader of such files expects.
    std::vector<uint8_t> header(kLagDdsHeaderSize);
    // 70000 does not fit in 16 bits, so the width field gets 70000 - 65536 = 4464, while height 3
    // is kept as given.
    LagWriteDdsHeader(header.data(), 70000, 3);
    EXPECT_EQ(Le32At(header.data() + 16), 4464u);
    EXPECT_EQ(Le32At(header.data() + 12), 3u);

    lag.Release();
    EXPECT_EQ(lag.GetData(), nullptr);
    EXPECT_EQ(lag.GetDataSize(), 0u);
}

TEST_F(LagLoaderTest, DamagedArchivesAreRefusedWithoutReadingPastThem)
{
    const std::vector<uint8_t> texels(16, 7);
    // Each damaged archive is this one-entry archive with one change. The archive header takes 8
    // bytes, and then the entry holds a 16-byte name, width at 16, height at 20, format at 24 and
    // data size at 28; the put32 offsets aim at these fields.
    const std::vector<uint8_t> good = lag::Build(std::vector<lag::Entry> { { "pic", 2, 2, 1, texels } });
    auto damaged = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "empty file", {} },
        { "wrong magic", damaged([](auto& b) { b[1] = 'X'; }) },
        { "magic not ended", damaged([](auto& b) { b[3] = 'S'; }) },
        { "cut header", std::vector<uint8_t>(good.begin(), good.begin() + 8 + 20) },
        { "cut texels", std::vector<uint8_t>(good.begin(), good.end() - 1) },
        { "dataSize past the end", damaged([&](auto& b) { put32(b, 8 + 28, 0xFFFFFFF0); }) },
        { "raw size above dataSize", damaged([&](auto& b) { put32(b, 8 + 16, 3); }) },
        { "unknown format", damaged([&](auto& b) { put32(b, 8 + 24, 8); }) },
        { "zero width", damaged([&](auto& b) { put32(b, 8 + 16, 0); }) },
        { "too wide", damaged([&](auto& b) { put32(b, 8 + 16, 16385); }) },
        { "too many pixels", damaged([&](auto& b) {
             // Each side stays within the 16384 width limit, so only their product is too large.
             put32(b, 8 + 16, 16384);
             put32(b, 8 + 20, 16384);
         }) },
        { "sizes that wrap in 32 bits", damaged([&](auto& b) {
             // 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32-bit arithmetic, so a size
             // computed without a wider type would look empty.
             put32(b, 8 + 16, 0x10000);
             put32(b, 8 + 20, 0x10000);
         }) },
        { "LZSS too short for its picture",
            lag::Build(std::vector<lag::Entry> { { "pic", 64, 64, 5, std::vector<uint8_t>(100, 0), true } }) },
        { "LZSS that ends early",
            lag::Build(std::vector<lag::Entry> { { "pic", 8, 8, 5, std::vector<uint8_t> { 0xFF, 1, 2, 3 }, true } }) },
    };
    // The two LZSS cases pass every header check and fail only in expansion: 100 zero bytes do not
    // expand to 64 x 64 x 4 = 16384, and four bytes stop long before 8 x 8 x 4 = 256.
    for (const Case& c : cases) {
        WriteFile("bad.lag", c.bytes);
        CLagLoader lag;
        EXPECT_STREQ(lag.Load("bad.lag", "pic"), kLagCantLoad) << c.what;
        EXPECT_EQ(lag.GetData(), nullptr) << c.what;
        EXPECT_EQ(lag.ReadEntry("bad.lag", "pic", nullptr, nullptr, nullptr, nullptr), 0u) << c.what;
    }
    CLagLoader lag;
    // A file that does not exist and a null archive name give the same reason.
    EXPECT_STREQ(lag.Load("missing.lag", "pic"), kLagCantLoad);
    EXPECT_STREQ(lag.Load(nullptr, "pic"), kLagCantLoad);
}

TEST_F(LagLoaderTest, ArchiveNamesResolveLikeAnyFile)
{
    Write({ lag::FromArgb("pic", 1, 1, std::vector<uint32_t> { 0x11223344 }) }, "sub/pics.lag");
    CLagLoader lag;
    // Backslashes and capitals in the archive name still find sub/pics.lag.
    ASSERT_EQ(lag.Load("SUB\\PICS.LAG", "pic"), nullptr);
    // The ARGB word 0x11223344 lies in memory as 44 33 22 11, blue first.
    EXPECT_EQ(Texels(lag), (std::vector<uint8_t> { 0x44, 0x33, 0x22, 0x11 }));
}

TEST(LagDither, TablesAndRange)
{
    // The ordered matrices' corners and the largest value staying inside 8 bits.
    EXPECT_EQ(LagDither4(0, 0, 0), 0u);
    // The offset depends on x and y modulo 4, and (5, 6) gives the same result as (1, 2). The loop
    // below checks that 255, after scaling, plus each of the sixteen offsets stays within 8 bits.
    EXPECT_EQ(LagDither4(0, 1, 0), 8u);
    EXPECT_EQ(LagDither4(0, 0, 1), 12u);
    EXPECT_EQ(LagDither4(0, 5, 6), LagDither4(0, 1, 2));
    EXPECT_EQ(LagDither4(0, 3, 3), 4u);
    EXPECT_EQ(LagDither4(100, 0, 0), 94u); // 100 x 242 >> 8
    EXPECT_EQ(LagDither5(0, 2, 1), 7u);
    EXPECT_EQ(LagDither5(0, 3, 2), 4u);
    EXPECT_EQ(LagDither5(100, 0, 0), 97u); // 100 x 249 >> 8
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_LE(LagDither4(255, x, y), 255u);
            EXPECT_LE(LagDither5(255, x, y), 255u);
        }
}

TEST_F(LagLoaderTest, CopiesIntoSurfaceMemory)
{
    // Blue 255, green 0, red 128, alpha 255 in every texel of a 3 x 2 picture.
    Write({ lag::FromArgb("pic", 3, 2, std::vector<uint32_t>(6, 0xFF8000FF)) });
    CLagLoader lag;
    ASSERT_EQ(lag.Load("pics.lag", "pic"), nullptr);

    // 32-bit: the texels, row by row into a wider pitch.
    std::vector<uint8_t> wide(2 * 20, 0xEE);
    // Format 21 is the 32-bit layout. Rows land one pitch apart, so texel 2 of row 1 starts at 20
    // + 8, and each 3-texel row fills only 12 of its 20 bytes.
    ASSERT_TRUE(lag.CopyToSurface(wide.data(), 20, 21));
    EXPECT_EQ(Le32At(&wide[0]), 0xFF8000FFu);
    EXPECT_EQ(Le32At(&wide[20 + 8]), 0xFF8000FFu);
    EXPECT_EQ(wide[12], 0xEE); // beyond the row

    // Reads a little-endian 16-bit surface texel.
    auto word = [](const std::vector<uint8_t>& m, size_t at) { return uint16_t(m[at] | m[at + 1] << 8); };
    std::vector<uint8_t> mem(2 * 8, 0);
    // R5G6B5 at (0, 0): blue (255*249>>8)+0 = 248 -> 31, green 0, red 124 -> 15.
    ASSERT_TRUE(lag.CopyToSurface(mem.data(), 8, 23));
    EXPECT_EQ(word(mem, 0), uint16_t(15 << 11 | 0 << 5 | 31));
    // At (1, 0) the dither adds 4 to each channel: red 124 + 4 -> 16, green 0 + 4 -> 1 of 6 bits.
    EXPECT_EQ(word(mem, 2), uint16_t(16 << 11 | 1 << 5 | 31));
    // A4R4G4B4 at (0, 1): +12 to each of alpha 255 -> 253, red 121 + 12 = 133, blue 253.
    ASSERT_TRUE(lag.CopyToSurface(mem.data(), 8, 26));
    EXPECT_EQ(word(mem, 8), uint16_t(15 << 12 | 8 << 8 | 0 << 4 | 15));
    // A1R5G5B5 keeps the alpha bit.
    ASSERT_TRUE(lag.CopyToSurface(mem.data(), 8, 25));
    EXPECT_EQ(word(mem, 0) >> 15, 1);

    // A rectangle: the second column only, written at the start of the memory.
    std::vector<uint8_t> column(2 * 4, 0);
    // RECT holds left, top, right and bottom, with right and bottom exclusive, so { 1, 0, 2, 2 }
    // is column 1 of both rows. With pitch 4, its second row lands at byte 4.
    ASSERT_TRUE(lag.CopyRectToSurface(RECT { 1, 0, 2, 2 }, column.data(), 4, 21));
    EXPECT_EQ(Le32At(&column[4]), 0xFF8000FFu);
    // Columns 3 and 4 lie wholly past the 3-pixel width, so clipping leaves nothing and the call
    // fails.
    EXPECT_FALSE(lag.CopyRectToSurface(RECT { 3, 0, 5, 2 }, column.data(), 4, 21));

    // Format 20 is neither a 32-bit nor a 16-bit layout handled here, so it is refused; after
    // Release there is no picture to copy.
    EXPECT_FALSE(lag.CopyToSurface(mem.data(), 8, 20)); // R8G8B8
    lag.Release();
    EXPECT_FALSE(lag.CopyToSurface(mem.data(), 8, 21));
}

// ---- Pictures drawn from archives ---------------------------------------------------------------

class LagPictureTest : public DeviceTest { };

TEST_F(LagPictureTest, TextureDrawnOneToOneShowsItsTexels)
{
    const Image image = Pattern(40, 30, 3);
    WriteFile("pics.lag",
        lag::Build(std::vector<lag::Entry> {
            lag::FromArgb("other", 1, 1, image.pixels), lag::FromArgb("pic", 40, 30, image.pixels, true) }));
    CTexture* texture = TextureCreateFromLAG("pics.lag", "pic", 12);
    ASSERT_NE(texture, nullptr);
    // The texture is named archive[entry], and the log shows the create call with both names and
    // then its success.
    EXPECT_STREQ(texture->GetName(), "pics.lag[pic]");
    EXPECT_EQ(TextureGetWidth(texture), 40u);
    const std::string log = log_.Take();
    EXPECT_NE(log.find("[blue]CTexture::CreateFromLAG[/]: [ pics.lag / pic ] : "), std::string::npos) << log;
    EXPECT_NE(log.find("[green]Success![/]"), std::string::npos) << log;

    BeginFrame();
    const Rect2D dst { 10, 20, 40, 30 };
    const Rect2D src { 0, 0, 40, 30 };
    TextureDraw(texture, &dst, &src, 0xFFFFFFFF);
    EndFrame();
    // Drawn 1:1 at (10, 20) with colour 0xFFFFFFFF, each screen pixel must equal the texel it
    // covers.
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 40; ++x)
            ASSERT_EQ(Pixel(int32_t(10 + x), int32_t(20 + y)), image.at(x, y)) << x << "," << y;

    // Shared by archive and entry; another entry is another texture.
    CTexture* again = TextureCreateFromLAG("PICS.LAG", "pic", 12);
    EXPECT_EQ(again, texture);
    CTexture* other = TextureCreateFromLAG("pics.lag", "other", 12);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, texture);
    // The test releases once per successful create, which means twice for the shared texture.
    TextureRelease(other);
    TextureRelease(again);
    TextureRelease(texture);
}

TEST_F(LagPictureTest, BadArchivesGiveTheReadFailureAndNoObject)
{
    // The magic is there but the file ends inside the entry header, so the failure comes after the
    // file was found.
    WriteFile("bad.lag", { 'L', 'A', 'G', 0, 0, 0, 0, 0, 'p', 'i', 'c' });
    EXPECT_EQ(TextureCreateFromLAG("bad.lag", "pic", 12), nullptr);
    std::string log = log_.Take();
    EXPECT_NE(log.find("[red]ファイルの読み込みに失敗しました [ Can't Load LAG File ][/]\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[red]Failed![/]"), std::string::npos) << log;

    // The sheet loader logs its own create line but the same failure text with the loader's
    // reason.
    EXPECT_EQ(SheetCreateFromLAG("bad.lag", "pic", 12), nullptr);
    log = log_.Take();
    EXPECT_NE(log.find("[blue]CSheet::CreateFromLAG[/]: [ bad.lag / pic ] : "), std::string::npos) << log;
    EXPECT_NE(log.find("[red]ファイルの読み込みに失敗しました [ Can't Load LAG File ][/]\n"), std::string::npos) << log;

    // An archive that is nowhere logs nothing.
    EXPECT_EQ(TextureCreateFromLAG("missing.lag", "pic", 12), nullptr);
    EXPECT_EQ(SheetCreateFromLAG("missing.lag", "pic", 12), nullptr);
    EXPECT_EQ(log_.Take(), "");
}

TEST_F(LagPictureTest, WideSheetHasNoSeam)
{
    const Image image = Pattern(1500, 800, 5);
    WriteFile(
        "field.lag", lag::Build(std::vector<lag::Entry> { lag::FromArgb("field", 1500, 800, image.pixels, true) }));
    CSheet* sheet = SheetCreateFromLAG("field.lag", "field", 12);
    ASSERT_NE(sheet, nullptr);
    EXPECT_STREQ(sheet->GetName(), "field.lag[field]");
    // 1500 pixels across take two sheet columns.
    EXPECT_EQ(sheet->GetColumns(), 2);
    // The same archive and entry, named in other case, return the same sheet; the TextureRelease
    // right after this balances that second create.
    EXPECT_EQ(SheetCreateFromLAG("Field.lag", "FIELD", 12), sheet);
    TextureRelease(sheet);
    BeginFrame();
    // Drawn at (-900, -300), every screen pixel must show the picture pixel 900 to the right and
    // 300 below, so a gap or overlap between the columns would show as a mismatch wherever they
    // meet on screen.
    SheetDraw(sheet, -900.0f, -300.0f, 0xFFFFFFFF);
    EndFrame();
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x)
            ASSERT_EQ(Pixel(x, y), image.at(x + 900, y + 300)) << x << "," << y;
    TextureRelease(sheet);
}

} // namespace
