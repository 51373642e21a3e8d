/*
 * Checks CFont, which rasterises a system face into the back buffer, into textures or into any
 * locked target. The fixture opens a 12-point gothic CFont and, beside it, the same face at that
 * size straight from the glyph layer; drawn pixels are compared with that reference's 1-bit or
 * grey glyphs, and pen advances with its ABC widths. Drawing and measuring work only between
 * FontPush/FontPop or Begin/End; outside them they do nothing and return 0 or false. MemoryFont
 * swaps the locked target for a plain buffer so that every pixel-format writer can be read back.
 */
#include "engine/render2d/font_test_support.h"
#include "engine/render2d/zoro3d_formats.h"

#include <cstring>
#include <vector>

using namespace r2dtest;

namespace {

class FontTest : public FontDeviceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FontDeviceTest::SetUp());
        // Size 12 matches Reference(12) below, so the reference metrics describe exactly what this
        // font draws.
        font_ = FontCreate(kGothic, 12, false, false);
        ASSERT_NE(font_, nullptr) << "the Japanese gothic face (fonts-ipafont-gothic) is needed";
        reference_ = Reference(12);
        ASSERT_TRUE(reference_);
        // h_ is the cell unit the layout cases use: fixed layout moves a single-byte character by
        // h_ / 2 and a double-byte one by h_.
        h_ = reference_->metrics().height;
        ascent_ = reference_->metrics().ascent;
    }
    void TearDown() override
    {
        TextureRelease(font_);
        FontDeviceTest::TearDown();
    }

    plat::glyph::AbcWidths Abc(uint16_t code) const { return reference_->abc_widths(code).value(); }

    // Checks the back buffer around a glyph drawn on the line at penY against the face's 1-bit glyph, its
    // box's left edge at `left`, the first `cut` columns missing; `margin` pixels around the box
    // must stay clear (to the left only as far as `leftMargin`).
    void ExpectMonoGlyphAt(uint16_t code, int32_t left, int32_t penY, int32_t cut = 0, int32_t leftMargin = 2)
    {
        const auto glyph = reference_->render(code, plat::glyph::Mode::Mono);
        ASSERT_TRUE(glyph);
        const auto& m = glyph->metrics;
        // The baseline sits at penY + ascent_, and origin_y is the box's height above it; e.g.
        // penY 30, ascent 10, origin_y 9 gives a box top of 31.
        const int32_t top = penY + ascent_ - m.origin_y;
        int32_t lit = 0;
        for (int32_t y = top - 2; y < top + static_cast<int32_t>(m.black_box_y) + 2; ++y) {
            // The scan is clamped at column 0, so a glyph drawn at a negative x, such as -3, is
            // checked only on the screen.
            for (int32_t x = std::max(0, left + cut - leftMargin); x < left + static_cast<int32_t>(m.black_box_x) + 2;
                 ++x) {
                const int32_t gx = x - left, gy = y - top;
                const bool set
                    = gx >= cut && gy >= 0 && glyph->at(static_cast<uint32_t>(gx), static_cast<uint32_t>(gy));
                ASSERT_EQ(Pixel(x, y), set ? kWhite : kBlack) << "glyph " << code << " at " << gx << "," << gy;
                lit += set;
            }
        }
        // Without this, a face that drew nothing would pass, since every pixel would be black as
        // expected.
        EXPECT_GT(lit, 0);
    }

    CFont* font_ = nullptr;
    std::unique_ptr<plat::glyph::Font> reference_;
    int32_t h_ = 0;
    int32_t ascent_ = 0;
};

} // namespace

TEST_F(FontTest, TextLandsOnTheBackBufferAsTheFacesOneBitGlyphs)
{
    FontPush(font_, false);
    BeginFrame(kBlack);
    EXPECT_EQ(font_->DrawText(20, 30, kWhite, "A"), h_ / 2);
    EXPECT_TRUE(font_->DrawChar(-3, 60, kWhite, 'A'));
    EndFrame();
    // The glyph box begins at the pen plus the character's a bearing.
    ExpectMonoGlyphAt('A', 20 + Abc('A').a, 30);
    // Three columns cut at the left edge, and none of them wrapped onto the row above.
    ExpectMonoGlyphAt('A', -3, 60, 3);
    // The back buffer is stored row by row, so a clipped column that wrapped would show up at the
    // right end of the row above.
    for (int32_t y = 50; y < 80; ++y)
        for (int32_t x = kScreenWidth - 8; x < kScreenWidth; ++x)
            ASSERT_EQ(Pixel(x, y), kBlack) << x << "," << y;
    FontPop();
}

