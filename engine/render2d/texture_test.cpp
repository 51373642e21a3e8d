/*
 * Tests the texture module end to end on the test device. It covers loading from files and pack
 * archives, sharing by name with reference counts, failure logging, the total picture budget and
 * size clamping. It also checks exact 1:1, mirrored and rotated draws, survival across device
 * loss, fill values, locking, stretch copies and saving a render target as PNG. Each test releases
 * every texture it makes, and several check that the manager's count or the picture byte total
 * returns to where it began.
 */
#include "engine/render2d/render2d_test_support.h"
#include "engine/render2d/zoro3d_formats.h"
#include "platform/gfx/image.h"
#include "tools/pack/pack_writer.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace r2dtest;
namespace gfx = plat::gfx;

class TextureTest : public DeviceTest { };

// Magenta with full alpha, the colour key the game passes; texels of this colour must draw as
// background.
constexpr uint32_t kKey = 0xFFFF00FF;

// An odd-sized picture with a keyed hole and a keyed edge.
Image KeyedPicture()
{
    // A 4 x 3 block of key at x 4 to 7 and y 2 to 4 makes the hole, and column 12, the last, makes
    // the keyed edge.
    Image image = Pattern(13, 7, 3);
    for (uint32_t y = 2; y < 5; ++y)
        for (uint32_t x = 4; x < 8; ++x)
            image.pixels[size_t(y) * image.width + x] = kKey;
    for (uint32_t y = 0; y < image.height; ++y)
        image.pixels[size_t(y) * image.width + 12] = kKey;
    return image;
}

// What a 1:1 draw of the picture must leave at screen pixel (sx, sy) for picture pixel (x, y).
uint32_t Expected(const Image& image, uint32_t x, uint32_t y)
{
    const uint32_t c = image.at(x, y);
    // A keyed picture pixel leaves the background untouched; any other pixel must come out
    // exactly.
    return c == kKey ? DeviceTest::kBackground : c;
}

