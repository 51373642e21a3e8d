/*
 * Checks the per-frame draw of the field's objects on a test device. Each test loads solid-colour
 * sheets whose every cell has its own known colour, places players and pool objects, runs one
 * frame of DrawFieldObjects and reads back screen pixels or the number of outline lines drawn. The
 * fixture publishes its own option switches so a test can turn on the hit-box switch, and it
 * creates the text writer's line list before each test. TearDown resets the field, the sprite
 * sheets, the party sprite sets, the ally targets and the registered primitive managers, so one
 * test's state does not reach the next.
 */
#include "game/field/world/field_draw.h"

#include "engine/render2d/line2d.h"
#include "engine/render2d/zoro3d.h"
#include "game/field/actors/acolyte_machine.h"
#include "game/field/interface/field_sprites.h"
#include "game/framework/option_switches.h"
#include "game/framework/text_writer.h"
#include "tests/support/field/field_draw_test_support.h"
#include "tests/support/field/field_test_support.h"

#include <climits>

namespace {

using fieldtest::CellColour;
using fieldtest::LoadSolidSheet;

// Distinct colour keys for LoadSolidSheet, so that CellColour(key, cell) tells which sheet and
// which cell a pixel came from.
constexpr uint32_t kPlayerSheet = 10, kPlayerSheet1 = 11, kShadow = 12, kItems = 13, kGauge = 14, kCursors = 15;

class FieldDrawTest : public r2dtest::DeviceTest {
protected:
    void SetUp() override
    {
        r2dtest::DeviceTest::SetUp();
        fieldtest::ResetField();
        // Publishing the fixture's options lets a test turn on drawing switches such as
        // drawHitBoxes; an overlay state of 0 leaves the overlay closed.
        PublishOptionOverlay(&options_, &overlayState_);
        ASSERT_TRUE(Line2DInitialize());
        TextWriter::lineList = Line2DCreate(TextWriter::kLineVertices);
        ASSERT_NE(TextWriter::lineList, nullptr);
    }
    void TearDown() override
    {
        TextWriter::lineList = nullptr;
        Line2DFinalize();
        // Unregisters every module's manager, so no module still points at this test's device when
        // the next test begins.
        for (size_t i = 0; i < static_cast<size_t>(Zoro3DModule::Count); ++i)
            Zoro3D_RegisterPrimitive2DManager(static_cast<Zoro3DModule>(i), nullptr);
        // The acolyte test sets an entry here; clearing all of them keeps a stale target out of
        // later draws.
        AllyTarget.fill(nullptr);
        PublishOptionOverlay(nullptr, nullptr);
        fieldtest::ResetField();
        ResetFieldSprites();
        ResetPartySpriteSets();
        r2dtest::DeviceTest::TearDown();
    }

    // A player whose sheets are 6 x 11 cells of 10 x 10 pixels.
    static GameObject* Player(int32_t slot, int32_t x, int32_t depth, int32_t job = 0)
    {
        GameObject* player = fieldtest::PlacePlayer(slot, x, depth, job);
        PlayerSpriteSet& set = PartySpriteSets[size_t(slot)];
        // Each slot's sheets are loaded only once and stay until ResetPartySpriteSets in TearDown.
        // 6 x 11 gives 66 cells per sheet, which is why cells from 66 on come from the second
        // sheet in the sprite test.
        if (set.sheets[0].GetCellCount() == 0) {
            LoadSolidSheet(set.sheets[0], "p0_" + std::to_string(slot) + ".png", 6, 11, 10, 10, kPlayerSheet);
            LoadSolidSheet(set.sheets[1], "p1_" + std::to_string(slot) + ".png", 6, 11, 10, 10, kPlayerSheet1);
        }
        player->spriteSet = &set;
        return player;
    }

    static void Frame()
    {
        // Clearing the line list first makes Lines() count only this frame's outlines.
        TextWriter::lineList->Clear();
        BeginFrame();
        DrawFieldObjects();
        EndFrame();
    }

    // Counts the pixels of one colour across a full screen row; the gauge test uses it to measure
    // a bar's width and the charge test to find digits.
    static int CountRow(int32_t y, uint32_t colour)
    {
        int count = 0;
        for (int32_t x = 0; x < kScreenWidth; ++x)
            count += Pixel(x, y) == colour ? 1 : 0;
        return count;
    }

    // Each line takes two vertices.
    static uint32_t Lines() { return TextWriter::lineList->GetVertexCount() / 2; }

