/*
 * Tests the glyph atlas that is drawn from a system font through the font sprite manager. They
 * cover how distinct characters are laid out in rows on square sheets, which bytes get no glyph,
 * rebuilding for another text, drawn pixels compared against a reference rasteriser, antialiased
 * alpha levels, and the font's state after a failed build. The fixture brings up the sprite
 * modules, makes a 10-pixel Gothic font and a reference font of size 10, then tears everything
 * down in the reverse order. Reference counts on the font are checked along the way: each atlas
 * holds one reference and gives it back when released.
 */
#include "engine/core/sjis_text.h"
#include "engine/render2d/font_sprite2d.h"
#include "engine/render2d/font_test_support.h"
#include "engine/render2d/sprite2d.h"

#include <cstring>
#include <set>
#include <utility>

using namespace r2dtest;

namespace {

class FontSheetTest : public FontDeviceTest {
protected:
    void SetUp() override
    {
        // Stops SetUp here if the device fixture failed, before any module is initialised on a
        // missing device.
        ASSERT_NO_FATAL_FAILURE(FontDeviceTest::SetUp());
        ASSERT_TRUE(Sprite2DInitialize());
        ASSERT_TRUE(FontSprite2DInitialize());
        font_ = FontCreate(kGothic, 10, false, false);
        ASSERT_NE(font_, nullptr);
        // The reference font supplies the expected metrics and bitmaps from the platform glyph
        // library, so widths and pixels are not written into the tests as constants.
        reference_ = Reference(10);
        ASSERT_TRUE(reference_);
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the font is released before the modules it was made
        // through are finalised.
        TextureRelease(font_);
        FontSprite2DFinalize();
        Sprite2DFinalize();
        FontDeviceTest::TearDown();
    }
    CFontSprite2D* Make(const char* text, bool antialias = false)
    {
        // Every atlas here is made through the manager, so its creation is logged and it is ended
        // with FontSprite2DRelease.
        return FontSprite2DGetManager()->Create(text, 600, font_, false, antialias);
    }

    CFont* font_ = nullptr;
    std::unique_ptr<plat::glyph::Font> reference_;
};

} // namespace

