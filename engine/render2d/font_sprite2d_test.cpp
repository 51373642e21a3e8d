#include "engine/render2d/font_sprite2d.h"

#include "engine/core/sjis_text.h"
#include "engine/render2d/font_code_index.h"
#include "engine/render2d/primitive2d_test_support.h"
#include "engine/render2d/sprite2d.h"
#include "engine/render2d/texture.h"
#include "tools/lag-writer/lag_writer.h"
#include "tools/lfd-maker/lfd_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlack = 0xFF000000;

// A small LFD file written byte by byte: font size 10, one 32 x 16 sheet "sheet0". Glyph 0 is
// 'A' (cell 0..4 x 0..12, bearing 1), glyph 1 is 'B' (cell 8..12 x 0..12, bearing 0).
struct LfdBytes {
    std::vector<uint8_t> bytes;
    void U8(size_t at, uint8_t v) { bytes[at] = v; }
    void U16(size_t at, uint16_t v)
    {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Index(uint16_t code, uint16_t glyph) { U16(12 + size_t { CodeToIndex(code) } * 2, glyph); }
};

LfdBytes MakeLfd(const char* sheetName = "sheet0")
{
    const uint32_t sheets = 1, glyphs = 2;
    LfdBytes f { std::vector<uint8_t>(25700 + 32 * sheets + 12 * glyphs, 0) };
    f.bytes[0] = 'L';
    f.bytes[1] = 'F';
    f.bytes[2] = 'D';
    f.U8(4, 10);
    f.U8(5, sheets);
    f.U16(6, 32);
    f.U16(8, 16);
    f.U16(10, glyphs);
    for (uint32_t slot = 0; slot < kFontIndexSize; ++slot)
        f.U16(12 + size_t { slot } * 2, 0xFFFF);
    f.Index('A', 0);
    f.Index('B', 1);
    std::string name = sheetName;
    std::copy(name.begin(), name.end(), f.bytes.begin() + 25700);
    const size_t records = 25700 + 32;
    // sheet, bearingLeft, width, bearingRight, left, top, right, bottom
    f.U8(records + 1, 1);
    f.U8(records + 2, 4);
    f.U16(records + 8, 4);
    f.U16(records + 10, 12);
    f.U8(records + 12 + 2, 4);
    f.U16(records + 12 + 4, 8);
    f.U16(records + 12 + 8, 12);
    f.U16(records + 12 + 10, 12);
    return f;
}

// The sheet picture: A's cell white, B's cell green, the rest transparent. 32-bit TGA, rows
// stored from the top.
std::vector<uint8_t> MakeSheetTga()
{
    const uint32_t width = 32, height = 16;
    std::vector<uint8_t> file(18, 0);
    file[2] = 2; // uncompressed true colour
    file[12] = width;
    file[14] = height;
    file[16] = 32;
    file[17] = 0x28; // 8 alpha bits, top-left origin
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (y < 12 && x < 4)
                argb = kWhite;
            else if (y < 12 && x >= 8 && x < 12)
                argb = kGreen;
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<uint8_t>(argb >> (8 * i)));
        }
    }
    return file;
}

class FontSprite2DTest : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        ASSERT_TRUE(Sprite2DInitialize());
        ASSERT_TRUE(FontSprite2DInitialize());
        Zoro3D_SetBlendingType(1);
    }
    void TearDown() override
    {
        FontSprite2DFinalize();
        Sprite2DFinalize();
        Primitive2DFixture::TearDown();
    }
    CFontSprite2D* LoadFixture()
    {
        WriteFile("font.lfd", MakeLfd().bytes);
        WriteFile("sheet0.tga", MakeSheetTga());
        return FontSprite2DCreateFromFile("font.lfd", ".tga", 1, 600, false);
    }
    static void Draw(CFontSprite2D* font)
    {
        BeginFrame();
        FontSprite2DFlush(font);
        FontSprite2DRender(font);
        EndFrame();
    }
    // "AB" drawn at (100, 50): the A's white left half from 100 + its bearing of 1, the B's green
    // half a pitch on, over the glyphs' whole height, and nothing left of the A.
    static void ExpectABAt100()
    {
        for (int y : { 50, 55, 61 }) {
            EXPECT_EQ(Pixel(101, y), kWhite) << y;
            EXPECT_EQ(Pixel(104, y), kWhite) << y;
            EXPECT_EQ(Pixel(105, y), kGreen) << y;
            EXPECT_EQ(Pixel(108, y), kGreen) << y;
        }
        EXPECT_EQ(Pixel(100, 55), kBlack);
    }
};

