/*
 * Google Test checks of code conversion, face lookup, font metrics and glyph rendering. Each font
 * test opens the default Japanese face through OPEN_OR_SKIP and is skipped, not failed, when none
 * is installed. The advance checks expect a fixed-pitch face in which full-width characters take a
 * whole cell.
 */
#include "platform/glyph/glyph.h"

#include <gtest/gtest.h>

namespace plat::glyph {
namespace {

    // Asks for the default face. The error text is dropped, since a null font only decides whether
    // the caller skips.
    std::unique_ptr<Font> open_or_skip(uint32_t size, bool bold = false, bool italic = false)
    {
        std::string error;
        auto font = Font::open({ "", size, italic, bold }, &error);
        return font;
    }

// GTEST_SKIP returns from the test body, so a missing font inside a loop ends the whole test, not
// just one pass.
#define OPEN_OR_SKIP(var, ...)                                                                                         \
    auto var = open_or_skip(__VA_ARGS__);                                                                              \
    if (!var)                                                                                                          \
    GTEST_SKIP() << "no Japanese face installed"

    TEST(GlyphCode, ConvertsShiftJisCodesToUnicode)
    {
        struct Case {
            uint16_t code;
            std::optional<char32_t> expected;
        };
        // Codes up to 0xFF are single bytes; larger ones are lead << 8 | trail, which
        // code_to_unicode splits back into bytes.
        const Case cases[] = {
            { 0x41, U'A' }, { 0x5C, U'\\' }, // the Windows code page keeps the backslash
            { 0xB1, U'\uFF71' }, // half-width katakana A
            { 0x8140, U'\u3000' }, { 0x82A0, U'\u3042' }, { 0x889F, U'\u4E9C' }, // first level-1 kanji
            { 0xEAA4, U'\u7199' }, // last level-2 kanji
            { 0x8740, U'\u2460' }, // NEC circled one
            { 0xFA40, U'\u2170' }, // IBM extension row
            { 0xFC4B, U'\u9ED1' }, // last IBM extension kanji
            { 0x80, std::nullopt }, { 0xA0, std::nullopt }, { 0xFD, std::nullopt },
            { 0x81AD, std::nullopt }, // unassigned
            { 0x8120, std::nullopt }, // trail byte out of range
            { 0x4142, std::nullopt }, // two single-byte characters are not one code
        };
        // code_to_unicode accepts a conversion only when it uses every byte and gives exactly one
        // code point; that is why 0x4142, two characters, yields nullopt.
        for (const auto& c : cases)
            EXPECT_EQ(code_to_unicode(c.code), c.expected) << std::hex << c.code;
    }

    TEST(GlyphFace, FindsAJapaneseFaceWhateverTheRequestedName)
    {
        std::string error;
        // An empty name goes straight to the IPAGothic and any-face fallbacks; when both fail, the
        // error must name the package to install.
        auto plain = find_japanese_face("", &error);
        if (!plain) {
            EXPECT_NE(error.find("fonts-ipafont-gothic"), std::string::npos);
            GTEST_SKIP() << error;
        }
        EXPECT_FALSE(plain->path.empty());
        // A face the machine doesn't have falls back to the same default; "ＭＳ ゴシック" is how
        // the system names its gothic face.
        auto missing = find_japanese_face("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", &error);
        ASSERT_TRUE(missing);
        // An unknown name falls through to the same fallbacks once its own query finds nothing, so
        // it must end on the same file.
        EXPECT_EQ(missing->path, plain->path);
        auto named = find_japanese_face("IPAGothic", &error);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->family, "IPAGothic");
    }

    TEST(GlyphFont, MetricsFillTheRequestedCell)
    {
        for (uint32_t size : { 10u, 20u, 13u }) {
            OPEN_OR_SKIP(font, size);
            const auto& m = font->metrics();
            EXPECT_EQ(m.height, static_cast<int32_t>(size));
            // open() guarantees this, because it takes descent as height minus the clamped ascent.
            EXPECT_EQ(m.ascent + m.descent, m.height);
            EXPECT_GT(m.ascent, m.descent);
            EXPECT_GT(m.ave_char_width, 0);
            EXPECT_GE(m.max_char_width, m.ave_char_width);
        }
        // Size 0 is refused before any face lookup.
        EXPECT_FALSE(Font::open({ "", 0 }));
    }