TEST_F(FontSheetTest, AnAtlasHoldsEachDistinctCharacterOnceInRows)
{
    CFontSprite2D* sheet = Make("AAB");
    ASSERT_NE(sheet, nullptr);
    // Two references: the fixture's own plus the one the atlas holds.
    EXPECT_EQ(font_->GetRefCount(), 2u);
    // 3 bytes of 12 x 12 cells: 432 pixels fit a 32 x 32 sheet.
    EXPECT_EQ(sheet->GetSheetCount(), 1u);
    EXPECT_EQ(sheet->GetSheetWidth(), 32u);
    EXPECT_EQ(sheet->GetSheetHeight(), 32u);
    EXPECT_EQ(sheet->GetFontSize(nullptr), 10u);
    // "AAB" has three bytes but only two distinct characters, so there are two glyphs.
    ASSERT_EQ(sheet->GetGlyphCount(), 2u);
    const LfdGlyphRecord* a = sheet->FindGlyph('A');
    const LfdGlyphRecord* b = sheet->FindGlyph('B');
    ASSERT_TRUE(a && b);
    const auto abcA = reference_->abc_widths('A').value();
    EXPECT_EQ(a->sheet, 0);
    // The cell width is the glyph's black width plus 2, and the height is 12, which is font size
    // 10 plus 2.
    EXPECT_EQ(a->width, abcA.b + 2);
    EXPECT_EQ(a->bearingLeft, static_cast<uint8_t>(abcA.a));
    EXPECT_EQ(a->bearingRight, static_cast<uint8_t>(abcA.c));
    EXPECT_EQ((std::array { a->left, a->top, a->right, a->bottom }),
        (std::array<uint16_t, 4> { 0, 0, static_cast<uint16_t>(abcA.b + 2), 12 }));
    // B is placed directly to the right of A in the same row.
    EXPECT_EQ(b->left, a->right);
    EXPECT_EQ(b->top, 0);
    EXPECT_EQ(sheet->FindGlyph('C'), nullptr);
    // The font is handed back closed and drawing where it drew before.
    EXPECT_FALSE(font_->IsOpen());
    EXPECT_EQ(font_->GetTarget(), nullptr);
    FontSprite2DRelease(sheet);
    EXPECT_EQ(font_->GetRefCount(), 1u);

    // Three kanji of 12-pixel cells: two fill the first of two rows, the third starts the second.
    sheet = Make("亜唖娃");
    // Six bytes of 144-pixel cells make 864 pixels, which still fit 32 x 32. The cells run 0-12
    // and 12-24; a third would end at 36, past 32, so it wraps to top 12.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetSheetWidth(), 32u);
    const LfdGlyphRecord* third = sheet->FindGlyph(GetSjisCharCode("娃"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->left, 0);
    EXPECT_EQ(third->top, 12);
    FontSprite2DRelease(sheet);
}

TEST_F(FontSheetTest, EmptyTextsAndBytesThatAreNoCharacters)
{
    // An empty text still succeeds, with a single 1 x 1 sheet and no glyphs.
    CFontSprite2D* sheet = Make("");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetSheetCount(), 1u);
    EXPECT_EQ(sheet->GetSheetWidth(), 1u);
    EXPECT_EQ(sheet->GetSheetHeight(), 1u);
    EXPECT_EQ(sheet->GetGlyphCount(), 0u);
    FontSprite2DRelease(sheet);

    // An unassigned double-byte code, a code past the glyph index and a lone 0xFD get no glyph.
    sheet = Make("\x81\xad"
                 "A\xfd\x40\xfd");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetGlyphCount(), 1u);
    EXPECT_NE(sheet->FindGlyph('A'), nullptr);
    FontSprite2DRelease(sheet);

    // Empties the capture so that the next search sees only the failed creation's line.
    log_.Take();
    // A null font refuses the creation.
    EXPECT_EQ(FontSprite2DGetManager()->Create("A", 600, nullptr, false, false), nullptr);
    EXPECT_NE(log_.Take().find("[red]Failed![/]"), std::string::npos);
}

TEST_F(FontSheetTest, RebuildKeepsOneFontReference)
{
    CFontSprite2D* sheet = Make("A");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(font_->GetRefCount(), 2u);
    // Seven bytes of 12 x 12 cells need a 32 x 32 sheet again; "A" gave 16 x 16.
    EXPECT_EQ(sheet->GetSheetWidth(), 16u);
    // Seven bytes times 144 pixels is 1008, which is within 32 x 32 = 1024.
    ASSERT_TRUE(sheet->Rebuild("亜亜亜C", 600));
    // Still two references: the rebuild reuses the font reference it already holds instead of
    // adding another.
    EXPECT_EQ(font_->GetRefCount(), 2u);
    EXPECT_EQ(sheet->GetGlyphCount(), 2u);
    // 'A' is not in the new text, so its glyph is gone after the rebuild.
    EXPECT_EQ(sheet->FindGlyph('A'), nullptr);
    EXPECT_NE(sheet->FindGlyph(0x889F), nullptr);
    // The sprite at index 0 exists again after the rebuild.
    EXPECT_NE(sheet->GetSprite(0), nullptr);
    EXPECT_EQ(sheet->GetSheetWidth(), 32u);
    FontSprite2DRelease(sheet);
    EXPECT_EQ(font_->GetRefCount(), 1u);
}

