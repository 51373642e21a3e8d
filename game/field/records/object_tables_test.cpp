/*
 * Tests the object pool and its tables: what CreateObject sets, that a reused record starts clean,
 * behaviour when the pool is full, reset of the owner's ring cursors, GetCharStatus lookup, and
 * CountMapFlags counting of end markers. The fixture empties the pool before and after each test
 * and restores the animation table, because all of these are globals shared across tests.
 */
#include "game/field/records/object_tables.h"

#include <gtest/gtest.h>

#include "game/field/records/player_anim_table.h"

// Each test starts and ends with an empty pool, empty party slots and the original animation rows.
class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearObjectPool();
        // ClearObjectPool leaves PartyObjects alone, so the fixture empties it itself.
        PartyObjects = {};
        savedAnimTable_ = PlayerAnimTable;
    }
    // The animation table is the game's own, built once: the tests that write into it put it back,
    // so that the tests after them in one run see the real rows.
    void TearDown() override
    {
        ClearObjectPool();
        PartyObjects = {};
        PlayerAnimTable = savedAnimTable_;
    }

private:
    decltype(PlayerAnimTable) savedAnimTable_ {};
};

TEST_F(ObjectPoolTest, CreateSetsTheArgumentsAndDefaults)
{
    // The arguments run type, moveState, action, x, height, depth, vx, vheight, facing, pad,
    // owner.
    GameObject* o = CreateObject(3, 1, 10, 100, -20, 300, 4, -5, 1, 2, 2);
    ASSERT_NE(o, nullptr);
    // The search starts at the front of the pool, so an empty pool hands out record 0.
    EXPECT_EQ(o, &ObjectPool[0]);
    EXPECT_EQ(o->active, 1);
    EXPECT_EQ(o->type, 3);
    EXPECT_EQ(o->moveState, 1);
    EXPECT_EQ(o->action, 10);
    EXPECT_EQ(o->x, 100);
    EXPECT_EQ(o->height, -20);
    EXPECT_EQ(o->depth, 300);
    EXPECT_EQ(o->vx, 4);
    EXPECT_EQ(o->vheight, -5);
    EXPECT_EQ(o->vdepth, 0);
    EXPECT_EQ(o->facing, 1);
    EXPECT_EQ(o->pad, 2);
    EXPECT_EQ(o->owner, 2);
    EXPECT_FLOAT_EQ(o->power, 1.0f);
    EXPECT_EQ(o->effect, nullptr);
    EXPECT_EQ(o->spriteSet, nullptr);
    EXPECT_EQ(o->shooter, nullptr);
    // Record 0 is now active, so the next create takes record 1.
    EXPECT_EQ(CreateObject(40, 0, 10, 0, 0, 0, 0, 0, 0, 0, -1), &ObjectPool[1]);
}

TEST_F(ObjectPoolTest, AReusedSlotStartsClean)
{
    GameObject* first = CreateObject(40, 0, 10, 0, 0, 0, 0, 0, 0, 0, -1);
    ASSERT_NE(first, nullptr);
    // Each field set here is one that CreateObject must reset through its full clear, not just the
    // fields it assigns.
    first->vdepth = 9;
    first->hitBy[3] = 77;
    first->stats.hp = 500;
    first->stats.statChange[2] = 4;
    first->moveTime = 12;
    first->blinkTimer = 1000;
    first->cmdHistory[5] = 8;
    first->ringMenu.category = 3;
    first->name[0] = 'A';
    KillObject(first);

    GameObject* again = CreateObject(7, 0, 10, 5, 0, 0, 0, 0, 0, 1, 1);
    // The killed record is the first inactive one, so the same address comes back.
    ASSERT_EQ(again, first);
    EXPECT_EQ(again->vdepth, 0);
    EXPECT_EQ(again->hitBy[3], 0u);
    EXPECT_EQ(again->stats.hp, 0);
    EXPECT_EQ(again->stats.statChange[2], 0);
    EXPECT_EQ(again->moveTime, 0);
    EXPECT_EQ(again->blinkTimer, 0);
    EXPECT_EQ(again->cmdHistory[5], 0);
    EXPECT_EQ(again->ringMenu.category, 0);
    EXPECT_EQ(again->name[0], 0);
    EXPECT_EQ(again->type, 7);
}

