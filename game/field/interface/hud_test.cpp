/*
 * Drives the popup ring and the status panels on a render device and reads back screen pixels. The
 * fixture publishes its own option data and overlay state, so a test opens the overlay by changing
 * overlayState_. TearDown ends any conversation, withdraws that overlay and resets the field,
 * sprites and party sprite sets before the device goes.
 */
#include "game/field/interface/hud.h"

#include "game/field/interface/conversation.h"
#include "game/field/interface/field_sprites.h"
#include "game/framework/option_switches.h"
#include "tests/support/field/field_draw_test_support.h"
#include "tests/support/field/field_test_support.h"

#include <climits>

namespace {

using fieldtest::CellColour;
using fieldtest::LoadSolidSheet;

class HudTest : public r2dtest::DeviceTest {
protected:
    void SetUp() override
    {
        r2dtest::DeviceTest::SetUp();
        fieldtest::ResetField();
        PublishOptionOverlay(&options_, &overlayState_);
    }
    void TearDown() override
    {
        ConvActive = 0;
        PublishOptionOverlay(nullptr, nullptr);
        fieldtest::ResetField();
        ResetFieldSprites();
        ResetPartySpriteSets();
        r2dtest::DeviceTest::TearDown();
    }

    // Columns of row y showing the colour: how many, and the first.
    struct RowRun {
        int count = 0, first = -1;
    };
    // Scans one screen row for a colour: the count gives a drawn width and first gives its left
    // edge.
    static RowRun Run(int32_t y, uint32_t colour)
    {
        int count = 0, first = -1;
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            if (Pixel(x, y) == colour) {
                count += 1;
                if (first < 0)
                    first = x;
            }
        }
        return { count, first };
    }

    static void PopupFrame()
    {
        BeginFrame();
        UpdateDrawPopups();
        EndFrame();
    }

    OptinoData options_;
    uint32_t overlayState_ = 0;
};

TEST_F(HudTest, TheThirtyFirstPopupOverwritesTheOldest)
{
    GameObject* player = fieldtest::PlacePlayer(0, 100, 300);
    for (int32_t value = 1; value <= 31; ++value)
        SpawnPopup(player, value, 0);
    // The 31st value wraps to slot 0; slot 1 still holds the second value and is overwritten next.
    EXPECT_EQ(PopupRing[0].value, 31);
    EXPECT_EQ(PopupRing[1].value, 2);
    EXPECT_EQ(NextPopup, 1);
    // A field change leaves none behind.
    ResetFieldCombat();
    EXPECT_EQ(NextPopup, 0);
    for (const NumberPopup& popup : PopupRing)
        EXPECT_EQ(popup.life, 0);
}

TEST_F(HudTest, AFourDigitPopupLiesFortyFivePixelsLeftOfAOneDigitOne)
{
    LoadSolidSheet(FieldSheets.damage, "damage.png", 10, 5, 6, 8, 3);
    GameObject* player = fieldtest::PlacePlayer(0, 100, 200);
    SpawnPopup(player, 1234, 2);
    SpawnPopup(player, 5, 3);
    // Spawning shifts 10 pixels per extra digit: 100 - 30 - 5 = 65 for four digits and 100 - 0 - 5
    // = 95 for one. Drawing moves each by 5 - 5 x digits more, to 50 and 95, which are 45 apart.
    EXPECT_EQ(PopupRing[0].x, 65);
    EXPECT_EQ(PopupRing[1].x, 95);
    EXPECT_EQ(PopupRing[0].digits, 4);
    for (int frame = 0; frame < 6; ++frame)
        PopupFrame();
    ASSERT_EQ(PopupRing[1].life, 44) << "drawn at its own size from here on";
    const int32_t y = PopupRing[1].y;
    const auto one = Run(y, CellColour(3, 21)); // digit 1 of set 2
    const auto five = Run(y, CellColour(3, 35)); // digit 5 of set 3
    ASSERT_GT(one.first, 0);
    ASSERT_GT(five.first, 0);
    EXPECT_EQ(five.first - one.first, 45);
    EXPECT_EQ(five.first, 92);
    EXPECT_EQ(five.count, 6);
}

TEST_F(HudTest, AKindOnePopupShrinksFromFourTimesItsSize)
{
    LoadSolidSheet(FieldSheets.damage, "damage.png", 10, 5, 6, 8, 4);
    GameObject* player = fieldtest::PlacePlayer(0, 160, 240);
    SpawnPopup(player, 5, 1);
    std::vector<int> widths;
    for (int frame = 0; frame < 7; ++frame) {
        PopupFrame();
        widths.push_back(Run(PopupRing[0].y, CellColour(4, 15)).count);
    }
    // Lives 49 down to 45 scale a 6-pixel digit by 4, 3, 2, 1 and 0; from life 44 it draws at its
    // own size.
    const std::vector<int> expected = { 24, 18, 12, 6, 0, 6, 6 };
    EXPECT_EQ(widths, expected);
}

