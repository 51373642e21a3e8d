/*
 * Checks the result screen's rank, reward and step logic by calling ComputeRank,
 * CreateResultScreen and UpdateResultScreen directly and reading the globals result_screen.h
 * exposes. Each test sets ClearTime in frames (seconds × 60), CurrentStage and the party sprite
 * sets' maxChain and maxCombo. It then reads ResultRank, BestChain, ComboScore, RewardCount and
 * the members' item lists. The fixture forgets any screen at both ends, so no set outlives a test.
 */
#include "game/field/interface/result_screen.h"

#include "engine/render2d/render2d_test_support.h"
#include "game/field/records/item_database.h"
#include "tests/support/field/field_test_support.h"

namespace {

class ResultScreenTest : public fieldtest::FieldTest {
protected:
    void SetUp() override
    {
        fieldtest::FieldTest::SetUp();
        // Drops any set a previous test left, without deleting it through the engine.
        ForgetResultScreen();
        // Both slots the tests place are zeroed, because a member's best chain or combo can decide
        // the rank.
        PartySpriteSets[0].maxChain = PartySpriteSets[0].maxCombo = 0;
        PartySpriteSets[1].maxChain = PartySpriteSets[1].maxCombo = 0;
    }
    void TearDown() override
    {
        ForgetResultScreen();
        // Tests that build the item database release it here, so the next test can start without
        // one, as the step test needs.
        ReleaseItemData();
        fieldtest::FieldTest::TearDown();
    }
};

TEST_F(ResultScreenTest, RankFromTimeChainAndCombo)
{
    fieldtest::PlacePlayer(0, 100, 300);
    fieldtest::PlacePlayer(1, 200, 300);
    // Each case gives the clear time in seconds, two members' best chain and combo, and the
    // expected rank, chain and combo score. Read together, time scores 50 below 150 s, 40 up to
    // 179 s, 30 at 180 s and 0 from 360 s. Chain caps at 10, and combo counts best / 5 (54 gives
    // 10) up to 40. Totals of 30 give D, 31 and 60 give C, 70 and 90 give B, 91 gives A and 100
    // gives S.
    const struct {
        uint32_t seconds;
        int32_t chain0, combo0, chain1, combo1;
        int32_t rank, chain, combo;
    } cases[] = {
        { 150, 10, 50, 0, 0, 1, 10, 10 }, // 2:30: time score 40, total 60: C
        { 149, 10, 50, 0, 0, 2, 10, 10 }, // 2:29: 50, total 70: B
        { 179, 10, 50, 0, 0, 1, 10, 10 }, // 2:59: still 40
        { 180, 10, 54, 0, 0, 1, 10, 10 }, // 3:00: 30; a combo of 54 counts 10
        { 360, 10, 0, 0, 0, 0, 10, 0 }, // 6:00: 0
        { 60, 10, 150, 0, 0, 2, 10, 30 }, // under two minutes still 50; total 90: B
        { 60, 10, 155, 0, 0, 3, 10, 31 }, // 91: A
        { 60, 12, 0, 0, 250, 4, 10, 40 }, // capped 10 + 40 + 50 = 100: S, from either member
        { 419, 10, 105, 0, 0, 1, 10, 21 }, // 6:59 gives 0; total 31: C
        { 419, 10, 100, 0, 0, 0, 10, 20 }, // 30: D
    };
    for (const auto& c : cases) {
        // Cleared on each pass so a value left by the previous case cannot satisfy this one's
        // expectations.
        BestChain = ComboScore = 0;
        ClearTime = c.seconds * 60;
        // Stage 2 gives RewardCount 2 × 2 + 1 = 5 in every case, whatever the rank.
        CurrentStage = 2;
        PartySpriteSets[0].maxChain = c.chain0;
        PartySpriteSets[0].maxCombo = c.combo0;
        PartySpriteSets[1].maxChain = c.chain1;
        PartySpriteSets[1].maxCombo = c.combo1;
        EXPECT_EQ(ComputeRank(), c.rank) << c.seconds << " " << c.combo0;
        EXPECT_EQ(BestChain, c.chain) << c.seconds;
        EXPECT_EQ(ComboScore, c.combo) << c.seconds;
        EXPECT_EQ(RewardCount, 5);
    }
}

TEST_F(ResultScreenTest, EveryMemberGetsTheRewardOfStageAndRank)
{
    // The reward record comes from the database, so it has to be built before CreateResultScreen.
    ASSERT_TRUE(BuildItemDatabase());
    fieldtest::PlacePlayer(0, 100, 300);
    fieldtest::PlacePlayer(2, 200, 300);
    // Slot 2's consumable list is full of other items: it gets nothing.
    for (uint32_t id = 0; id < kItemSlotCount; ++id)
        PartyStatus[2].AddItem(ItemKindConsumable, 83 + id);
    // Member 0 already holds 84 in list slot 0, so the reward is looked for in slot 1.
    PartyStatus[0].AddItem(ItemKindConsumable, 84);
    CurrentStage = 3;
    // One minute in frames, a time score of 50.
    ClearTime = 60 * 60;
    PartySpriteSets[0].maxChain = 10;
    PartySpriteSets[0].maxCombo = 160; // 50 + 10 + 32 = 92: A
    CreateResultScreen();
    // The first update computes the rank and gives the reward. Stage 3 at rank A yields item 82, 3
    // × 2 + 1 = 7 copies per member.
    ASSERT_TRUE(UpdateResultScreen());
    EXPECT_EQ(ResultRank, 3);
    ASSERT_NE(ResultReward, nullptr);
    EXPECT_EQ(ResultReward->id, 82);
    EXPECT_EQ(RewardCount, 7);
    EXPECT_EQ(PartyStatus[0].items[0][1].id, 82u) << "one list slot holds all seven";
    EXPECT_EQ(PartyStatus[0].items[0][1].count, 7);
    EXPECT_EQ(PartyStatus[0].CountUsedSlots(ItemKindConsumable), 2);
    // Slot 2's list is full of other ids, so no copy of 82 can be placed there.
    EXPECT_EQ(PartyStatus[2].CountItem(ItemKindConsumable, 82), 0);
    EXPECT_EQ(PartyStatus[1].CountUsedSlots(ItemKindConsumable), 0) << "no member in slot 1";

    // Rank D of stage 5 gives the lesser item.
    EXPECT_EQ(RewardTable[5][0].id, 85);
    EXPECT_EQ(RewardTable[5][1].id, 82);
    EXPECT_EQ(RewardTable[0][4].id, 0);
    EXPECT_EQ(RewardTable[8][0].id, 85);
}

TEST_F(ResultScreenTest, StepsRunWithoutTheirAnimationAndWithoutAReward)
{
    // No database yet and no Result.dat in this folder: the screen still runs, giving nothing.
    fieldtest::PlacePlayer(0, 100, 300);
    CurrentStage = 1;
    CreateResultScreen();
    // Without Result.dat the set still exists but holds no objects, so index 0 is null, just as
    // for a null set.
    ASSERT_NE(ResultAnim, nullptr);
    EXPECT_EQ(GetResultObject(ResultAnim, 0), nullptr);
    EXPECT_EQ(GetResultObject(nullptr, 0), nullptr);
    EXPECT_TRUE(UpdateResultScreen());
    EXPECT_EQ(ResultReward, nullptr);
    EXPECT_EQ(PartyStatus[0].CountUsedSlots(ItemKindConsumable), 0);
    // The first update stays at kResultStart. The next call advances the step and restarts
    // ResultTimer at 0.
    EXPECT_EQ(ResultStep, kResultStart);
    EXPECT_TRUE(UpdateResultScreen());
    EXPECT_EQ(ResultStep, kResultAnimating);
    EXPECT_EQ(ResultTimer, 0);
    // The animating step holds for these 101 updates and moves on at the next, on the frame count
    // alone, with nothing loaded to animate.
    for (int frame = 0; frame < 101; ++frame)
        EXPECT_TRUE(UpdateResultScreen());
    EXPECT_EQ(ResultStep, kResultAnimating);
    EXPECT_TRUE(UpdateResultScreen());
    EXPECT_EQ(ResultStep, kResultWaiting);
    EXPECT_TRUE(UpdateResultScreen()) << "no pad: the screen waits";
    EXPECT_EQ(ResultStep, kResultWaiting);

    // Finished is forced directly because no pad press is simulated. UpdateResultScreen then
    // reports false.
    ResultStep = kResultFinished;
    EXPECT_FALSE(UpdateResultScreen());

    // A stage past the table gives nothing either.
    ASSERT_TRUE(BuildItemDatabase());
    // RewardTable has nine stage rows, 0 to 8, so stage 9 finds no reward even with the database
    // built.
    CurrentStage = 9;
    // Creating again restarts at step 0 after the forced finish.
    CreateResultScreen();
    EXPECT_EQ(ResultStep, kResultStart);
    UpdateResultScreen();
    EXPECT_EQ(ResultReward, nullptr);
    EXPECT_EQ(PartyStatus[0].CountUsedSlots(ItemKindConsumable), 0);
}

} // namespace