TEST_F(FontSheetTest, AFontSpriteMadeFromTextDrawsItsGlyphs)
{
    CFontSprite2D* sheet = Make("AB");
    ASSERT_NE(sheet, nullptr);
    // "AB" is drawn in white at (40, 20) on black, and every pixel from 30-69 by 10-39 is then
    // compared with the reference bitmaps.
    BeginFrame(kBlack);
    FontSprite2DClear(sheet, 0);
    FontSprite2DDrawStringP(sheet, "AB", 40, 20, 32767.0f, kWhite);
    FontSprite2DFlush(sheet);
    FontSprite2DRender(sheet);
    EndFrame();

    // Each glyph sits one pixel into its cell, its box below the cell top by ascent - origin; the
    // proportional layout puts a cell one pixel after the pen and the next a cell and a pixel on.
    const int32_t ascent = reference_->metrics().ascent;
    std::set<std::pair<int32_t, int32_t>> expected;
    int32_t pen = 40;
    for (uint16_t code : { uint16_t { 'A' }, uint16_t { 'B' } }) {
        const auto glyph = reference_->render(code, plat::glyph::Mode::Mono);
        ASSERT_TRUE(glyph);
        // One pixel from the pen to the cell plus one into the cell; vertically, one pixel into
        // the cell plus ascent minus the glyph origin.
        const int32_t left = pen + 1 + 1, top = 20 + 1 + ascent - glyph->metrics.origin_y;
        for (uint32_t y = 0; y < glyph->metrics.black_box_y; ++y)
            for (uint32_t x = 0; x < glyph->metrics.black_box_x; ++x)
                if (glyph->at(x, y))
                    expected.emplace(left + static_cast<int32_t>(x), top + static_cast<int32_t>(y));
        // The pen moves on by the glyph's cell width plus the one-pixel gap.
        pen += sheet->FindGlyph(code)->width + 1;
    }
    // Without this check an empty set would only test that everything is black.
    ASSERT_FALSE(expected.empty());
    for (int32_t y = 10; y < 40; ++y)
        for (int32_t x = 30; x < 70; ++x)
            ASSERT_EQ(Pixel(x, y), expected.count({ x, y }) ? kWhite : kBlack) << x << "," << y;
    FontSprite2DRelease(sheet);
}

TEST_F(FontSheetTest, AnAntialiasedAtlasKeepsTheEdgeLevels)
{
    CFontSprite2D* sheet = Make("亜", true);
    ASSERT_NE(sheet, nullptr);
    CTexture* page = sheet->GetSheet(0);
    ASSERT_NE(page, nullptr);
    int32_t pitch = 0;
    void* bits = nullptr;
    uint32_t width = 0, height = 0;
    // The first sheet page is locked so its texels can be read directly.
    ASSERT_TRUE(page->Lock(nullptr, &pitch, &bits, &width, &height, nullptr));
    std::set<uint32_t> alphas;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t texel = 0;
            // Texels are four bytes and rows lie pitch bytes apart, which may be more than width
            // times 4; memcpy reads a texel at any alignment.
            std::memcpy(&texel, static_cast<const uint8_t*>(bits) + size_t(y) * pitch + size_t(x) * 4, 4);
            // The top byte of each texel holds the alpha level.
            alphas.insert(texel >> 24);
            if (texel >> 24) {
                // Every covered texel is opaque white in its colour bytes, so the edge shading
                // lives only in alpha.
                ASSERT_EQ(texel & 0xFFFFFF, 0xFFFFFFu);
            }
        }
    }
    page->Unlock();
    EXPECT_TRUE(alphas.count(0) && alphas.count(255));
    // More than three distinct levels shows partial coverage at the edges, not just on and off.
    EXPECT_GT(alphas.size(), 3u);
    FontSprite2DRelease(sheet);
}

TEST_F(FontSheetTest, AFailedBuildHandsTheFontBackClosedWithItsTarget)
{
    // The font is given a target beforehand so the test can see that a failed build puts it back.
    CTexture* target = TextureCreate(16, 16, FormatKind::AlphaUncompressedFirst);
    ASSERT_NE(target, nullptr);
    font_->SetTarget(target);
    // Without the texture module no sheet can be made.
    TextureFinalize();
    log_.Take();
    EXPECT_EQ(Make("AB"), nullptr);
    EXPECT_NE(log_.Take().find("[red]Failed![/]"), std::string::npos);
    EXPECT_FALSE(font_->IsOpen());
    // The build's failure leaves the font's target as it was.
    EXPECT_EQ(font_->GetTarget(), target);
    EXPECT_EQ(font_->GetRefCount(), 1u) << "the failed atlas let go of its font";
    font_->SetTarget(nullptr);
    // Brings the texture module back before TearDown releases the font.
    ASSERT_TRUE(TextureInitialize());
}