TEST_F(HudTest, PopupsRiseAndMoneyRisesOnePixelAFrameUntilItsLifeIsFive)
{
    GameObject* player = fieldtest::PlacePlayer(0, 100, 200);
    player->height = -20;
    SpawnPopup(player, 250, kPopupMoney);
    const NumberPopup& money = PopupRing[0];
    // The start y is height + depth - 140 = -20 + 200 - 140, and the floor is depth - 40, with
    // depth 200 here.
    EXPECT_EQ(money.y, 40);
    EXPECT_EQ(money.floor, 160);
    EXPECT_EQ(money.vy, -1);
    int visible = 0;
    int32_t lastY = money.y;
    for (int frame = 1; money.life > 0; ++frame) {
        UpdateDrawPopups();
        visible += money.life > 5 ? 1 : 0;
        // On the first frame vy -1 moves -1 / 2 = 0 pixels; after that vy is held at -2, which is
        // one pixel a frame.
        if (frame >= 2) {
            EXPECT_EQ(money.y, lastY - 1) << "frame " << frame;
        }
        lastY = money.y;
    }
    // Lives 49 down to 6 are drawn, which is 44 frames.
    EXPECT_EQ(visible, 44);

    SpawnPopup(player, 7, 0);
    const NumberPopup& damage = PopupRing[1];
    std::vector<int32_t> steps;
    for (int frame = 0; frame < 5; ++frame) {
        const int32_t before = damage.y;
        UpdateDrawPopups();
        steps.push_back(damage.y - before);
    }
    // vy rises by 1 a frame from -8 to -5, and each step moves half of it, truncated toward zero.
    EXPECT_EQ(steps, (std::vector<int32_t> { -4, -3, -3, -2, -2 }));
    EXPECT_LT(damage.y, damage.floor);
}

TEST_F(HudTest, PanelsSlideAwayInTwentyFramesDuringAConversationOrWhileTheOverlayIsOpen)
{
    fieldtest::PlacePlayer(0, 100, 300);
    fieldtest::PlacePlayer(2, 200, 300);
    auto slide = [](int frames) {
        for (int i = 0; i < frames; ++i)
            DrawHud();
    };
    ConvActive = 1;
    slide(1);
    // At 10 pixels a frame, 20 frames reach -200, where the clamp holds the panel.
    EXPECT_EQ(PartySpriteSets[0].panelOffset, -10);
    slide(19);
    EXPECT_EQ(PartySpriteSets[0].panelOffset, -200);
    EXPECT_EQ(PartySpriteSets[2].panelOffset, -200);
    EXPECT_EQ(PartySpriteSets[1].panelOffset, 0) << "an empty slot has no panel";
    slide(5);
    EXPECT_EQ(PartySpriteSets[0].panelOffset, -200);
    ConvActive = 0;
    slide(20);
    EXPECT_EQ(PartySpriteSets[0].panelOffset, 0);
    // This overlay state opens the overlay, so the panels slide away again at 10 pixels a frame.
    overlayState_ = 2;
    slide(3);
    EXPECT_EQ(PartySpriteSets[0].panelOffset, -30);
}

TEST_F(HudTest, BarsShowTheirShareOfThePanelWidth)
{
    // A 1 x 3 bar sheet with 160 x 12 cells, each row found by its own colour.
    LoadSolidSheet(FieldSheets.bars, "bars.png", 1, 3, 160, 12, 5);
    GameObject* player = fieldtest::PlacePlayer(0, 100, 300);
    player->stats.maxHp = 30;
    player->stats.hp = 15;
    player->stats.level = 16;
    // Halfway between the previous and the current level's totals, so the share is 0.5.
    player->stats.exp = (ExpTable[15] + ExpTable[16]) / 2;
    BeginFrame();
    DrawHud();
    EndFrame();
    // HP from (40, 19), 114 pixels when full; experience from (5, 52), 147 when full.
    EXPECT_EQ(Run(20, CellColour(5, 0)).count, 57);
    EXPECT_EQ(Run(20, CellColour(5, 0)).first, 40);
    // 147 x 0.5 = 73.5, truncated to 73.
    EXPECT_EQ(Run(53, CellColour(5, 2)).count, 73);
    EXPECT_EQ(Run(53, CellColour(5, 2)).first, 5);
}

TEST_F(HudTest, BarWidthsStayBetweenEmptyAndFull)
{
    struct Case {
        int32_t value, maximum, width;
    };
    const Case cases[] = {
        { 40, 40, 114 },
        { 1, 40, 2 },
        { 0, 40, 0 },
        { 80, 40, 114 }, // above the maximum once equipment came off
        { -5, 40, 0 },
        { INT_MAX, 1, 114 }, // no overflow
        { 10, 0, 0 },
    };
    // 1 of 40 truncates 2.85 to 2; INT_MAX times 114 would overflow 32 bits, and a zero maximum
    // gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(HudBarWidth(c.value, c.maximum, 114), c.width) << c.value << "/" << c.maximum;
}

TEST_F(HudTest, ExperienceShareBetweenThePreviousAndTheCurrentLevel)
{
    struct Case {
        int32_t exp, level;
        float share;
    };
    const Case cases[] = {
        { 900, 16, 0.5f }, // halfway between 830 and 970: "50.0%"
        { 2, 0, 0.5f }, // level 0 counts from 0
        { 100, 16, 0.0f }, // below the previous level's value
        { 5000, 16, 1.0f },
        { 50, 119, 0.5f }, // an empty table entry counts as 100
        { 50, 500, 0.5f }, // levels beyond the table read its last entry
        { 2, -3, 0.5f },
    };
    // A level of -3 clamps to 0, so it matches the level-0 case.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ExperienceShare(c.exp, c.level), c.share) << c.exp << " at level " << c.level;
}

} // namespace