TEST_F(FontSprite2DTest, DrawsGlyphsControlCodesAndMissingGlyphsAtTheirPixels)
{
    CFontSprite2D* font = LoadFixture();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSheetCount(), 1u);
    EXPECT_EQ(font->GetGlyphCount(), 2u);
    EXPECT_EQ(font->GetFontSize(nullptr), 10u);
    ASSERT_NE(font->GetSheet(0), nullptr);

    FontSprite2DClear(font, 0);
    // Line 1: A at 100 + bearing 1, B half a pitch on. CR LF: two lines down. Tab: four pitches;
    // '?' has no glyph: one full pitch; then A.
    FontSprite2DDrawString(font, "AB\r\n\t?A", 100, 50, 32767.0f, kWhite);
    Draw(font);
    ExpectABAt100();
    EXPECT_EQ(Pixel(109, 55), kBlack);
    EXPECT_EQ(Pixel(104, 62), kBlack);
    // Second line, 20 pixels down: nothing until the A at 100 + 40 + 10 + 1.
    for (int x = 100; x < 151; ++x)
        ASSERT_EQ(Pixel(x, 75), kBlack) << x;
    EXPECT_EQ(Pixel(151, 75), kWhite);
    EXPECT_EQ(Pixel(154, 75), kWhite);
    EXPECT_EQ(Pixel(155, 75), kBlack);

    // Proportional: A at 101, B one cell and one pixel on at 106.
    FontSprite2DClear(font, 0);
    FontSprite2DDrawStringP(font, "AB", 100, 100, 32767.0f, kWhite);
    Draw(font);
    EXPECT_EQ(Pixel(101, 105), kWhite);
    EXPECT_EQ(Pixel(105, 105), kBlack);
    EXPECT_EQ(Pixel(106, 105), kGreen);
    EXPECT_EQ(Pixel(109, 105), kGreen);
    EXPECT_EQ(Pixel(110, 105), kBlack);

    // The vertex colour tints the white glyph.
    FontSprite2DClear(font, 0);
    FontSprite2DDrawString(font, "A", 10, 10, 32767.0f, 0xFFFF0000);
    Draw(font);
    EXPECT_EQ(Pixel(12, 12), 0xFFFF0000u);
    FontSprite2DRelease(font);
}

