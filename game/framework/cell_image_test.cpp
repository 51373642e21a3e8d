#include "game/framework/cell_image.h"

#include "engine/render2d/render2d_test_support.h"
#include "tools/pack/pack_writer.h"

namespace {

using namespace r2dtest;

class CellImageTest : public DeviceTest { };

constexpr uint32_t kKey = 0xFFFF00FF;

// A strip of ten 6 x 8 digit cells, each a solid colour of its own with a magenta corner.
Image DigitStrip()
{
    Image image { 60, 8, Pixels(60 * 8) };
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 60; ++x)
            image.pixels[y * 60 + x] = (x % 6 == 0 && y == 0) ? kKey : 0xFF000000u | ((x / 6 + 1) * 0x151515u);
    return image;
}

uint32_t DigitColour(uint32_t digit) { return 0xFF000000u | ((digit + 1) * 0x151515u); }

TEST_F(CellImageTest, CellsFromThePictureOrFromTheGivenSize)
{
    WriteFile("pic.png", EncodePng(Pattern(100, 50)));
    CellImage image;
    EXPECT_EQ(image.GetWidth(), 640);
    image.Load("pic.png", 4, 2, 0, 0, false);
    ASSERT_NE(image.GetTexture(), nullptr);
    EXPECT_EQ(image.GetCellWidth(), 25);
    EXPECT_EQ(image.GetCellHeight(), 25);
    ASSERT_EQ(image.GetCellCount(), 8u);
    const RECT* last = image.GetCell(7);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->left, 75);
    EXPECT_EQ(last->top, 25);
    EXPECT_EQ(last->right, 100);
    EXPECT_EQ(last->bottom, 50);

    // Loading again replaces the table whole, and the shared texture keeps one reference.
    CTexture* first = image.GetTexture();
    image.Load("pic.png", 3, 1, 30, 20, false);
    EXPECT_EQ(image.GetTexture(), first);
    EXPECT_EQ(first->GetRefCount(), 1u);
    EXPECT_EQ(image.GetCellWidth(), 30);
    EXPECT_EQ(image.GetCellHeight(), 20);
    EXPECT_EQ(image.GetCellCount(), 3u);
    EXPECT_EQ(image.GetCell(3), nullptr);

    // Nothing for an empty grid.
    image.Load("pic.png", 0, 2, 0, 0, false);
    EXPECT_EQ(image.GetCellCount(), 3u);
    image.Reset();
    EXPECT_EQ(image.GetWidth(), 640);
    EXPECT_EQ(image.GetHeight(), 480);
    EXPECT_NE(image.GetTexture(), nullptr);
}

TEST_F(CellImageTest, PngFirstThenBmpWhateverTheExtension)
{
    WriteFile("both.png", EncodePng(Pattern(10, 10)));
    WriteFile("both.bmp", EncodeBmp(Pattern(20, 20)));
    WriteFile("only.bmp", EncodeBmp(Pattern(12, 6)));
    CellImage image;
    image.Load("both.bmp", 1, 1, 0, 0, false);
    EXPECT_EQ(image.GetWidth(), 10);
    image.Load("only.txt", 1, 1, 0, 0, false);
    EXPECT_EQ(image.GetWidth(), 12);
    EXPECT_EQ(image.GetHeight(), 6);
    // A PNG that cannot be read, though every checksum in it is right, gives way to the BMP too,
    // and the picture drawn is the BMP's.
    const struct {
        const char* name;
        std::vector<uint8_t> png;
    } unreadable[] = {
        { "spoilt", SpoilPngPixels(EncodePng(Pattern(10, 10))) },
        { "split", SplitPngPixels(EncodePng(Pattern(10, 10))) },
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        WriteFile(std::string(c.name) + ".png", c.png);
        WriteFile(std::string(c.name) + ".bmp", EncodeBmp(Pattern(14, 7, 3)));
        image.Load((std::string(c.name) + ".png").c_str(), 1, 1, 0, 0, false);
        EXPECT_EQ(image.GetWidth(), 14);
        EXPECT_EQ(image.GetHeight(), 7);
        BeginFrame();
        image.DrawCell(0, 0, 0, false, 0);
        EndFrame();
        EXPECT_EQ(Pixel(5, 3), Pattern(14, 7, 3).at(5, 3));
    }

    // Neither form: no texture, cells from the given size, and draws do nothing.
    image.Load("none.png", 2, 1, 8, 8, false);
    EXPECT_EQ(image.GetTexture(), nullptr);
    EXPECT_EQ(image.GetCellCount(), 2u);
    BeginFrame();
    image.DrawCell(0, 0, 1, false, 0);
    EndFrame();
    EXPECT_EQ(Pixel(2, 2), kBackground);
}

TEST_F(CellImageTest, PicturesFromAPackArchive)
{
    std::string error;
    const std::vector<PackSource> sources { { "resource\\BMP\\num.png", EncodePng(DigitStrip()), false } };
    ASSERT_TRUE(PackWriteFile("ResourceData.bin", sources, &error)) << error;
    FileSetPackFile(0, "", "ResourceData.bin");
    CellImage image;
    image.Load("resource\\BMP\\num.png", 10, 1, 0, 0, false);
    ASSERT_NE(image.GetTexture(), nullptr);
    EXPECT_EQ(image.GetCellWidth(), 6);
}

