/*
 * Tests the drop rolls on a field where player 0 is the killer and one object of type 32 is the
 * victim. Each test sets the chain of sprite set 0, the stage or the enemy type, kills, and reads
 * the results through Take. Take empties the pick-up table, so cases don't add up. Where rolls are
 * random, the tests either use chances that always land or count over many kills with a range
 * around the expected number.
 */
#include "game/field/drop_roll.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "game/field/field_test_support.h"
#include "game/field/pickups.h"

namespace {

using fieldtest::PlacePlayer;

class DropTest : public fieldtest::FieldTest {
protected:
    // The killer gets sprite set 0 because DropRoll rolls nothing without one. The enemy stands at
    // x 260 and height -40.
    void SetUp() override
    {
        FieldTest::SetUp();
        ResetPartySpriteSets();
        fieldtest::EnterField(1, 0, 0);
        killer_ = PlacePlayer(0, 200, 320);
        killer_->spriteSet = &PartySpriteSets[0];
        enemy_ = CreateObject(32, 0, 10, 260, -40, 300, 0, 0, 1, 0, -1);
    }
    // The sets are reset again, so a chain set in one test can't leak into the next.
    void TearDown() override
    {
        ResetPartySpriteSets();
        FieldTest::TearDown();
    }
    // The pick-ups lying now, by type; the table is emptied for the next kill.
    std::vector<int32_t> Take()
    {
        std::vector<int32_t> types;
        // Null slots are skipped, so only pick-ups actually spawned are counted.
        for (GameObject* p : PickupObjects) {
            if (p != nullptr)
                types.push_back(p->type);
        }
        ClearPickups();
        return types;
    }

    GameObject* killer_ = nullptr;
    GameObject* enemy_ = nullptr;
};

// Traced: chain 10 with 1000 gives 2 tries; 0 with 6000 gives 6; 5 with 6000 gives 6 tries at
// threshold 9000; 10 with 6000 gives 7; 25 with 1000 gives 3 at threshold 1500. Every try lands,
// so pick-ups equal tries.
TEST_F(DropTest, RollCountsGrowWithTheChainAndTheChance)
{
    const struct {
        int32_t chain, chance;
        size_t pickups;
    } cases[] = {
        { 0, 1000, 1 }, // 0..999 never exceeds 1000
        { 10, 1000, 2 },
        { 0, 6000, 6 },
        { 5, 6000, 6 },
        { 10, 6000, 7 },
        { 25, 1000, 3 },
    };
    for (const auto& c : cases) {
        PartySpriteSets[0].chain = c.chain;
        DropRoll(killer_, enemy_, c.chance, 1201);
        const std::vector<int32_t> types = Take();
        EXPECT_EQ(types.size(), c.pickups) << c.chain << " " << c.chance;
        for (int32_t t : types)
            EXPECT_EQ(t, 1201);
    }
}

// Chance 100 accepts 101 draws in 1000, so 2000 kills expect about 202. A threshold of 150 expects
// about 302, and two tries of 100 expect about 404; each range brackets its mean.
TEST_F(DropTest, TheChainRaisesTheOdds)
{
    // Over many kills a 100 chance lands about one time in ten; a chain of 5 makes it 150 and a
    // chain of 10 gives two rolls of 100.
    const struct {
        int32_t chain;
        int lo, hi;
    } cases[] = { { 0, 160, 240 }, { 5, 250, 350 }, { 10, 340, 460 } };
    for (const auto& c : cases) {
        PartySpriteSets[0].chain = c.chain;
        int total = 0;
        for (int kill = 0; kill < 2000; ++kill) {
            DropRoll(killer_, enemy_, 100, 82);
            total += int(Take().size());
        }
        EXPECT_GE(total, c.lo) << c.chain;
        EXPECT_LE(total, c.hi) << c.chain;
    }
}

TEST_F(DropTest, APickupFliesFromTheEnemyAtTheKillersDepth)
{
    // Chance 1000 lands on the single try of chain 0, so slot 0 holds exactly that pick-up.
    DropRoll(killer_, enemy_, 1000, 80);
    GameObject* p = PickupObjects[0];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 260);
    EXPECT_EQ(p->height, -40);
    // 320 is the killer's depth, not the enemy's.
    EXPECT_EQ(p->depth, 320);
    EXPECT_EQ(p->vheight, -20);
    EXPECT_GE(p->vx, -3);
    EXPECT_LE(p->vx, 3);
    EXPECT_EQ(p->facing, p->vx);
    EXPECT_EQ(p->vdepth, p->vx * 3 / 2);
    EXPECT_EQ(p->moveTime, 0);
}