TEST_F(FontSprite2DTest, FixedAndProportionalLayouts)
{
    CFontSprite2D* font = LoadFixture();
    ASSERT_NE(font, nullptr);
    CSprite2D* sprite = font->GetSprite(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetVertexType(), 1u);
    const auto firstX = [&](uint32_t quad) {
        sprite->Flush();
        return BufferVertices(sprite->GetVertexBuffer(), sprite->GetStride(), sprite->GetVertexCount())[quad * 6].x
            + 0.5f;
    };
    struct Case {
        const char* text;
        int32_t spacing;
        bool proportional;
        float secondX; // left edge of the second drawn glyph
    };
    // "\x88\x9f" is a double-byte character without a glyph here: a full pitch.
    const Case cases[] = {
        { "AB", 0, false, 105 },
        { "AB", 2, false, 106 },
        { "A\x88\x9f"
          "B",
            0, false, 115 },
        { "A B", 0, false, 110 },
        { "A\bB", 0, false, 95 },
        { "AB", 0, true, 106 },
        { "AB", 7, true, 106 },
        { "A B", 0, true, 111 },
        { "A\tB", 3, true, 146 },
        { "A?B", 0, true, 111 },
    };
    for (const Case& c : cases) {
        font->Clear(c.spacing);
        if (c.proportional)
            font->DrawStringEx(c.text, 100, 0, 0, kWhite);
        else
            font->DrawString(c.text, 100, 0, 0, kWhite);
        ASSERT_EQ(sprite->GetVertexCount(), 12u) << c.text;
        EXPECT_FLOAT_EQ(firstX(1), c.secondX) << c.text << " spacing " << c.spacing;
    }

    POINT pos {};
    font->Clear(2);
    EXPECT_EQ(font->GetStringLastPos(&pos, "A\r\nB", 100, 50), &pos);
    EXPECT_EQ(pos.x, 106);
    EXPECT_EQ(pos.y, 50 + 2 * 12);
    font->GetStringLastPosNoSpace(&pos, "A B", 100, 50);
    EXPECT_EQ(pos.x, 100 + 5 + 5 + 5);
    EXPECT_EQ(pos.y, 50);
    font->GetStringLastPos(&pos, "", 7, 9);
    EXPECT_EQ(pos.x, 7);
    EXPECT_EQ(pos.y, 9);

    // An empty text draws nothing; a character without a glyph draws nothing and answers 0.
    font->Clear(0);
    font->DrawString("", 0, 0, 0, kWhite);
    const Rect2D dst { 0, 0, 8, 8 };
    EXPECT_EQ(font->DrawChar("?", &dst, 0, kWhite), 0u);
    EXPECT_EQ(font->DrawChar("\x88\x9f", &dst, 0, kWhite), 0u);
    EXPECT_EQ(sprite->GetVertexCount(), 0u);
    EXPECT_EQ(font->DrawChar("B", &dst, 0, kWhite), 1u);
    EXPECT_EQ(font->DrawCharRotate("A", &dst, 0, kWhite, 100), 1u);
    EXPECT_EQ(sprite->GetVertexCount(), 12u);
    uint32_t left = 0, width = 0, right = 0;
    EXPECT_TRUE(font->GetGlyphMetrics("A", &left, &width, nullptr));
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(width, 4u);
    EXPECT_FALSE(font->GetGlyphMetrics("?", &left, &width, &right));
    FontSprite2DRelease(font);
}

TEST_F(FontSprite2DTest, AFullSheetSpriteRefusesQuadsWhileThePenGoesOn)
{
    WriteFile("font.lfd", MakeLfd().bytes);
    WriteFile("sheet0.tga", MakeSheetTga());
    CFontSprite2D* font = FontSprite2DCreateFromFile("font.lfd", ".tga", 1, 12, false);
    ASSERT_NE(font, nullptr);
    font->Clear(0);
    font->DrawString("AAAB", 0, 0, 0, kWhite);
    EXPECT_EQ(font->GetSprite(0)->GetVertexCount(), 12u);
    // Each refused quad stops at its first triangle.
    EXPECT_EQ(font->GetSprite(0)->GetCount(), 18u);
    FontSprite2DRelease(font);
}

TEST_F(FontSprite2DTest, AMissingSheetPictureDrawsPlainQuads)
{
    WriteFile("font.lfd", MakeLfd("nosuchsheet").bytes);
    CFontSprite2D* font = FontSprite2DCreateFromFile("font.lfd", ".tga", 1, 600, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSheet(0), nullptr);
    ASSERT_NE(font->GetSprite(0), nullptr);
    font->Clear(0);
    font->DrawString("A", 10, 10, 0, 0xFF0000FF);
    Draw(font);
    EXPECT_EQ(Pixel(12, 12), 0xFF0000FFu);
    FontSprite2DRelease(font);
}

