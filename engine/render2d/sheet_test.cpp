/*
 * Tests sheets on the headless device. They cover how a wide picture is cut and logged, sharing by
 * resolved name, and tiles meeting without a seam, both drawn plainly and scaled by 1. They also
 * check a quarter turn of a small picture, and that each failure returns null with the expected
 * log.
 */
#include "engine/render2d/render2d_test_support.h"

namespace {

using namespace r2dtest;

class SheetTest : public DeviceTest { };

TEST_F(SheetTest, TilesOfAWidePicture)
{
    WriteFile("field.png", EncodePng(Pattern(1500, 800)));
    CSheet* sheet = SheetCreateFromFile("field.png", 12, 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetColumns(), 2);
    EXPECT_EQ(sheet->GetRowCount(), 1);
    ASSERT_EQ(sheet->Tiles().size(), 2u);
    const SheetTile& right = sheet->Tiles()[1];
    EXPECT_EQ(right.x, 1024);
    // 1500 - 1024 = 476 pixels are left for the second column.
    EXPECT_EQ(right.width, 476);
    EXPECT_EQ(right.height, 800);
    const std::string log = log_.Take();
    EXPECT_NE(log.find("[ 1500 x 800 ] : {"), std::string::npos) << log;
    EXPECT_NE(log.find("　SheetNo.00 : (   0,    0) - (1024,  800)"), std::string::npos) << log;
    EXPECT_NE(log.find("　SheetNo.01 : (1024,    0) - ( 476,  800)"), std::string::npos) << log;
    EXPECT_NE(log.find("[green]Success![/]"), std::string::npos) << log;

    // Shared by name.
    CSheet* again = SheetCreateFromFile("FIELD.png", 12, 0);
    EXPECT_EQ(again, sheet);
    // A shared sheet is not loaded again, so nothing is logged.
    EXPECT_EQ(log_.Take(), "");
    TextureRelease(again);
    TextureRelease(sheet);
}

TEST_F(SheetTest, NoSeamAtTheTileEdge)
{
    const Image image = Pattern(1500, 800, 5);
    WriteFile("field.png", EncodePng(image));
    CSheet* sheet = SheetCreateFromFile("field.png", 12, 0);
    ASSERT_NE(sheet, nullptr);
    // The tile edge at picture x 1024 lands on screen x 124.
    for (int pass = 0; pass < 2; ++pass) {
        BeginFrame();
        if (pass == 0)
            SheetDraw(sheet, -900.0f, -300.0f, 0xFFFFFFFF);
        else
            sheet->DrawScale(-900.0f, -300.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f);
        EndFrame();
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x)
                ASSERT_EQ(Pixel(x, y), image.at(x + 900, y + 300)) << "pass " << pass << " at " << x << "," << y;
    }
    TextureRelease(sheet);
}

TEST_F(SheetTest, QuarterTurnAboutTheTopLeftCorner)
{
    const Image image = Pattern(6, 4, 2);
    WriteFile("small.png", EncodePng(image));
    CSheet* sheet = SheetCreateFromFile("small.png", 12, 0);
    ASSERT_NE(sheet, nullptr);
    BeginFrame();
    // 16384 is a quarter of the 65536 full turn.
    sheet->DrawRotate(50.0f, 20.0f, 16384, 0xFFFFFFFF, 0.0f, 0.0f);
    EndFrame();
    // (dx, dy) -> (-dy, dx) about (50, 20).
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(Pixel(49 - j, 20 + i), image.at(i, j)) << i << "," << j;
    TextureRelease(sheet);
}

TEST_F(SheetTest, FailuresAreCleanAndNamedNothing)
{
    EXPECT_EQ(SheetCreateFromFile("missing.png", 12, 0), nullptr);
    // The manager returns before making any sheet, so the log stays empty.
    EXPECT_EQ(log_.Take(), "");

    // A header that declares a picture far beyond what the device reads.
    std::vector<uint8_t> huge = EncodePng(Pattern(4, 4));
    // Bytes 16 to 19 of a PNG hold the IHDR width big-endian: 0x00010004 = 65540.
    huge[16] = 0x00;
    huge[17] = 0x01; // width 65540
    WriteFile("huge.png", huge);
    EXPECT_EQ(SheetCreateFromFile("huge.png", 12, 0), nullptr);
    std::string log = log_.Take();
    EXPECT_NE(log.find("[red]データの展開に失敗しました[/]"), std::string::npos) << log;

    // Without the texture module no tile can be made: the sheet fails as a whole.
    WriteFile("ok.png", EncodePng(Pattern(4, 4)));
    TextureFinalize();
    EXPECT_EQ(SheetCreateFromFile("ok.png", 12, 0), nullptr);
    log = log_.Take();
    // The failure shows as CreateFromFile's red line after CreateSheets returns false.
    EXPECT_NE(log.find("[red]データの展開に失敗しました[/]"), std::string::npos) << log;
}

} // namespace