// Each null guard is checked in turn: no sprite set, no killer, no enemy. Then a type-7 object
// carrying a set shows that any killer with a set drops.
TEST_F(DropTest, NothingDropsWithoutTheKillersSpriteSet)
{
    killer_->spriteSet = nullptr;
    RollEnemyDrops(enemy_, killer_);
    DropRoll(killer_, enemy_, 6000, 1201);
    RollEnemyDrops(enemy_, nullptr);
    RollEnemyDrops(nullptr, killer_);
    EXPECT_TRUE(Take().empty());
    // A shot carries its shooter's set and drops as the shooter would.
    GameObject* arrow = CreateObject(7, 0, 10, 0, 0, 300, 0, 0, 0, 0, -1);
    arrow->spriteSet = &PartySpriteSets[0];
    DropRoll(arrow, enemy_, 1000, 82);
    EXPECT_EQ(Take().size(), 1u);
}

// At least six coins come from the 6000 roll; the money rolls may add more of that coin or of the
// two above it. Stage 3 gives level 2, hence 1202.
TEST_F(DropTest, TheBreakableCoinBoxThrowsSixCoinsOfItsStage)
{
    const struct {
        int32_t stage, coin;
    } cases[] = { { 1, 1201 }, { 3, 1202 }, { 8, 1203 }, { 14, 1205 } };
    enemy_->type = 1000;
    for (const auto& c : cases) {
        CurrentStage = c.stage;
        RollEnemyDrops(enemy_, killer_);
        const std::vector<int32_t> types = Take();
        ASSERT_GE(types.size(), 6u) << c.stage;
        EXPECT_GE(std::count(types.begin(), types.end(), c.coin), 6) << c.stage;
        for (int32_t t : types) {
            EXPECT_GE(t, c.coin) << c.stage;
            EXPECT_LE(t, c.coin + 2) << c.stage;
        }
    }
}

// Killer 0 counts as the sordman, player 1 is a novice and player 2 is type 3. Only the killer's
// set matters, so player 2 needs none.
TEST_F(DropTest, PartyRollsFollowTheJobsPresent)
{
    // A thief's or novice's presence rolls the thief's item once; archers and sordmen their own.
    PlacePlayer(1, 220, 320, 6)->spriteSet = &PartySpriteSets[1];
    PlacePlayer(2, 240, 320, 3);
    enemy_->type = 52;
    CurrentStage = 7;
    std::vector<int32_t> types;
    RollEnemyDrops(enemy_, killer_);
    for (int32_t t : Take()) {
        if (t < kFirstMoneyPickup)
            types.push_back(t);
    }
    // Chance 1000 always lands: the 4th item of sordman, thief (for the novice) and archer.
    const std::vector<int32_t> always = { 96 + 4, 96 + 64 + 4, 96 + 96 + 4 };
    for (int32_t t : always)
        EXPECT_EQ(std::count(types.begin(), types.end(), t), 1) << t;
    // Item 6 is rolled at 200 and may or may not land, so only the allowed set is checked.
    for (int32_t t : types)
        EXPECT_TRUE(
            t == 96 + 4 || t == 96 + 64 + 4 || t == 96 + 96 + 4 || t == 96 + 6 || t == 96 + 64 + 6 || t == 96 + 96 + 6)
            << t;
    // Outside stages 7 and 8 the same kill gives only money.
    CurrentStage = 3;
    RollEnemyDrops(enemy_, killer_);
    for (int32_t t : Take())
        EXPECT_GE(t, kFirstMoneyPickup);
}

// Tokens 80 and 81 are rolled at 1000 and land every time on their stage, so the count is exactly
// 1 or 0.
TEST_F(DropTest, StageTokensComeFromTheirStage)
{
    const struct {
        int32_t type, stage, token;
        bool drops;
    } cases[] = {
        { 33, 1, 80, true },
        { 33, 2, 80, false },
        { 34, 2, 81, true },
        { 64, 2, 81, true },
        { 64, 1, 81, false },
    };
    for (const auto& c : cases) {
        enemy_->type = c.type;
        CurrentStage = c.stage;
        RollEnemyDrops(enemy_, killer_);
        const std::vector<int32_t> types = Take();
        EXPECT_EQ(std::count(types.begin(), types.end(), c.token), c.drops ? 1 : 0) << c.type << " " << c.stage;
    }
}

} // namespace