    OptinoData options_;
    uint32_t overlayState_ = 0;
};

TEST_F(FieldDrawTest, DepthOrdersTheDrawAndEqualDepthsKeepPoolOrder)
{
    GameObject a, b;
    a.depth = 10;
    b.depth = 20;
    // The exact values -1 and 1 are required, not just their signs.
    EXPECT_EQ(CompareDepth(&a, &b), -1);
    EXPECT_EQ(CompareDepth(&b, &a), 1);
    EXPECT_EQ(CompareDepth(&a, &a), 0);

    LoadSolidSheet(FieldSheets.item, "item.png", 14, 1, 8, 8, kItems);
    CameraX = 0;
    // Three pick-ups over one another: two at one depth, the later record on top of the earlier,
    // and one nearer the back that is drawn first even though its record comes last.
    CreateObject(81, 0, 0, 100, -40, 150, 0, 0, 0, 0, -1);
    CreateObject(82, 0, 0, 100, -40, 150, 0, 0, 0, 0, -1);
    CreateObject(83, 0, 0, 100, -40, 149, 0, 0, 0, 0, -1);
    // Several frames are drawn so that an order depending on how the sort met equal depths would
    // show up in one of them.
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        // Sprites at (100 - 32, 150 - 64 + 14 - 30 - 40).
        EXPECT_EQ(Pixel(70, 32), CellColour(kItems, 3)) << "frame " << frame;
    }
}

TEST_F(FieldDrawTest, ShadowAndSpriteOfAPlayerAndAPickUp)
{
    LoadSolidSheet(FieldSheets.shadow, "kage.png", 1, 1, 20, 10, kShadow);
    LoadSolidSheet(FieldSheets.item, "item.png", 14, 1, 8, 8, kItems);
    // The camera offset is subtracted on screen. For the player's shadow, (160 - 90 - 20, 225 -
    // 180 - 5) gives (50, 40); the background pixels just left of it and above the sprite show
    // where the edges are.
    CameraX = 20;
    CameraY = 5;
    GameObject* player = Player(0, 160, 225);
    player->height = -30;
    player->cell = 3;
    CreateObject(81, 0, 0, 200, -30, 155, 0, 0, 0, 0, -1);
    Frame();
    // The player: shadow at (x - 90, depth - 180), sprite 30 higher for the height.
    EXPECT_EQ(Pixel(50, 40), CellColour(kShadow, 0));
    EXPECT_EQ(Pixel(49, 40), kBackground);
    EXPECT_EQ(Pixel(50, 10), CellColour(kPlayerSheet, 3));
    EXPECT_EQ(Pixel(50, 9), kBackground);
    // The pick-up: a 64-pixel cell with its feet 14 below its line: shadow (cell 0) and cell 2.
    EXPECT_EQ(Pixel(148, 70), CellColour(kItems, 0));
    EXPECT_EQ(Pixel(148, 40), CellColour(kItems, 2));
    EXPECT_EQ(Pixel(147, 40), kBackground);

    // Cells from 66 on come from the second sheet; a full charge holds cell 64 for all but the
    // sordman.
    struct Case {
        int32_t job, cell, charge;
        uint32_t sheet, shown;
    };
    // Cell 70 of the second sheet shows as its cell 4 (70 - 66). With job 5 and a charge of 5,
    // even cell 79, which would come from the second sheet, shows cell 64. Job 0 at the same
    // charge, or job 5 at charge 4, shows the cell as it is.
    const Case cases[] = {
        { 0, 70, 0, kPlayerSheet1, 4 },
        { 5, 43, 5, kPlayerSheet, 64 },
        { 5, 79, 5, kPlayerSheet, 64 },
        { 0, 43, 5, kPlayerSheet, 43 },
        { 5, 43, 4, kPlayerSheet, 43 },
    };
    for (const Case& c : cases) {
        player->type = c.job;
        player->cell = c.cell;
        // ChargeLevel is indexed by party slot, and this player is in slot 0.
        ChargeLevel[0] = static_cast<int8_t>(c.charge);
        Frame();
        EXPECT_EQ(Pixel(50, 10), CellColour(c.sheet, c.shown)) << c.job << " cell " << c.cell;
    }
}

TEST_F(FieldDrawTest, PlayersLeavingBlinkingOrDownAreHidden)
{
    LoadSolidSheet(FieldSheets.shadow, "kage.png", 1, 1, 20, 10, kShadow);
    struct Case {
        const char* what;
        int32_t exitTarget, blinkTimer, hp, frameIndex;
        bool shadow, sprite;
    };
    // A negative odd blinkTimer hides both the shadow and the sprite, while an even one hides
    // neither. A downed player loses its shadow from frame 4 on and its sprite from frame 5 on.
    const Case cases[] = {
        { "standing", -1, 0, 30, 0, true, true },
        { "leaving", 2, 0, 30, 0, false, false },
        { "blinking, odd", -1, -3, 30, 0, false, false },
        { "blinking, even", -1, -2, 30, 0, true, true },
        { "down, frame 3", -1, 0, 0, 3, true, true },
        { "down, frame 4", -1, 0, 0, 4, false, true },
        { "down, frame 5", -1, 0, 0, 5, false, false },
    };
    GameObject* player = Player(0, 150, 220);
    player->height = -30;
    for (const Case& c : cases) {
        player->exitTarget = c.exitTarget;
        player->blinkTimer = c.blinkTimer;
        player->stats.hp = c.hp;
        player->frameIndex = c.frameIndex;
        Frame();
        EXPECT_EQ(Pixel(60, 40) == CellColour(kShadow, 0), c.shadow) << c.what;
        EXPECT_EQ(Pixel(60, 10) == CellColour(kPlayerSheet, 0), c.sprite) << c.what;
    }
}