    TEST(GlyphFont, RendersAsciiAndKanjiInsideTheCell)
    {
        OPEN_OR_SKIP(font, 20);
        const auto& tm = font->metrics();
        // The codes mix half-width Latin (g has a descender), full-width kanji and kana, and
        // half-width katakana.
        for (uint16_t code : { 0x41, 0x67, 0x889F, 0x82A0, 0xB1 }) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(font->has_glyph(code));
            auto g = font->render(code, Mode::Gray8);
            ASSERT_TRUE(g);
            const auto& m = g->metrics;
            EXPECT_GT(m.black_box_x, 1u);
            EXPECT_GT(m.black_box_y, 1u);
            // One pixel of slack each way for rounding: the box must stay within the ascent above
            // and the descent below the baseline.
            EXPECT_LE(m.origin_y, tm.ascent + 1);
            EXPECT_GE(m.origin_y - static_cast<int32_t>(m.black_box_y), -tm.descent - 1);
            EXPECT_EQ(g->pitch % 4, 0u);
            EXPECT_GE(g->pitch, m.black_box_x);
            // The buffer is exactly pitch bytes for each of black_box_y rows, with no extra rows.
            EXPECT_EQ(g->bits.size(), size_t { g->pitch } * m.black_box_y);
            uint32_t inked = 0;
            for (uint32_t y = 0; y < m.black_box_y; ++y)
                for (uint32_t x = 0; x < m.black_box_x; ++x)
                    inked += g->at(x, y) > 0;
            EXPECT_GT(inked, 0u);
            auto abc = font->abc_widths(code);
            ASSERT_TRUE(abc);
            // This holds by construction, because abc_widths derives C from the advance.
            EXPECT_EQ(abc->a + static_cast<int32_t>(abc->b) + abc->c, m.advance);
        }
        // Fixed-pitch face: full-width characters advance a whole cell, half-width half of one.
        EXPECT_EQ(font->glyph_metrics(0x889F)->advance, 20);
        EXPECT_EQ(font->glyph_metrics(0x41)->advance, 10);
        EXPECT_EQ(font->glyph_metrics(0xB1)->advance, 10);
    }

    TEST(GlyphFont, BlankAndInvalidCodes)
    {
        OPEN_OR_SKIP(font, 10);
        // The ASCII space and the ideographic space both render empty, so both come back as the 1
        // x 1 blank box.
        for (uint16_t code : { 0x20, 0x8140 }) {
            auto g = font->render(code, Mode::Gray8);
            ASSERT_TRUE(g);
            EXPECT_EQ(g->metrics.black_box_x, 1u);
            EXPECT_EQ(g->metrics.black_box_y, 1u);
            EXPECT_EQ(g->at(0, 0), 0);
            EXPECT_GT(g->metrics.advance, 0);
        }
        // None of these codes is a CP932 character, so has_glyph, render and abc_widths all refuse
        // them.
        for (uint16_t code : { 0x80, 0x81AD, 0xFD40 }) {
            EXPECT_FALSE(font->has_glyph(code));
            EXPECT_FALSE(font->render(code, Mode::Gray8));
            EXPECT_FALSE(font->abc_widths(code));
        }
        EXPECT_FALSE(font->has_glyph(0x0A)); // a control code is no glyph
        auto g = font->render(0x41, Mode::Gray8);
        // Column black_box_x is one past the box, which at() reports as 0 without reading the
        // buffer.
        EXPECT_EQ(g->at(g->metrics.black_box_x, 0), 0); // outside the box reads blank
    }

    TEST(GlyphFont, MonoAndGrayLevelsAgreeOnShape)
    {
        OPEN_OR_SKIP(font, 20);
        auto gray = font->render(0x889F, Mode::Gray8);
        auto levels = font->render(0x889F, Mode::Gray65);
        auto mono = font->render(0x889F, Mode::Mono);
        ASSERT_TRUE(gray && levels && mono);
        EXPECT_EQ(levels->metrics.black_box_x, gray->metrics.black_box_x);
        EXPECT_EQ(mono->pitch % 4, 0u);
        EXPECT_GE(mono->pitch * 8, mono->metrics.black_box_x);
        uint32_t set = 0;
        for (uint32_t y = 0; y < gray->metrics.black_box_y; ++y)
            for (uint32_t x = 0; x < gray->metrics.black_box_x; ++x) {
                EXPECT_LE(levels->at(x, y), 64);
                // Gray65 is the Gray8 coverage rescaled with the rounding render() uses, so the
                // two must match pixel for pixel.
                EXPECT_EQ(levels->at(x, y), (gray->at(x, y) * 64 + 127) / 255);
                if (gray->at(x, y) == 255) {
                    EXPECT_EQ(levels->at(x, y), 64);
                }
            }
        for (uint32_t y = 0; y < mono->metrics.black_box_y; ++y)
            for (uint32_t x = 0; x < mono->metrics.black_box_x; ++x) {
                EXPECT_LE(mono->at(x, y), 1);
                set += mono->at(x, y);
            }
        // Thresholding at 128 must still keep a kanji's strokes: more than 20 pixels are set at
        // size 20.
        EXPECT_GT(set, 20u);
    }

    TEST(GlyphFont, BoldIsWiderAndFontsShareTheFace)
    {
        OPEN_OR_SKIP(plain, 20);
        OPEN_OR_SKIP(bold, 20, true);
        OPEN_OR_SKIP(italic, 20, false, true);
        EXPECT_EQ(plain->face().path, bold->face().path);
        // The one-pixel embolden adds exactly one to the advance and widens the black box.
        EXPECT_EQ(bold->glyph_metrics(0x889F)->advance, plain->glyph_metrics(0x889F)->advance + 1);
        EXPECT_GT(bold->glyph_metrics(0x889F)->black_box_x, plain->glyph_metrics(0x889F)->black_box_x);
        // Rendering with one font leaves the shared face as the other font expects it.
        auto before = plain->render(0x41, Mode::Gray8);
        // The italic render leaves a shear on the shared face. The plain font must still get
        // identical bits, because each load resets the transform.
        italic->render(0x41, Mode::Gray8);
        auto after = plain->render(0x41, Mode::Gray8);
        EXPECT_EQ(before->bits, after->bits);
        EXPECT_NE(italic->render(0x49, Mode::Gray8)->bits, plain->render(0x49, Mode::Gray8)->bits);
    }

} // namespace
} // namespace plat::glyph