TEST_F(CellImageTest, WholeCellMirroredAndAlphaDraws)
{
    const Image picture = Pattern(8, 4, 6);
    WriteFile("p.png", EncodePng(picture));
    CellImage image;
    image.Load("p.png", 2, 1, 0, 0, false);

    BeginFrame();
    image.Draw(10, 10, nullptr, false, 0); // colour 0: untinted
    image.DrawCell(30, 10, 1, true, 0); // right cell, mirrored in place
    image.DrawCellAlpha(50, 10, 0, false, 0.0f); // invisible
    EndFrame();
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(Pixel(10 + x, 10 + y), picture.at(x, y));
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel(30 + x, 10 + y), picture.at(7 - x, y));
            EXPECT_EQ(Pixel(50 + x, 10 + y), kBackground);
        }
    }
    EXPECT_EQ(Pixel(34, 10), kBackground);
}

TEST_F(CellImageTest, CellsOutsideTheGridDrawNothing)
{
    WriteFile("num.png", EncodePng(DigitStrip()));
    CellImage image;
    image.Load("num.png", 10, 1, 0, 0, false);
    BeginFrame();
    for (uint32_t cell : { 10u, 11u, 0xFFFFFFFFu })
        image.DrawCell(20, 20, cell, false, 0);
    image.DrawCellAlpha(20, 20, 10, false, 1.0f);
    image.DrawCellScaled(20, 20, 1.0f, 1.0f, 0xFFFFFFFFu, false);
    EndFrame();
    const Pixels screen = BackBuffer();
    for (uint32_t p : screen)
        ASSERT_EQ(p, kBackground);

    CellImage empty; // no cell table at all
    BeginFrame();
    empty.DrawCell(0, 0, 0, false, 0);
    empty.DrawNumber(0, 0, 5, 0, false, 2, 0, 1.0f, 1.0f);
    EndFrame();
    EXPECT_EQ(Pixel(0, 0), kBackground);
}

TEST_F(CellImageTest, DrawNumber)
{
    WriteFile("num.png", EncodePng(DigitStrip()));
    CellImage image;
    image.Load("num.png", 10, 1, 0, 0, false);

    // Digit positions are 6 + spacing 2 apart; each digit is centred on its pen: a 6 x 8 cell at
    // pen (px, 40) covers x px-3..px+2 and y 36..43.
    struct Case {
        double value;
        int32_t digits;
        bool leadingZeros;
        const char* shown; // per position: the digit, or ' ' for blank
    };
    const Case cases[] = {
        { 0, 3, false, "  0" },
        { 7, 1, false, "7" },
        { 1234, 4, false, "1234" },
        { 42, 4, false, "  42" },
        { 42, 4, true, "0042" },
        { -5, 3, false, "   " }, // no cells for negative digits
        { -1234, 4, true, "    " },
    };
    for (const Case& c : cases) {
        BeginFrame();
        image.DrawNumber(100, 40, c.value, 2, c.leadingZeros, c.digits, 0, 1.0f, 1.0f);
        EndFrame();
        for (int32_t i = 0; i < c.digits; ++i) {
            const int32_t pen = 100 + 8 * i;
            // Sample away from the keyed corner.
            const uint32_t got = Pixel(pen + 1, 41);
            const uint32_t want = c.shown[i] == ' ' ? kBackground : DigitColour(c.shown[i] - '0');
            EXPECT_EQ(got, want) << c.value << " position " << i;
            EXPECT_EQ(Pixel(pen - 3, 36), kBackground) << "keyed corner " << c.value;
        }
    }
}

TEST_F(CellImageTest, ScaledDrawIsCentredAndAlphaIsWhole)
{
    WriteFile("num.png", EncodePng(DigitStrip()));
    CellImage image;
    image.Load("num.png", 10, 1, 0, 0, false);
    BeginFrame();
    image.DrawCellScaled(100, 100, 2.0f, 2.0f, 3, false); // 12 x 16 about (100, 100)
    image.DrawScaled(200, 100, 1.0f, 1.0f, image.GetCell(4), false, 0.5f); // alpha 0.5 counts as 0
    EndFrame();
    EXPECT_EQ(Pixel(94 + 2, 92 + 2), DigitColour(3));
    EXPECT_EQ(Pixel(105, 107), DigitColour(3));
    EXPECT_EQ(Pixel(106, 100), kBackground);
    EXPECT_EQ(Pixel(93, 100), kBackground);
    EXPECT_EQ(Pixel(200, 101), kBackground);
}

} // namespace

TEST_F(CellImageTest, ReleasingAllGivesBackEveryReferenceOnASharedPicture)
{
    WriteFile("shared.png", EncodePng(Pattern(16, 16)));
    CTextureMgr* manager = TextureGetManager();
    ASSERT_NE(manager, nullptr);
    const uint32_t before = manager->GetCount();
    CellImage first;
    CellImage second;
    {
        // An image gone in between leaves the others on the list.
        CellImage passing;
        passing.Load("shared.png", 1, 1, 0, 0, false);
        passing.Load("missing.png", 1, 1, 0, 0, false);
    }
    first.Load("shared.png", 2, 2, 0, 0, false);
    second.Load("shared.png", 1, 1, 0, 0, false);
    ASSERT_NE(first.GetTexture(), nullptr);
    EXPECT_EQ(first.GetTexture(), second.GetTexture());
    EXPECT_EQ(first.GetTexture()->GetRefCount(), 2u);

    CellImage::ReleaseAllTextures();
    EXPECT_EQ(first.GetTexture(), nullptr);
    EXPECT_EQ(second.GetTexture(), nullptr);
    EXPECT_EQ(manager->GetCount(), before);
    // The cells stay; drawing without a texture does nothing.
    EXPECT_EQ(first.GetCellCount(), 4u);
    first.DrawCell(0, 0, 0, false, 0);
    // Loading again works as on a fresh image.
    first.Load("shared.png", 1, 1, 0, 0, false);
    ASSERT_NE(first.GetTexture(), nullptr);
    EXPECT_EQ(first.GetTexture()->GetRefCount(), 1u);
}