TEST_F(ObjectPoolTest, FullPoolGivesNull)
{
    // This takes all 48 records.
    for (int i = 0; i < kObjectPoolSize; ++i)
        ASSERT_NE(CreateObject(40, 0, 10, i, 0, 0, 0, 0, 0, 0, -1), nullptr) << i;
    EXPECT_EQ(CreateObject(40, 0, 10, 0, 0, 0, 0, 0, 0, 0, -1), nullptr);
    EXPECT_EQ(KillObject(&ObjectPool[17]), &ObjectPool[17]);
    // Killing record 17 makes it the only free record, so the next create must return it.
    EXPECT_EQ(CreateObject(40, 0, 10, 0, 0, 0, 0, 0, 0, 0, -1), &ObjectPool[17]);
    EXPECT_EQ(KillObject(nullptr), nullptr);
}

TEST_F(ObjectPoolTest, CreatingAPlayerClearsItsRingCursorsAndTakesItsSkill)
{
    RingCursors[1] = { 1, 2, 3, 4 };
    RingCursors[2] = { 5, 6, 7, 8 };
    // Owner 1 resets RingCursors[1] only. Slot 2 keeps its values.
    ASSERT_NE(CreateObject(0, 0, 10, 0, 0, 0, 0, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(RingCursors[1], (std::array<int32_t, 4> { 0, 0, 0, 0 }));
    EXPECT_EQ(RingCursors[2], (std::array<int32_t, 4> { 5, 6, 7, 8 }));

    // A stack object placed in party slot 0 lets InitRingMenu find PartyStatus[0] through
    // GetCharStatus.
    GameObject player;
    PartyObjects[0] = &player;
    PartyStatus[0].selectedSkill = 34;
    InitRingMenu(&player.ringMenu, 1, &player);
    EXPECT_EQ(player.ringMenu.selectedSkillNumber, 2);
    // These globals outlive the fixture's reset, so the test zeroes them itself.
    PartyStatus[0] = CharStatus {};
    RingCursors = {};
}

TEST_F(ObjectPoolTest, GetCharStatusFindsPartyAndSaveRecords)
{
    GameObject* o = CreateObject(0, 0, 10, 0, 0, 0, 0, 0, 0, 3, 3);
    // The owner argument does not matter here: GetCharStatus only matches objects listed in
    // PartyObjects or save records by address.
    EXPECT_EQ(GetCharStatus(o), nullptr);
    PartyObjects[3] = o;
    EXPECT_EQ(GetCharStatus(o), &PartyStatus[3]);
    EXPECT_EQ(GetCharStatus(&SaveCharacters[6]), &SaveCharStatus[6]);
    EXPECT_EQ(GetCharStatus(nullptr), nullptr);
}

TEST_F(ObjectPoolTest, CountMapFlagsCountsStagesBeforeTheFrame)
{
    // the sordman's ground combo: cells 42 43 44 -2 45 46 47 -2 48 49 50 -2 51 52 53 -2
    const int32_t combo[] = { 42, 43, 44, -2, 45, 46, 47, -2, 48, 49, 50, -2, 51, 52, 53, -2 };
    const int row = 11;
    // The combo is written at offset kAnimFrames within row 11 of the table. TearDown puts the
    // original row back.
    int32_t* cells = PlayerAnimTable.data() + row * kAnimRowLength + kAnimFrames;
    std::copy(std::begin(combo), std::end(combo), cells);

    GameObject o;
    o.type = 0;
    o.animRow = row;
    const struct {
        int32_t frame, stage;
    } cases[] = { { 0, 0 }, { 3, 0 }, { 4, 1 }, { 8, 2 }, { 12, 3 }, { 16, 4 }, { 20, 4 }, { 25, 4 }, { -1, 0 } };
    for (const auto& c : cases) {
        o.frameIndex = c.frame;
        EXPECT_EQ(CountMapFlags(&o), c.stage) << c.frame;
    }
    o.frameIndex = 8;
    // A non-player type has no animation row, so the count is 0 even at frame 8.
    o.type = 40; // not a player: no row
    EXPECT_EQ(CountMapFlags(&o), 0);
    o.type = 0;
    // Row 30 has no cells for the player either, so the result is again 0.
    o.animRow = 30;
    EXPECT_EQ(CountMapFlags(&o), 0);
}