TEST_F(FontTest, LayoutsMoveThePenByTheirRules)
{
    // In proportional layout each glyph moves the pen by its black width b only, with no bearings.
    const int32_t a = Abc('A').b, b = Abc('B').b;
    struct Case {
        const char* text;
        bool proportional;
        int32_t width;
    };
    // In fixed layout the width counts from the last line start, so "AB\r\nA" measures one half
    // cell. A tab adds its own a bearing plus four cells; e.g. "A\tB" is h_ / 2 + a + 4 h_ + h_ /
    // 2. A proportional backspace steps back a whole h_.
    const Case cases[] = {
        { "AB", false, h_ },
        { "亜", false, h_ },
        { "A B", false, 3 * h_ / 2 },
        { "　", false, h_ },
        { "A\tB", false, h_ / 2 + Abc('\t').a + 4 * h_ + h_ / 2 },
        { "AB\r\nA", false, h_ / 2 },
        { "AB", true, a + b },
        { "A B", true, a + h_ / 2 + b },
        { "A\bB", true, a - h_ + b },
        { "A\r\nB", true, b },
        { "", false, 0 },
    };
    FontPush(font_, false);
    BeginFrame(kBlack);
    for (const Case& c : cases) {
        const int32_t width
            = c.proportional ? font_->DrawTextBS(10, 10, kWhite, c.text) : font_->DrawText(10, 10, kWhite, c.text);
        EXPECT_EQ(width, c.width) << c.text << (c.proportional ? " proportional" : " fixed");
    }
    EndFrame();

    // CR and LF each start a line: the A after them is two lines down; a double-byte character
    // takes a whole cell before the next.
    BeginFrame(kBlack);
    font_->DrawText(10, 10, kWhite, "\r\nA");
    font_->DrawText(100, 100, kWhite, "亜A");
    font_->DrawTextBS(200, 100, kWhite, "AB");
    EndFrame();
    // CR and LF each count as a line, so "\r\n" puts the A two lines down at 10 + 2 * h_.
    ExpectMonoGlyphAt('A', 10 + Abc('A').a, 10 + 2 * h_);
    ExpectMonoGlyphAt('A', 100 + h_ + Abc('A').a, 100);
    // The A ends where the B begins.
    ExpectMonoGlyphAt('B', 200 + a, 100, 0, 0);
    FontPop();
}

TEST_F(FontTest, TextSizeSumsWholeAdvancesOfTheLastLine)
{
    const auto advance = [&](uint16_t code) {
        const auto abc = Abc(code);
        return abc.a + static_cast<int32_t>(abc.b) + abc.c;
    };
    // Before Begin the font is closed.
    EXPECT_EQ(font_->GetTextSize("AB"), 0) << "a closed font measures nothing";
    font_->Begin(false);
    // Measuring, unlike proportional drawing, sums a + b + c for each character.
    EXPECT_EQ(font_->GetTextSize("AB"), advance('A') + advance('B'));
    EXPECT_EQ(font_->GetTextSize("A\nAB"), advance('A') + advance('B'));
    // The format string is expanded first, so "%d%%" with 12 measures the same as "12%%", which
    // also prints as "12%".
    EXPECT_EQ(font_->GetTextSize("%d%%", 12), font_->GetTextSize("12%%"));
    EXPECT_EQ(font_->GetTextSize("A\tA"), 2 * advance('A') + Abc('\t').a + 4 * h_);
    EXPECT_EQ(font_->GetTextSize("　"), h_);
    ABC abc;
    EXPECT_TRUE(font_->MeasureChar('A', &abc));
    EXPECT_EQ(abc.b, Abc('A').b);
    // Bytes that make no character measure as nothing.
    EXPECT_FALSE(font_->MeasureChar(0x81AD, &abc));
    // On failure the ABC values are still filled, and their sum is 0.
    EXPECT_EQ(abc.a + static_cast<int32_t>(abc.b) + abc.c, 0);
    font_->End();
}

TEST_F(FontTest, AClosedFontDrawsNothing)
{
    BeginFrame(kBlack);
    EXPECT_EQ(font_->DrawText(10, 10, kWhite, "AB"), 0);
    EXPECT_EQ(font_->DrawTextBSAA(10, 10, kWhite, "AB"), 0);
    EXPECT_FALSE(font_->DrawChar(10, 40, kWhite, 'A'));
    ABC abc;
    EXPECT_FALSE(font_->MeasureChar('A', &abc));
    EndFrame();
    // Every pixel must stay black, proving the calls above neither drew nor half-drew anything.
    for (uint32_t pixel : BackBuffer())
        ASSERT_EQ(pixel, kBlack);
}