TEST_F(FontSprite2DTest, LossAndResetKeepTheFrameText)
{
    CFontSprite2D* font = LoadFixture();
    ASSERT_NE(font, nullptr);
    FontSprite2DClear(font, 0);
    FontSprite2DDrawString(font, "AB", 100, 50, 32767.0f, kWhite);
    FontSprite2DFlush(font);
    device_->software().simulate_device_loss();
    Zoro3D_ResetDevice(false);
    ASSERT_EQ(device_->test_cooperative_level(), plat::gfx::res::ok);
    BeginFrame();
    FontSprite2DRender(font);
    EndFrame();
    EXPECT_EQ(Pixel(102, 55), kWhite);
    EXPECT_EQ(Pixel(106, 55), kGreen);
    FontSprite2DRelease(font);
}

TEST_F(FontSprite2DTest, MalformedFilesAreRefusedWithARedLine)
{
    struct Case {
        const char* what;
        void (*damage)(LfdBytes&);
        bool logged;
    };
    const Case cases[] = {
        { "wrong magic", [](LfdBytes& f) { f.bytes[1] = 'X'; }, false },
        { "no terminator after the magic", [](LfdBytes& f) { f.bytes[3] = 'X'; }, false },
        { "header only", [](LfdBytes& f) { f.bytes.resize(12); }, true },
        { "too short", [](LfdBytes& f) { f.bytes.pop_back(); }, true },
        { "more glyphs than bytes", [](LfdBytes& f) { f.U16(10, 3); }, true },
        { "more sheets than bytes", [](LfdBytes& f) { f.U8(5, 2); }, true },
        { "33 sheets",
            [](LfdBytes& f) {
                f.U8(5, 33);
                f.bytes.resize(26800);
            },
            true },
        { "index past the glyphs", [](LfdBytes& f) { f.Index('C', 2); }, true },
        { "glyph on a missing sheet", [](LfdBytes& f) { f.U8(25700 + 32 + 12, 1); }, true },
    };
    WriteFile("sheet0.tga", MakeSheetTga());
    for (const Case& c : cases) {
        LfdBytes f = MakeLfd();
        c.damage(f);
        WriteFile("bad.lfd", f.bytes);
        log_.Take();
        EXPECT_EQ(FontSprite2DCreateFromFile("bad.lfd", ".tga", 1, 600, false), nullptr) << c.what;
        const std::string log = log_.Take();
        EXPECT_EQ(log.find("[red]フォントシートが壊れています") != std::string::npos, c.logged) << c.what << log;
        EXPECT_NE(log.find("[red]Failed![/]"), std::string::npos) << c.what;
    }
    // Lower-case magic is the same magic; a missing file is refused.
    LfdBytes lower = MakeLfd();
    lower.bytes[0] = 'l';
    lower.bytes[1] = 'f';
    lower.bytes[2] = 'd';
    WriteFile("lower.lfd", lower.bytes);
    CFontSprite2D* font = FontSprite2DCreateFromFile("lower.lfd", ".tga", 1, 600, false);
    EXPECT_NE(font, nullptr);
    FontSprite2DRelease(font);
    EXPECT_EQ(FontSprite2DCreateFromFile("missing.lfd", ".tga", 1, 600, false), nullptr);

    // A refused file leaves a loaded atlas as it was.
    font = LoadFixture();
    ASSERT_NE(font, nullptr);
    LfdBytes bad = MakeLfd();
    bad.Index('C', 5);
    EXPECT_FALSE(font->LoadFromMemory(bad.bytes.data(), static_cast<uint32_t>(bad.bytes.size()), nullptr));
    EXPECT_EQ(font->GetGlyphCount(), 2u);
    EXPECT_NE(font->GetSheet(0), nullptr);
    FontSprite2DRelease(font);
}

// An atlas read from a file has no font to draw again with; building needs a font.
TEST_F(FontSprite2DTest, OnlyAnAtlasMadeFromAFontIsRebuilt)
{
    log_.Take();
    CFontSprite2D* font = LoadFixture();
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->Rebuild("abc", 100));
    EXPECT_FALSE(font->CBaseFontSheet::Create("abc", nullptr, false));
    EXPECT_NE(log_.Take().find("[red]"), std::string::npos);
    FontSprite2DRelease(font);
}

