#include "engine/model3d/font_sprite3d.h"

#include "engine/model3d/sprite3d.h"
#include "engine/render2d/font_code_index.h"
#include "engine/render2d/primitive2d_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A small LFD file: font size 10, one 32 x 16 sheet "sheet0". Glyph 0 is 'A' (cell 0..4 x 0..12,
// bearing 1), glyph 1 is 'B' (cell 8..12 x 0..12, bearing 0).
std::vector<uint8_t> MakeLfd()
{
    std::vector<uint8_t> f(25700 + 32 + 12 * 2, 0);
    auto u16 = [&](size_t at, uint16_t v) {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    f[0] = 'L';
    f[1] = 'F';
    f[2] = 'D';
    f[4] = 10;
    f[5] = 1;
    u16(6, 32);
    u16(8, 16);
    u16(10, 2);
    for (uint32_t slot = 0; slot < kFontIndexSize; ++slot)
        u16(12 + size_t { slot } * 2, 0xFFFF);
    u16(12 + size_t { CodeToIndex('A') } * 2, 0);
    u16(12 + size_t { CodeToIndex('B') } * 2, 1);
    std::memcpy(f.data() + 25700, "sheet0", 6);
    const size_t records = 25700 + 32;
    f[records + 1] = 1;
    f[records + 2] = 4;
    u16(records + 8, 4);
    u16(records + 10, 12);
    f[records + 12 + 2] = 4;
    u16(records + 12 + 4, 8);
    u16(records + 12 + 8, 12);
    u16(records + 12 + 10, 12);
    return f;
}

std::vector<uint8_t> MakeSheetTga()
{
    std::vector<uint8_t> file(18, 0);
    file[2] = 2;
    file[12] = 32;
    file[14] = 16;
    file[16] = 32;
    file[17] = 0x28;
    file.resize(18 + 32 * 16 * 4, 0xFF);
    return file;
}

class FontSprite3DTest : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        ASSERT_TRUE(Sprite3DInitialize());
        ASSERT_TRUE(FontSprite3DInitialize());
        WriteFile("font.lfd", MakeLfd());
        WriteFile("sheet0.tga", MakeSheetTga());
        font_ = FontSprite3DGetManager()->CreateFromFile("font.lfd", ".tga", 600);
        ASSERT_NE(font_, nullptr);
        ASSERT_EQ(font_->GetSheetCount(), 1u);
        sprite_ = font_->GetSprite(0);
        ASSERT_NE(sprite_, nullptr);
    }
    void TearDown() override
    {
        if (font_)
            font_->Release();
        FontSprite3DFinalize();
        Sprite3DFinalize();
        Primitive2DFixture::TearDown();
    }
    // The centre of each quad drawn: the middle of its first triangle's first and third corners
    // (24-byte vertices: position, colour, one UV pair).
    std::vector<std::pair<float, float>> Centres() const
    {
        std::vector<std::pair<float, float>> out;
        for (uint32_t q = 0; q + 6 <= sprite_->GetVertexCount(); q += 6) {
            float a[3], c[3];
            std::memcpy(a, sprite_->GetStore() + size_t { q } * 24, 12);
            std::memcpy(c, sprite_->GetStore() + size_t { q + 2 } * 24, 12);
            out.emplace_back((a[0] + c[0]) / 2, (a[1] + c[1]) / 2);
        }
        return out;
    }
    // The height of the first quad.
    float FirstHeight() const
    {
        float a[3], c[3];
        std::memcpy(a, sprite_->GetStore(), 12);
        std::memcpy(c, sprite_->GetStore() + 2 * 24, 12);
        return a[1] - c[1];
    }

    CFontSprite3D* font_ = nullptr;
    CSprite3D* sprite_ = nullptr;
};

TEST_F(FontSprite3DTest, ColumnsOfTheWidestLine)
{
    struct Case {
        const char* text;
        uint32_t columns;
    };
    for (const Case& c :
        { Case { "ab\tc\nabcdefg", 7 }, Case { "", 0 }, Case { "\x82\xA0", 2 }, Case { "abc\n\tx", 5 } })
        EXPECT_EQ(font_->GetStringColumns(c.text), c.columns) << c.text;
}

TEST_F(FontSprite3DTest, LayoutsPlaceGlyphsAroundTheStylePosition)
{
    // F = 10 and height 10: one font pixel is one world unit. The layout's y runs down the style.
    using Draw = bool (CFontSprite3D::*)(const char*, const CStyle*, float, uint32_t);
    struct Case {
        const char* name;
        Draw draw;
        const char* text;
        std::vector<std::pair<float, float>> centres;
    };
    const Case cases[] = {
        // Two columns: the pen starts at x -5, y 5; A is 4 wide, advance 5.
        { "proportional", &CFontSprite3D::DrawString, "AB", { { -3, -5 }, { 2, -5 } } },
        // Bearing 1, half the cell height down, single bytes advance half the font size.
        { "fixed pitch", &CFontSprite3D::DrawStringEx, "AA", { { -2, -11 }, { 3, -11 } } },
        { "proportional new line goes down", &CFontSprite3D::DrawString, "A\nA", { { -0.5f, -5 }, { -0.5f, -15 } } },
        { "fixed-pitch new line goes up", &CFontSprite3D::DrawStringEx, "A\nA", { { 0.5f, -11 }, { 0.5f, -1 } } },
        // Spaces, tabs, backspaces and glyphless characters only move the pen.
        { "controls", &CFontSprite3D::DrawString, "\t \bCA", { { 42, -5 } } },
        { "fixed-pitch glyphless advance", &CFontSprite3D::DrawStringEx, "CA", { { 8, -11 } } },
    };
    CStyle style;
    style.SetPosition(100, 0, 0);
    style.Update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        font_->Clear();
        (font_->*c.draw)(c.text, &style, 10.0f, 0xFFFFFFFF);
        const auto got = Centres();
        ASSERT_EQ(got.size(), c.centres.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].first, c.centres[i].first + 100) << i;
            EXPECT_FLOAT_EQ(got[i].second, c.centres[i].second) << i;
        }
    }
    // Proportional quads are the cell height scaled; fixed-pitch ones the requested height.
    font_->Clear();
    font_->DrawString("A", &style, 20.0f, 0xFFFFFFFF);
    EXPECT_FLOAT_EQ(FirstHeight(), 24.0f);
    font_->Clear();
    font_->DrawStringEx("A", &style, 20.0f, 0xFFFFFFFF);
    EXPECT_FLOAT_EQ(FirstHeight(), 20.0f);
}

TEST_F(FontSprite3DTest, AMissingFileFailsTheCreate)
{
    log_.Take();
    EXPECT_EQ(FontSprite3DGetManager()->CreateFromFile("missing.lfd", ".tga", 600), nullptr);
    EXPECT_NE(log_.Take().find("[red]Failed!"), std::string::npos);
}

} // namespace
