#include "game/field/combat/drop_roll.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "game/field/combat/pickups.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::PlacePlayer;

class DropTest : public fieldtest::FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        ResetPartySpriteSets();
        fieldtest::EnterField(1, 0, 0);
        killer_ = PlacePlayer(0, 200, 320);
        killer_->spriteSet = &PartySpriteSets[0];
        enemy_ = CreateObject(32, 0, 10, 260, -40, 300, 0, 0, 1, 0, -1);
    }
    void TearDown() override
    {
        ResetPartySpriteSets();
        FieldTest::TearDown();
    }
    // The pick-ups lying now, by type; the table is emptied for the next kill.
    std::vector<int32_t> Take()
    {
        std::vector<int32_t> types;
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

// A seed whose first Random(1000) is exactly value: the generator's next state is solved for
// backwards through the inverse of its multiplier modulo 2^32.
uint32_t SeedForFirstDraw(int32_t value)
{
    const auto output = static_cast<uint32_t>((value * 32768 + 999) / 1000);
    uint32_t inverse = 214013u; // right in its low 3 bits; each step doubles that
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    return ((output << 16) - 2531011u) * inverse;
}

// A roll lands on a draw up to its threshold, the chance raised by a tenth for each kill of the
// chain past the last whole ten; one more misses.
TEST_F(DropTest, ARollLandsUpToItsThreshold)
{
    const struct {
        int32_t chance, chain, threshold;
    } cases[] = { { 100, 0, 100 }, { 100, 5, 150 }, { 80, 3, 104 }, { 30, 9, 57 }, { 200, 1, 220 }, { 1, 0, 1 } };
    for (const auto& c : cases) {
        PartySpriteSets[0].chain = c.chain;
        plat::rand::srand(SeedForFirstDraw(c.threshold));
        DropRoll(killer_, enemy_, c.chance, 82);
        EXPECT_EQ(Take().size(), 1u) << c.chance << " " << c.chain;
        plat::rand::srand(SeedForFirstDraw(c.threshold + 1));
        DropRoll(killer_, enemy_, c.chance, 82);
        EXPECT_EQ(Take().size(), 0u) << c.chance << " " << c.chain;
    }
}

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
    DropRoll(killer_, enemy_, 1000, 80);
    GameObject* p = PickupObjects[0];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 260);
    EXPECT_EQ(p->height, -40);
    EXPECT_EQ(p->depth, 320);
    EXPECT_EQ(p->vheight, -20);
    EXPECT_GE(p->vx, -3);
    EXPECT_LE(p->vx, 3);
    EXPECT_EQ(p->facing, p->vx);
    EXPECT_EQ(p->vdepth, p->vx * 3 / 2);
    EXPECT_EQ(p->moveTime, 0);
}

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

// Every row of the drop tables, kept whole: what 1000 kills of each kind leave, by pick-up type, from
// one seed and a party of a sordman (the killer), a thief and a magician. The order of the draws
// is part of the game, so a changed chance, type, row order or money level changes these counts.
// Each count sits near kills x (chance + 1) / 1000 for each roll of its type (a chance of 1000 or
// more lands chance / 1000 times). On a failure the table as it now stands is printed, to be taken
// in only when the change is meant.
TEST_F(DropTest, DropTablesOverManyKills)
{
    PlacePlayer(1, 220, 320, 2);
    PlacePlayer(2, 240, 320, 5);
    const struct {
        int32_t type, stage;
        const char* counts;
    } rows[] = {
        { 32, 1, "82:78 85:68 1200:326 1201:32 1202:4" },
        { 33, 1, "80:1000 82:115 1200:339 1201:28 1202:3" },
        { 34, 1, "1202:370 1203:27 1204:4" },
        { 37, 1, "97:108 161:107 257:111 1201:336 1202:34 1203:1" },
        { 38, 1, "82:62 1201:362 1202:32 1203:2" },
        { 39, 1, "85:79 1203:362 1204:31 1205:1" },
        { 40, 1, "85:79 1202:362 1203:31 1204:1" },
        { 42, 1, "82:105 85:75 1200:333 1201:31 1202:3" },
        { 43, 1, "82:67 85:80 1202:322 1203:31 1204:4" },
        { 44, 1, "82:62 1201:362 1202:32 1203:2" },
        { 45, 1, "98:108 162:107 258:111 1203:336 1204:34 1205:1" },
        { 46, 1, "98:87 162:195 258:198 1204:340 1205:37 1206:3" },
        { 47, 1, "82:62 1203:362 1204:32 1205:2" },
        { 48, 1, "82:62 1202:362 1203:32 1204:2" },
        { 49, 1, "99:8 163:11 259:8 1204:347 1205:31 1206:1" },
        { 51, 1, "98:104 101:8 162:98 165:3 258:112 261:10 1204:313 1205:35 1206:4" },
        { 54, 1, "85:79 1204:362 1205:31 1206:1" },
        { 55, 1, "82:79 1203:362 1204:31 1205:1" },
        { 56, 1, "1205:370 1206:27 1207:4" },
        { 57, 1, "85:79 1204:362 1205:31 1206:1" },
        { 58, 1, "85:79 1205:362 1206:31 1207:1" },
        { 59, 1, "1205:370 1206:27 1207:4" },
        { 60, 1, "82:69 85:69 1203:324 1204:32 1205:3" },
        { 61, 1, "85:69 99:109 163:86 259:105 1205:347 1206:29 1207:2" },
        { 62, 1, "1204:370 1205:27 1206:4" },
        { 64, 1, "1204:370 1205:27 1206:4" },
        { 33, 2, "82:92 1200:361 1201:31 1202:1" },
        { 34, 2, "81:1000 1202:343 1203:31 1204:5" },
        { 64, 2, "81:1000 1204:343 1205:31 1206:5" },
        { 52, 7, "100:1000 102:195 164:1000 166:199 260:1000 262:192 1205:370 1206:36 1207:1" },
        { 52, 8, "103:212 167:203 263:188 1205:387 1206:30 1207:2" },
        { 52, 3, "1205:370 1206:27 1207:4" },
        { 1000, 1, "1201:6350 1202:37 1203:3" },
        { 1000, 3, "1202:6350 1203:37 1204:3" },
        { 1000, 14, "1205:6350 1206:37 1207:3" },
        { 1001, 2, "82:1501 85:78 1201:348 1202:35 1203:4" },
        { 1001, 5, "82:2323 83:653 85:107 1201:343 1202:30 1203:3" },
        { 1002, 5, "82:112 84:662 85:2268 1201:329 1202:37 1203:2" },
        { 1003, 1, "82:199 85:198 1201:347 1202:30 1203:2" },
    };
    std::string all;
    for (const auto& row : rows) {
        plat::rand::srand(1);
        enemy_->type = row.type;
        CurrentStage = row.stage;
        std::map<int32_t, int> counts;
        for (int kill = 0; kill < 1000; ++kill) {
            RollEnemyDrops(enemy_, killer_);
            for (int32_t t : Take())
                counts[t] += 1;
        }
        std::string text;
        for (const auto& [type, n] : counts) {
            char part[32];
            std::snprintf(part, sizeof part, "%s%d:%d", text.empty() ? "" : " ", type, n);
            text += part;
        }
        EXPECT_EQ(text, row.counts) << row.type << " in stage " << row.stage;
        char line[512];
        std::snprintf(line, sizeof line, "        { %d, %d, \"%s\" },\n", row.type, row.stage, text.c_str());
        all += line;
    }
    if (testing::Test::HasFailure())
        std::printf("%s", all.c_str());
}

} // namespace