// Any texture path not starting with a point names a LAG archive holding the sheets by name.
TEST_F(FontSprite2DTest, SheetsFromALagArchiveDrawTheirGlyphs)
{
    std::vector<uint32_t> page(32 * 16, 0);
    for (uint32_t y = 0; y < 12; ++y)
        for (uint32_t x = 0; x < 12; ++x)
            page[y * 32 + x] = x < 4 ? kWhite : (x >= 8 ? kGreen : 0);
    WriteFile("font.lfd", MakeLfd().bytes);
    WriteFile("fonts.lag", lag::Build(std::vector<lag::Entry> { lag::FromArgb("sheet0", 32, 16, page, true) }));
    CFontSprite2D* font = FontSprite2DCreateFromFile("font.lfd", "fonts.lag", 1, 600, false);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetSheet(0), nullptr);
    EXPECT_STREQ(font->GetSheet(0)->GetName(), "fonts.lag[sheet0]");
    FontSprite2DClear(font, 0);
    FontSprite2DDrawString(font, "AB", 100, 50, 32767.0f, kWhite);
    Draw(font);
    ExpectABAt100();
    FontSprite2DRelease(font);

    // A sheet missing from the archive leaves that sheet empty; the tables still load.
    WriteFile("empty.lag", lag::Build(std::vector<lag::Entry> {}));
    log_.Take();
    font = FontSprite2DCreateFromFile("font.lfd", "empty.lag", 1, 600, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSheet(0), nullptr);
    EXPECT_NE(log_.Take().find("Can't Load LAG File"), std::string::npos);
    FontSprite2DRelease(font);
}

// The sheet maker's output, read back here, draws the glyph bitmaps FreeType rendered.
TEST_F(FontSprite2DTest, MakerOutputReadsBackToTheRenderedGlyphs)
{
    lfd::MakeOptions options;
    options.size = 10;
    options.page_size = 64;
    options.codes = { 'A', 'g', 0x82A0, 0x889F }; // A, g, HIRAGANA A, a kanji
    lfd::FontSheetImage built;
    std::string error;
    std::filesystem::create_directories(dir_ + "/made");
    if (!lfd::MakeFontSheet(options, dir_ + "/made", "font.lfd", error, &built))
        GTEST_SKIP() << "no Japanese face to render with: " << error;
    // The sheet pictures are found under the font's folder through the root path.
    FileSetRootPath("made");
    CFontSprite2D* font = FontSprite2DCreateFromFile("made/font.lfd", ".tga", 1, 600, false);
    FileSetRootPath(nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetGlyphCount(), built.glyphs.size());
    for (uint32_t s = 0; s < font->GetSheetCount(); ++s)
        ASSERT_NE(font->GetSheet(s), nullptr) << s;

    const char* texts[] = { "A", "g", "\x82\xa0", "\x88\x9f" };
    for (const char* text : texts) {
        const LfdGlyphRecord* glyph = font->FindGlyph(GetSjisCharCode(text));
        ASSERT_NE(glyph, nullptr) << text;
        const int w = glyph->right - glyph->left, h = glyph->bottom - glyph->top;
        font->Clear(0);
        const Rect2D dst { 20, 20, static_cast<float>(w), static_cast<float>(h) };
        ASSERT_EQ(font->DrawChar(text, &dst, 0, kWhite), std::strlen(text));
        Draw(font);
        // White coverage blended over black: each channel is the glyph's alpha.
        const std::vector<uint32_t>& page = built.pages[glyph->sheet];
        int lit = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t texel = page[size_t(glyph->top + y) * built.sheet_width + glyph->left + x];
                const int alpha = static_cast<int>(texel >> 24);
                const int got = static_cast<int>(Pixel(20 + x, 20 + y) & 0xFF);
                ASSERT_NEAR(got, alpha, 1) << text << " at " << x << "," << y;
                lit += alpha > 0;
            }
        }
        EXPECT_GT(lit, 0) << text;
    }
    FontSprite2DRelease(font);
}

} // namespace