TEST_F(FieldDrawTest, EnemyHealthBarsRunFromEmptyToFull)
{
    LoadSolidSheet(FieldSheets.gaugeBar, "ber2.png", 1, 1, 58, 6, kGauge);
    GameObject* enemy = CreateObject(32, 0, 0, 160, 0, 200, 0, 0, 0, 0, -1);
    enemy->stats.maxHp = 40;
    struct Case {
        int32_t hp, width;
    };
    // The bar's rectangle runs from 1 to hp x 56 / 40: 55 pixels at 40 of 40, none at 1 of 40.
    const Case cases[] = { { 40, 55 }, { 20, 27 }, { 1, 0 }, { 80, 55 }, { 0, 0 }, { -5, 0 } };
    for (const Case& c : cases) {
        enemy->stats.hp = c.hp;
        Frame();
        // The bar's top row lies at depth - 70 + 1.
        EXPECT_EQ(CountRow(131, CellColour(kGauge, 0)), c.width) << c.hp << " of 40";
    }
}

TEST_F(FieldDrawTest, BodyOutlinesOnlyWithTheHitBoxSwitch)
{
    Player(0, 100, 200);
    Player(1, 200, 200);
    GameObject* leaving = Player(2, 150, 220);
    leaving->exitTarget = 1;
    Frame();
    EXPECT_EQ(Lines(), 0u);
    options_.drawHitBoxes = 1;
    Frame();
    // The leaving player adds no lines, so 18 means nine lines for each of the other two.
    EXPECT_EQ(Lines(), 18u) << "two faces and an axis for each drawn player";

    // Past the list's 255 lines a frame the rest are dropped; the bubbles of NPCs outside the
    // town bob on an angle that wraps.
    CurrentStage = 1;
    // Stage 1 is outside the town, and starting the counter at INT_MAX makes the bubbles' bob
    // angle wrap in this frame; the 30 objects ask for more lines than the cap.
    SceneFrameCounter = INT_MAX;
    for (int i = 0; i < 30; ++i)
        CreateObject(27, 0, 0, 40 + 8 * i, 0, 200, 0, 0, 0, 0, -1);
    Frame();
    EXPECT_EQ(Lines(), 255u);
}

TEST_F(FieldDrawTest, AChangeGaugeStartingAtZeroCountsFromOne)
{
    GameObject* player = Player(0, 100, 200);
    player->stats.changeTimer = 40;
    player->stats.changeTimerStart = 0;
    Frame();
    // The draw itself raises a zero start to 1 while the timer runs.
    EXPECT_EQ(player->stats.changeTimerStart, 1);
}

TEST_F(FieldDrawTest, AnAcolyteChoosingATargetPutsItsCursorOnIt)
{
    LoadSolidSheet(FieldSheets.targetCursor, "target.png", 4, 1, 6, 6, kCursors);
    GameObject* target = Player(0, 160, 300);
    GameObject* acolyte = Player(1, 60, 200, 1);
    acolyte->action = 15;
    // The index is the acolyte's party slot, 1. Action 15 below is the one that shows the cursor;
    // action 10 shows none.
    AllyTarget[1] = target;
    Frame();
    // Cursor cell 1 at (3 + x - 18, depth + 3 - 175).
    EXPECT_EQ(Pixel(145, 128), CellColour(kCursors, 1));
    acolyte->action = 10;
    Frame();
    EXPECT_EQ(Pixel(145, 128), kBackground);
}

TEST_F(FieldDrawTest, ChargingMagiciansAndAcolytesShowTheirChargeLevel)
{
    LoadSolidSheet(FieldSheets.damage, "damage.png", 10, 5, 6, 8, kGauge);
    struct Case {
        int32_t job, action, frameIndex, charge;
        bool shown;
    };
    // Job 5 shows its charge in actions 14 and 17, and job 1 in action 18 and in action 11 up to
    // frame 2. A charge of 0, job 0 or another action shows no digits.
    const Case cases[] = {
        { 5, 14, 0, 3, true },
        { 5, 17, 9, 3, true },
        { 5, 10, 0, 3, false },
        { 1, 11, 2, 3, true },
        { 1, 18, 0, 3, true },
        { 1, 11, 3, 3, false }, // past the raise of the staff
        { 1, 11, 0, 0, false },
        { 0, 14, 0, 3, false },
    };
    GameObject* player = Player(0, 160, 230);
    for (const Case& c : cases) {
        player->type = c.job;
        player->action = c.action;
        player->frameIndex = c.frameIndex;
        ChargeLevel[0] = static_cast<int8_t>(c.charge);
        Frame();
        int digits = 0;
        // The digits may appear anywhere on screen, so every row is searched for the damage
        // sheet's cell 3 colour.
        for (int32_t y = 0; y < kScreenHeight; ++y)
            digits += CountRow(y, CellColour(kGauge, 3));
        EXPECT_EQ(digits > 0, c.shown) << "job " << c.job << " action " << c.action;
    }
}

} // namespace
