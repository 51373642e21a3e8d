/*
 * Tests the font manager's stack and the public font API on a device fixture. They check the
 * capacity and reference counting of pushes, that formatted text is drawn once with the top font,
 * and that finalising the module releases fonts still on the stack and leaves every later call a
 * no-op.
 */
#include "engine/render2d/font_test_support.h"

using namespace r2dtest;

using FontMgrTest = FontDeviceTest;

TEST_F(FontMgrTest, TheStackHoldsSixteenFontsEachWithAReference)
{
    CFont* font = FontCreate(kGothic, 12, false, false);
    ASSERT_NE(font, nullptr);
    CFontMgr* manager = FontGetManager();
    for (int i = 0; i < 17; ++i)
        FontPush(font, false);
    EXPECT_EQ(manager->GetTop(), CFontMgr::kCapacity - 1);
    // One reference from creation plus one per accepted push: 1 + 16 = 17.
    EXPECT_EQ(font->GetRefCount(), 1u + CFontMgr::kCapacity) << "the 17th push takes no reference";
    EXPECT_TRUE(font->IsOpen());
    FontPush(nullptr, false);
    EXPECT_EQ(manager->GetTop(), CFontMgr::kCapacity - 1);
    for (int i = 0; i < CFontMgr::kCapacity; ++i)
        FontPop();
    EXPECT_EQ(manager->GetTop(), -1);
    EXPECT_EQ(font->GetRefCount(), 1u);
    // The last Pop's End closes it, even though the font was pushed sixteen times.
    EXPECT_FALSE(font->IsOpen());
    FontPop(); // nothing to pop
    EXPECT_EQ(font->GetRefCount(), 1u);
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    TextureRelease(font);
}

TEST_F(FontMgrTest, DrawTextFormatsOnceAndDrawsWithTheTopFont)
{
    BeginFrame(kBlack);
    // No font has been pushed yet, so every draw answers 0 or false and the frame stays black.
    EXPECT_EQ(FontDrawText(10, 10, kWhite, "%d%%", 50), 0) << "no current font";
    EXPECT_EQ(FontGetManager()->DrawTextBS(10, 10, kWhite, "A"), 0);
    EXPECT_FALSE(FontGetManager()->DrawChar(10, 10, kWhite, 'A'));
    EndFrame();
    for (uint32_t pixel : BackBuffer())
        ASSERT_EQ(pixel, kBlack);

    CFont* small = FontCreate(kGothic, 12, false, false);
    CFont* large = FontCreate(kGothic, 20, false, false);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    FontPush(small, true);
    FontPush(large, true);
    // Popping the large font leaves the small one current, which the comparison below relies on.
    FontPop();
    // A doubled percent sign is one percent sign; a percent sign that formatting produced stays.
    BeginFrame(kBlack);
    // "%d%% %s" with 50 and "%d" yields "50% %d"; the "%d" it produces must not be formatted
    // again.
    const int32_t formatted = FontDrawText(10, 10, kWhite, "%d%% %s", 50, "%d");
    EndFrame();
    const Pixels viaApi = BackBuffer();
    BeginFrame(kBlack);
    const int32_t plain = small->DrawText(10, 10, kWhite, "50% %d");
    EndFrame();
    EXPECT_EQ(formatted, plain);
    // Six single-byte characters at half of the 12-pixel cell each: 6 * 6 = 36.
    EXPECT_EQ(formatted, 6 * 6);
    EXPECT_EQ(viaApi, BackBuffer());
    int32_t lit = 0;
    for (uint32_t pixel : viaApi)
        lit += pixel == kWhite;
    // More than 20 white pixels shows the text really reached the back buffer, not just an equal
    // width.
    EXPECT_GT(lit, 20);
    FontPop();
    TextureRelease(small);
    TextureRelease(large);
}

TEST_F(FontMgrTest, FinalisingReleasesStackedAndHeldFonts)
{
    CFont* font = FontCreate(kGothic, 12, false, false);
    ASSERT_NE(font, nullptr);
    FontPush(font, false);
    FontPush(font, false);
    log_.Take();
    // Finalising must pop both stack entries and drop the creation reference before the
    // destructor's log line appears; the test releases nothing itself.
    FontFinalize();
    EXPECT_NE(log_.Take().find("[red]CFont Destruct[/]"), std::string::npos);
    EXPECT_EQ(FontGetManager(), nullptr);
    // Every call without the module is ignored.
    EXPECT_EQ(FontCreate(kGothic, 12, false, false), nullptr);
    FontPush(nullptr, false);
    FontPop();
    EXPECT_EQ(FontDrawText(0, 0, kWhite, "A"), 0);
}