TEST_F(TextureTest, SizesTexelsAndSharingByName)
{
    WriteFile("pics/a.png", EncodePng(Pattern(100, 60)));
    CTexture* a = TextureCreateFromFile("pics\\a.png", 10, kKey);
    ASSERT_NE(a, nullptr);
    const std::string first = log_.Take();
    // A 100 x 60 image has each side rounded up to a power of two, giving the 128 x 64 texture
    // named in the log line, while TextureGetWidth and TextureGetHeight still report 100 x 60.
    EXPECT_NE(first.find("[blue]CTexture::CreateFromFile[/] : [ pics\\a.png ] : SIZE [ 128 x 64 ] FORMAT [ A8R8G8B8 ] "
                         "MIPMAP [ 1 ] : [green]Success![/]"),
        std::string::npos)
        << first;
    EXPECT_EQ(a->GetWidth(), 128u);
    EXPECT_EQ(a->GetHeight(), 64u);
    EXPECT_EQ(TextureGetWidth(a), 100u);
    EXPECT_EQ(TextureGetHeight(a), 60u);
    EXPECT_FLOAT_EQ(TexturePixelToTexelU(a, 100.0f), 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(TexturePixelToTexelV(a, 30.0f), 30.0f / 64.0f);
    EXPECT_EQ(TextureGetWidth(nullptr), 0u);
    EXPECT_EQ(TexturePixelToTexelU(nullptr, 5.0f), 0.0f);

    // The second request, spelled differently, is the same texture and writes nothing.
    CTexture* again = TextureCreateFromFile("PICS\\A.PNG", 10, kKey);
    EXPECT_EQ(again, a);
    // The two holders are the first request and the shared return, while the manager still counts
    // a single texture.
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_EQ(log_.Take(), "");
    EXPECT_EQ(TextureGetManager()->GetCount(), 1u);

    TextureRelease(again);
    // Releasing one of the two references leaves the texture registered; the second release
    // removes it.
    EXPECT_EQ(TextureGetManager()->GetCount(), 1u);
    TextureRelease(a);
    EXPECT_EQ(TextureGetManager()->GetCount(), 0u);
}

TEST_F(TextureTest, MissingAndBrokenFiles)
{
    EXPECT_EQ(TextureCreateFromFile("nowhere.png", 10, kKey), nullptr);
    // A missing file logs nothing. A file that exists but is not an image logs two red lines and
    // leaves nothing in the manager.
    EXPECT_EQ(log_.Take(), "");

    WriteFile("broken.png", { 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e' });
    EXPECT_EQ(TextureCreateFromFile("broken.png", 10, kKey), nullptr);
    const std::string log = log_.Take();
    EXPECT_NE(log.find("[red]ファイルの読み込みに失敗しました [ "), std::string::npos) << log;
    EXPECT_NE(log.find("[red]画像データの展開に失敗[/] : [red]Failed![/]"), std::string::npos) << log;
    EXPECT_EQ(TextureGetManager()->GetCount(), 0u);
}

// A picture whose checksums are right but whose pixels cannot be decoded is refused when it is
// created, with its name on the red line, so that a caller can still turn to another file.
TEST_F(TextureTest, PixelsDamagedUnderRightChecksumsAreRefusedAtCreation)
{
    WriteFile("damaged.png", SpoilPngPixels(EncodePng(Pattern(8, 8))));
    EXPECT_EQ(TextureCreateFromFile("damaged.png", 10, 0), nullptr);
    const std::string log = log_.Take();
    EXPECT_NE(log.find("[ damaged.png ] : [red]画像の読み込みに失敗しました [ "), std::string::npos) << log;
    EXPECT_EQ(TextureGetManager()->GetCount(), 0u);
}

// Many names for one large picture: each loads until the pictures together would pass the
// budget, and the one that would is refused naming its file; letting one go makes room again.
TEST_F(TextureTest, PicturesTogetherStayWithinTheirBudget)
{
    constexpr uint32_t kSide = 4096;
    constexpr uint64_t kEach = uint64_t(kSide) * kSide * 4;
    const std::vector<uint8_t> file = EncodePng(Image { kSide, kSide, Pixels(size_t(kSide) * kSide, 0xFF336699) });
    const uint64_t before = TexturePictureBytes();
    // Each 4096 x 4096 picture takes 67,108,864 bytes, and fit is how many still fit under
    // kTexturePictureBudget beside what is already held. The loop asks for one more than that.
    const uint64_t fit = (kTexturePictureBudget - before) / kEach;
    std::vector<CTexture*> held;
    for (uint64_t i = 0; i <= fit; ++i) {
        const std::string name = "big" + std::to_string(i) + ".png";
        WriteFile(name, file);
        held.push_back(TextureCreateFromFile(name.c_str(), 10, 0));
    }
    for (uint64_t i = 0; i < fit; ++i)
        ASSERT_NE(held[i], nullptr) << i;
    EXPECT_EQ(held.back(), nullptr);
    // The refused request adds nothing to the byte total.
    EXPECT_EQ(TexturePictureBytes(), before + fit * kEach);
    const std::string log = log_.Take();
    EXPECT_NE(log.find("[red]画像の合計が大きすぎます [ big" + std::to_string(fit) + ".png ] [ 4096 x 4096 ]"),
        std::string::npos)
        << log;
    TextureRelease(held.front());
    // Once one picture is released, the same name that was refused now fits.
    held.front() = TextureCreateFromFile(("big" + std::to_string(fit) + ".png").c_str(), 10, 0);
    EXPECT_NE(held.front(), nullptr);
    for (CTexture* texture : held)
        TextureRelease(texture);
    EXPECT_EQ(TexturePictureBytes(), before);
}

TEST_F(TextureTest, ImageLargerThanTheDeviceIsHalvedToFit)
{
    WriteFile("wide.png", EncodePng(Pattern(4100, 2)));
    CTexture* wide = TextureCreateFromFile("wide.png", 10, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetWidth(), 4096u); // 8192 halved to the device's 4096
    EXPECT_EQ(TextureGetWidth(wide), 4100u);
    TextureRelease(wide);
}

TEST_F(TextureTest, DrawOneToOneReproducesAKeyedPicture)
{
    const Image image = KeyedPicture();
    WriteFile("keyed.png", EncodePng(image));
    CTexture* texture = TextureCreateFromFile("keyed.png", 10, kKey);
    ASSERT_NE(texture, nullptr);

    BeginFrame();
    const Rect2D source { 0, 0, 13, 7 };
    const Rect2D destination { 21, 9, 13, 7 };
    TextureDraw(texture, &destination, &source, 0xFFFFFFFF);
    EndFrame();

    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            // The destination starts at (21, 9) and is 13 x 7, so the picture covers x 21 to 33
            // and y 9 to 15; every other pixel must be background.
            const bool inside = x >= 21 && x < 34 && y >= 9 && y < 16;
            const uint32_t want = inside ? Expected(image, x - 21, y - 9) : kBackground;
            ASSERT_EQ(Pixel(x, y), want) << x << "," << y;
        }
    TextureRelease(texture);
}

TEST_F(TextureTest, MirroredAndRotatedDrawsPermutePixelsExactly)
{
    const Image image = Pattern(10, 6, 7);
    WriteFile("p.png", EncodePng(image));
    CTexture* texture = TextureCreateFromFile("p.png", 10, 0);
    ASSERT_NE(texture, nullptr);
    const Rect2D source { 0, 0, 10, 6 };
    const int32_t x0 = 40, y0 = 30;

    struct Case {
        const char* name;
        Rect2D destination;
        uint32_t angle;
        // Screen position of picture pixel (i, j).
        int32_t (*sx)(int32_t i, int32_t j);
        int32_t (*sy)(int32_t i, int32_t j);
    };
    // The mirrored case starts its destination at x 50 with width -10, so column i lands at 49 -
    // i, and the half turn sends (i, j) to (49 - i, 35 - j). For the quarter turn, pixel (i, j)
    // has centre offset (i - 4.5, j - 2.5) from (45, 33). That offset turns to (2.5 - j, i - 4.5),
    // so the pixel lands at (47 - j, 28 + i).
    const Case cases[] = {
        { "mirrored", { x0 + 10.0f, y0, -10, 6 }, 0, [](int32_t i, int32_t) { return 40 + 9 - i; },
            [](int32_t, int32_t j) { return 30 + j; } },
        // A quarter turn about the centre (45, 33): (dx, dy) -> (-dy, dx).
        { "quarter", { x0, y0, 10, 6 }, 16384, [](int32_t, int32_t j) { return 40 + 8 - 1 - j; },
            [](int32_t i, int32_t) { return 30 - 2 + i; } },
        { "half", { x0, y0, 10, 6 }, 32768, [](int32_t i, int32_t) { return 40 + 9 - i; },
            [](int32_t, int32_t j) { return 30 + 5 - j; } },
    };
    for (const Case& c : cases) {
        BeginFrame();
        TextureDrawRotate(texture, &c.destination, &source, 0xFFFFFFFF, c.angle, 0, 0);
        EndFrame();
        // Every screen pixel not reached by a moved picture pixel must stay background, so any
        // stray or missing texel fails.
        Pixels want(size_t(kScreenWidth) * kScreenHeight, kBackground);
        for (int32_t j = 0; j < 6; ++j)
            for (int32_t i = 0; i < 10; ++i)
                want[size_t(c.sy(i, j)) * kScreenWidth + c.sx(i, j)] = image.at(i, j);
        const Pixels got = BackBuffer();
        for (size_t p = 0; p < got.size(); ++p)
            ASSERT_EQ(got[p], want[p]) << c.name << " at " << p % kScreenWidth << "," << p / kScreenWidth;
    }
    TextureRelease(texture);
}

TEST_F(TextureTest, PicturesLoadFromAPackArchive)
{
    const Image image = Pattern(5, 3, 9);
    std::string error;
    const std::vector<PackSource> sources { { "resource\\BMP\\packed.png", EncodePng(image), false },
        { "resource\\BMP\\packed_lzss.png", EncodePng(image), true } };
    ASSERT_TRUE(PackWriteFile("Data.bin", sources, &error)) << error;
    // Makes Data.bin the pack the file system reads, so the names below are found inside it.
    FileSetPackFile(0, "", "Data.bin");

    // The second entry was written with its flag set and is asked for with forward slashes and
    // lower case, so the test expects lookup in the pack to accept that spelling.
    for (const char* name : { "resource\\BMP\\packed.png", "resource/bmp/packed_lzss.png" }) {
        CTexture* texture = TextureCreateFromFile(name, 10, kKey);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(TextureGetWidth(texture), 5u);
        BeginFrame();
        const Rect2D source { 0, 0, 5, 3 };
        const Rect2D destination { 2, 1, 5, 3 };
        TextureDraw(texture, &destination, &source, 0xFFFFFFFF);
        EndFrame();
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(Pixel(2 + x, 1 + y), image.at(x, y)) << name;
        TextureRelease(texture);
    }
}

TEST_F(TextureTest, LossAndResetKeepEveryTextureDrawable)
{
    const Image image = Pattern(9, 5, 4);
    WriteFile("a.png", EncodePng(image));
    CTexture* loaded = TextureCreateFromFile("a.png", 10, kKey);
    // One loaded, one empty and one render-target texture, so the loss and reset must bring back
    // all three.
    CTexture* empty = TextureCreate(16, 16, 10);
    CTexture* target = TextureGetManager()->CreateRenderTarget(32, 32, 9);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(target, nullptr);
    log_.Take();

    // After the loss and reset, the device must be usable, ZoroSimple ready and the render target
    // holding a device texture, with no red line logged.
    Device().simulate_device_loss(0);
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(Device().test_cooperative_level(), gfx::res::ok);
    EXPECT_TRUE(ZoroSimple_IsReady());
    EXPECT_NE(target->DeviceTexture(), nullptr);
    EXPECT_EQ(log_.Take().find("[red]"), std::string::npos);

    BeginFrame();
    const Rect2D source { 0, 0, 9, 5 };
    const Rect2D destination { 3, 3, 9, 5 };
    TextureDraw(loaded, &destination, &source, 0xFFFFFFFF);
    EndFrame();
    // The loaded picture must still draw exactly after the reset.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 9; ++x)
            ASSERT_EQ(Pixel(3 + x, 3 + y), image.at(x, y));

    // A second loss and reset works the same.
    Device().simulate_device_loss(0);
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(Device().test_cooperative_level(), gfx::res::ok);
    TextureRelease(target);
    TextureRelease(empty);
    TextureRelease(loaded);
}

TEST_F(TextureTest, FillValuesByFormat)
{
    struct Row {
        uint32_t format, colour, value;
    };
    // For X1R5G5B5, 0x7FFF0000 has alpha 127, which is not above 127, so the alpha bit stays
    // clear. DXT1 has no case and gives 0.
    const Row rows[] = {
        { zfmt::A8R8G8B8, 0x80FF0000, 0x80FF0000 },
        { zfmt::X8R8G8B8, 0x12345678, 0x12345678 },
        { zfmt::A1R5G5B5, 0x80FF0000, 0xFC00FC00 },
        { zfmt::X1R5G5B5, 0x7FFF0000, 0x7C007C00 },
        { zfmt::R5G6B5, 0xFF00FF00, 0x07E007E0 },
        { zfmt::A4R4G4B4, 0xF0102030, 0xF123F123 },
        { zfmt::DXT1, 0xFFFFFFFF, 0 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(TextureFillValue(row.format, row.colour), row.value) << row.format;
}

TEST_F(TextureTest, LockFillAndDoubleLock)
{
    CTexture* texture = TextureCreate(20, 10, 10);
    ASSERT_NE(texture, nullptr);
    // A lock with no rect reports the whole 32 x 16 texture, not the 20 x 10 asked for, and every
    // texel of it must hold the fill colour.
    texture->Fill(0x80FF0000);
    int32_t pitch = 0;
    void* bits = nullptr;
    uint32_t width = 0, height = 0, format = 0;
    ASSERT_TRUE(texture->Lock(nullptr, &pitch, &bits, &width, &height, &format));
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 16u);
    EXPECT_EQ(format, zfmt::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            ASSERT_EQ(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bits) + y * pitch)[x], 0x80FF0000u);
    log_.Take();
    // A second lock while locked succeeds and logs without touching its null outputs, and a single
    // Unlock then clears the locked state.
    EXPECT_TRUE(texture->Lock(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_NE(log_.Take().find("[red]テクスチャは既にロックされています[/]"), std::string::npos);
    texture->Unlock();
    EXPECT_FALSE(texture->IsLocked());
    TextureRelease(texture);
}

TEST_F(TextureTest, StretchCopyScalesAndRefusesTexturesWithoutAnImageSize)
{
    CTextureMgr* manager = TextureGetManager();
    CTexture* from = manager->CreateRenderTarget(8, 8, 9);
    CTexture* to = manager->CreateRenderTarget(8, 8, 9);
    CTexture* bare = manager->CreateEx(8, 8, 1, gfx::usage_render_target, zfmt::X8R8G8B8, gfx::Pool::Default);
    ASSERT_TRUE(from && to && bare);
    const RECT whole { 0, 0, 8, 8 };
    // Without scaling, the rectangles are used as given, so the copy needs no image sizes.
    EXPECT_TRUE(to->StretchCopy(&whole, from, &whole, false));
    // No image behind either texture: scaling has nothing to divide by.
    EXPECT_FALSE(bare->StretchCopy(&whole, from, &whole, true));
    EXPECT_FALSE(to->StretchCopy(&whole, bare, &whole, true));
    // A null destination rectangle is refused before the device is used.
    EXPECT_FALSE(to->StretchCopy(nullptr, from, &whole, false));
    TextureRelease(bare);
    TextureRelease(to);
    TextureRelease(from);
}

TEST_F(TextureTest, RenderTargetSavesAsPng)
{
    CTexture* target = TextureGetManager()->CreateRenderTarget(8, 4, 9);
    ASSERT_NE(target, nullptr);
    // Fill on a render target reads the device pixels into the mirror, writes the mirror and
    // pushes it back. SaveToFile then downloads again and saves the mirror.
    target->Fill(0xFF336699);
    ASSERT_TRUE(target->SaveToFile("shot.png", gfx::ImageFileFormat::Png));
    std::ifstream in("shot.png", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::ImageInfo info;
    ASSERT_EQ(gfx::get_image_info_from_memory(file, &info), gfx::res::ok);
    EXPECT_EQ(info.width, 8u);
    EXPECT_EQ(info.height, 4u);
    EXPECT_EQ(info.file_format, gfx::ImageFileFormat::Png);
    CTexture* back = TextureCreateFromFile("shot.png", 10, 0);
    ASSERT_NE(back, nullptr);
    uint32_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(back->Lock(nullptr, &pitch, reinterpret_cast<void**>(&bits), nullptr, nullptr, nullptr));
    // The first texel must still match the fill colour after the PNG round trip.
    EXPECT_EQ(bits[0], 0xFF336699u);
    back->Unlock();

    // A managed texture keeps no copy to save from.
    EXPECT_FALSE(back->SaveToFile("managed.png", gfx::ImageFileFormat::Png));
    TextureRelease(back);
    TextureRelease(target);
}

} // namespace