TEST_F(FontTest, TextureTargetsTakeOneBitAndAntialiasedGlyphs)
{
    CTexture* plain = TextureCreate(64, 32, FormatKind::AlphaUncompressedFirst);
    CTexture* smooth = TextureCreate(64, 32, FormatKind::AlphaUncompressedFirst);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(smooth, nullptr);
    ASSERT_EQ(plain->GetFormat(), zfmt::A8R8G8B8);
    font_->SetTarget(plain);
    // SetTarget holds a reference on its texture, and replacing the target gives that reference
    // back, as the count of 1 below shows.
    EXPECT_EQ(plain->GetRefCount(), 2u);
    font_->Begin(true);
    EXPECT_EQ(font_->DrawText(0, 0, 0xFF8040C0, "亜"), h_);
    font_->End();
    font_->SetTarget(smooth);
    EXPECT_EQ(plain->GetRefCount(), 1u);
    font_->Begin(true);
    EXPECT_EQ(font_->DrawTextAA(0, 0, 0xFF8040C0, "亜"), h_);
    font_->End();
    font_->SetTarget(nullptr);

    const auto mono = reference_->render(0x889F, plat::glyph::Mode::Mono);
    const auto gray = reference_->render(0x889F, plat::glyph::Mode::Gray65);
    ASSERT_TRUE(mono && gray);
    // Text drawn at (0, 0) puts the box at the a bearing across and at ascent_ - origin_y down.
    const int32_t left = Abc(0x889F).a, top = ascent_ - mono->metrics.origin_y;
    int32_t pitch = 0;
    void* bits = nullptr;
    ASSERT_TRUE(plain->Lock(nullptr, &pitch, &bits, nullptr, nullptr, nullptr));
    const auto texel = [&](const void* base, int32_t x, int32_t y) {
        uint32_t v = 0;
        std::memcpy(&v, static_cast<const uint8_t*>(base) + size_t(y) * pitch + size_t(x) * 4, 4);
        return v;
    };
    int32_t partial = 0;
    for (uint32_t y = 0; y < mono->metrics.black_box_y; ++y)
        for (uint32_t x = 0; x < mono->metrics.black_box_x; ++x)
            ASSERT_EQ(texel(bits, left + x, top + y), mono->at(x, y) ? 0xFF8040C0u : 0u) << x << "," << y;
    plain->Unlock();
    ASSERT_TRUE(smooth->Lock(nullptr, &pitch, &bits, nullptr, nullptr, nullptr));
    for (uint32_t y = 0; y < gray->metrics.black_box_y; ++y) {
        for (uint32_t x = 0; x < gray->metrics.black_box_x; ++x) {
            // Each grey level goes through kLevels to become the texel's alpha, while the colour
            // bytes stay those of the draw colour.
            const uint32_t level = glyph_pixels::kLevels[gray->at(x, y)];
            ASSERT_EQ(texel(bits, left + x, top + y), level << 24 | 0x8040C0u) << x << "," << y;
            partial += level > 0 && level < 255;
        }
    }
    smooth->Unlock();
    // Some levels between 0 and 255 must appear, or the antialiased path would just be 1-bit
    // output with a different table.
    EXPECT_GT(partial, 0) << "an antialiased glyph has edge levels";
    TextureRelease(plain);
    TextureRelease(smooth);
}

namespace {

// A font whose target is a buffer in memory of any pixel format, for the formats the device has
// no textures of.
class MemoryFont : public CFont {
public:
    using CFont::CFont;
    // format is the zfmt code reported from LockTarget, and picks the writer CFont uses.
    uint32_t format = 0;
    uint32_t bytesPerPixel = 4;
    static constexpr uint32_t kWidth = 40, kHeight = 20;
    std::vector<uint8_t> pixels;

    void Reset(uint32_t fmt, uint32_t bpp)
    {
        format = fmt;
        bytesPerPixel = bpp;
        // Filling with zeros lets the test read any byte that was not drawn as 0.
        pixels.assign(size_t(kWidth) * kHeight * bpp, 0);
    }
    // The pitch is exactly one row of packed pixels, with no padding.
    bool LockTarget(int32_t* pitch, void** bits, uint32_t* width, uint32_t* height, uint32_t* fmt) override
    {
        *pitch = static_cast<int32_t>(kWidth * bytesPerPixel);
        *bits = pixels.data();
        *width = kWidth;
        *height = kHeight;
        *fmt = format;
        return true;
    }
    void UnlockTarget() override { }
    uint32_t At(uint32_t x, uint32_t y) const
    {
        uint32_t v = 0;
        // Only bytesPerPixel bytes are copied, so a 2-byte pixel leaves the upper bytes of v at
        // zero.
        std::memcpy(&v, &pixels[(size_t(y) * kWidth + x) * bytesPerPixel], bytesPerPixel);
        return v;
    }
};

} // namespace

TEST_F(FontTest, EveryTargetFormatGetsItsWriter)
{
    MemoryFont* font = NewObject<MemoryFont>(FontGetManager());
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->Create(kGothic, 12, false, false));
    const auto glyph = reference_->render('A', plat::glyph::Mode::Mono);
    ASSERT_TRUE(glyph);
    const int32_t left = 2 + Abc('A').a, top = 3 + ascent_ - glyph->metrics.origin_y;
    struct Case {
        uint32_t format;
        uint32_t bytesPerPixel;
        uint32_t pixel; // of 0xFF8040C0; 0 = nothing drawn
    };
    // The packed values follow from 0xFF8040C0. For R5G6B5: 0x80 >> 3 = 0x10, 0x40 >> 2 = 0x10 and
    // 0xC0 >> 3 = 0x18, giving 0x10 << 11 | 0x10 << 5 | 0x18 = 0x8218. X1R5G5B5 sets the top bit:
    // 0x8000 | 0x4000 | 0x100 | 0x18 = 0xC118.
    const Case cases[] = {
        { zfmt::A8R8G8B8, 4, 0xFF8040C0 },
        { zfmt::X8R8G8B8, 4, 0xFF8040C0 },
        { zfmt::R5G6B5, 2, 0x8218 },
        { zfmt::X1R5G5B5, 2, 0xC118 },
        { zfmt::A1R5G5B5, 2, 0xC118 },
        { zfmt::A4R4G4B4, 2, 0xF84C },
        { zfmt::X4R4G4B4, 2, 0xF84C },
        { zfmt::R8G8B8, 4, 0 },
        { zfmt::L8, 4, 0 },
    };
    font->Begin(false);
    for (const Case& c : cases) {
        font->Reset(c.format, c.bytesPerPixel);
        // The advance of 6 is returned even for the formats where nothing is written, so the pen
        // moves whether or not a writer exists.
        EXPECT_EQ(font->DrawText(2, 3, 0xFF8040C0, "A"), 6) << c.format;
        for (uint32_t y = 0; y < MemoryFont::kHeight; ++y) {
            for (uint32_t x = 0; x < MemoryFont::kWidth; ++x) {
                const int32_t gx = static_cast<int32_t>(x) - left, gy = static_cast<int32_t>(y) - top;
                const bool set = gx >= 0 && gy >= 0 && glyph->at(static_cast<uint32_t>(gx), static_cast<uint32_t>(gy));
                ASSERT_EQ(font->At(x, y), set ? c.pixel : 0u) << c.format << " at " << x << "," << y;
            }
        }
        // Without a texture of a format with alpha, the antialiased text is the 1-bit text.
        const std::vector<uint8_t> plain = font->pixels;
        font->Reset(c.format, c.bytesPerPixel);
        EXPECT_EQ(font->DrawTextAA(2, 3, 0xFF8040C0, "A"), 6);
        EXPECT_EQ(font->pixels, plain) << c.format;
    }
    font->End();
    font->Release();
}

TEST_F(FontTest, BadSizesAndMissingFacesGiveAFontOrNullAsTheyShould)
{
    log_.Take();
    // Sizes of 0, sizes above kMaxSize and 0xFFFFFFFF are all refused, whatever the bold and
    // italic flags are.
    EXPECT_EQ(FontCreate(kGothic, 0, false, false), nullptr);
    EXPECT_EQ(FontCreate(kGothic, CFont::kMaxSize + 1, false, false), nullptr);
    EXPECT_EQ(FontCreate(kGothic, 0xFFFFFFFF, true, true), nullptr);
    const std::string log = log_.Take();
    EXPECT_NE(log.find("[red]フォントサイズが範囲外です"), std::string::npos) << log;
    EXPECT_NE(log.find("[red]Failed![/]"), std::string::npos) << log;
    EXPECT_NE(log.find("[blue]CFont::Create[/]"), std::string::npos) << log;

    // A face the machine lacks falls to the Japanese gothic face; bold and italic still open.
    CFont* other = FontCreate("NoSuchFace", 20, true, true);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetSize(), 20u);
    EXPECT_NE(log_.Take().find("FONT FACE [ NoSuchFace ] : FONT SIZE [ 20 ]"), std::string::npos);
    TextureRelease(other);
    // The release drops the last reference, and the font's destructor logs this line.
    EXPECT_NE(log_.Take().find("[red]CFont Destruct[/]"), std::string::npos);
}
