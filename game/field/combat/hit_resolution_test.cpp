#include "game/field/combat/hit_resolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/field/records/enemy_data.h"
#include "game/field/records/hit_list.h"
#include "game/field/records/item_database.h"
#include "game/field/stage/quest_state.h"
#include "game/framework/option_switches.h"
#include "game/framework/se_bank.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::PlacePlayer;

class HitTest : public fieldtest::OptionsFieldTest {
protected:
    // An enemy in a slot, facing left toward a player at its left.
    GameObject* PlaceEnemy(size_t slot, int32_t type, int32_t x, int32_t hp, int32_t exp = 0)
    {
        GameObject* enemy = CreateObject(type, 0, 10, x, 0, 300, 0, 0, 1, 0, -1);
        enemy->stats.hp = enemy->stats.maxHp = hp;
        enemy->stats.exp = exp;
        EnemyObjects[slot] = enemy;
        return enemy;
    }
    // A plain hit of the player's weak-attack size.
    static void Swing(GameObject* attacker) { ResolveHit(attacker, 40, 0, 40, 40, 20, 1, 1, 5.0f, 0.0f); }
};

TEST_F(HitTest, ComputeDamageStaysWithinItsRangeAndFloor)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    player->stats.str = 40;
    player->stats.dex = 30;
    player->stats.luk = 0; // critical only on a draw of 0 in 100
    GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
    enemy->stats.vit = 0;
    // Without a weapon the draw lies in 601..1000 of the way from min to max.
    const double max = player->GetAttack(false);
    const double min = max * (30 / 3 + 14) / 100.0;
    for (int32_t seed = 1; seed < 40; ++seed) {
        plat::rand::srand(uint32_t(seed));
        int32_t critical = -1;
        const float damage = ComputeDamage(player, enemy, &critical, 0, 0);
        if (critical == 0) {
            EXPECT_GE(damage, float(min + (max - min) * 0.601) - 0.01f) << seed;
            EXPECT_LE(damage, float(max) + 0.01f) << seed;
        } else {
            EXPECT_FLOAT_EQ(damage, float(max * 1.5)) << seed;
        }
    }
    // A target of high Vit brings any hit down to (Dex + Str) / 5.
    enemy->stats.vit = 99;
    EXPECT_FLOAT_EQ(ComputeDamage(player, enemy, nullptr, 0, 0), 14.0f);
    player->stats.str = player->stats.dex = 1;
    EXPECT_FLOAT_EQ(ComputeDamage(player, enemy, nullptr, 0, 0), 1.0f);
}

// Enemy rows whose numbers reach past what the damage formula was made for: the table brings each
// to its column's end, and an enemy spawned from the row (its whole stat block copied) swings at a
// player with the damage the formula gives for those numbers (its attack squares a tenth of Str,
// its floor adds Dex to Str); the hit takes exactly that from the player's HP, and the player's
// swing back takes what the formula gives against the enemy's Vit.
TEST_F(HitTest, EnemyNumbersAtTheTablesLimitsHoldInTheDamageFormula)
{
    struct Case {
        const char* what;
        const char* stats; // hp, sp, str, vit, agi, int, dex, luk, exp of type 40
        int32_t hp, str, vit, dex, luk; // as the table keeps them
    };
    const Case cases[] = {
        { "a strong enemy of the shipped kind", "6500,30,168,13,11,3,8,2,552", 6500, 168, 13, 8, 2 },
        { "Str whose tenth squared passes 32 bits", "500,0,463410,0,0,0,0,0,0", 500, 9999, 0, 0, 0 },
        { "Str at the i32 end", "500,0,2147483647,0,0,0,0,0,0", 500, 9999, 0, 0, 0 },
        { "Dex at the i32 end", "500,0,1,0,0,0,2147483647,0,0", 500, 1, 0, 9999, 0 },
        { "Luk at the i32 end", "500,0,60,0,0,0,30,2147483647,0", 500, 60, 0, 30, 9999 },
        { "every number at the i32 end",
            "2147483647,2147483647,2147483647,2147483647,2147483647,2147483647,2147483647,2147483647,2147483647",
            999999, 9999, 9999, 9999, 9999 },
        { "every number at the table's end", "999999,999999,9999,9999,9999,9999,9999,9999,2147483647", 999999, 9999,
            9999, 9999, 9999 },
    };
    constexpr int32_t kPlayerHp = 2000000000; // so that the whole of any hit shows
    constexpr int32_t kPlayerVit = 5;
    for (const Case& c : cases) {
        for (uint32_t seed : { 12345u, 99991u }) {
            SCOPED_TRACE(::testing::Message() << c.what << " seed " << seed);
            fieldtest::ResetField();
            fieldtest::EnterField(1, 0, 0);
            GetEnemyData().LoadText(
                std::string("id,hp,sp,str,vit,agi,int,dex,luk,exp,w,h,d,f\n40,") + c.stats + ",30,40,15,30\n");
            const StatBlock* row = GetEnemyData().Find(40);
            ASSERT_NE(row, nullptr);
            GameObject* player = PlacePlayer(0, 200, 300);
            player->stats.hp = player->stats.maxHp = kPlayerHp;
            player->stats.vit = kPlayerVit;
            GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
            enemy->stats = *row;
            EXPECT_EQ(enemy->stats.hp, c.hp);
            EXPECT_EQ(enemy->stats.str, c.str);
            EXPECT_EQ(enemy->stats.dex, c.dex);

            // The enemy's two draws: where in its band the hit lands, then the critical roll.
            plat::rand::srand(seed);
            const int32_t spread = int32_t((int64_t(plat::rand::rand()) * 400) >> 15);
            const int32_t criticalRoll = int32_t((int64_t(plat::rand::rand()) * 100) >> 15);
            const double q = c.str / 10;
            const double max = c.str + q * q;
            const double min = max * (c.dex / 3.0 + 14) / 100.0;
            const bool critical = criticalRoll < c.luk / 2 + 1;
            double defence = kPlayerVit;
            double expected = min + (max - min) * (1000 - spread) / 1000.0;
            if (critical) {
                expected = std::max(min, max) * 1.5;
                defence *= 0.5;
            }
            expected = expected * (100.0 - double(0.8f) * defence) / 100.0 - 2.0 * defence;
            expected = std::max({ expected, 1.0, (double(c.dex) + c.str) / 5.0 });

            plat::rand::srand(seed);
            int32_t wasCritical = -1;
            const float damage = ComputeDamage(enemy, player, &wasCritical, 0, 0);
            EXPECT_FLOAT_EQ(damage, float(expected));
            EXPECT_EQ(wasCritical, critical ? 1 : 0);

            plat::rand::srand(seed);
            ResolveHit(enemy, 40, 0, 40, 40, 20, 1, 1, 5.0f, 0.0f);
            EXPECT_EQ(player->stats.hp, kPlayerHp - std::max(1, int32_t(damage)));

            // The player's swing back against the enemy's Vit.
            player->blinkTimer = 0;
            plat::rand::srand(seed);
            const float back = ComputeDamage(player, enemy, nullptr, 0, 0);
            EXPECT_GE(back, 1.0f);
            plat::rand::srand(seed);
            Swing(player);
            EXPECT_EQ(enemy->stats.hp, std::max(0, c.hp - std::max(1, int32_t(back))));
        }
    }
    GetEnemyData().Clear();
}

// The damage of a swing or a spell at inputs where each of its numbers shows: the low end of the
// draw (Dex / 3 + 14 hundredths of the attack, 2 Dex / 3 + 34 for magic), the bare-handed draw of
// 601..1000 thousandths, the defence taken as 0.8 of a percent and twice over, and a critical hit
// at half a time more from the top of the range against half the defence.
TEST_F(HitTest, DamageFormulaByKind)
{
    struct Case {
        const char* what;
        int32_t job, kind, str, int_, dex, luk, vit;
    };
    const Case cases[] = {
        { "swing", 0, 0, 60, 1, 30, 0, 10 }, // attack 60 + 6 * 6 = 96, low end 24 percent
        { "swing, no Dex", 0, 0, 60, 1, 0, 0, 10 }, // low end 14 percent
        { "swing, high Vit", 0, 0, 90, 1, 30, 0, 30 }, // attack 90 + 81 = 171
        { "spell", 5, 11, 1, 60, 30, 0, 10 }, // magic attack 60, low end 54 percent; Vit does not count
        { "spell, no Dex", 5, 11, 1, 60, 0, 0, 10 },
    };
    for (const Case& c : cases) {
        for (uint32_t seed : { 12345u, 65537u, 99991u }) {
            SCOPED_TRACE(::testing::Message() << c.what << " seed " << seed);
            fieldtest::ResetField();
            fieldtest::EnterField(1, 0, 0);
            GameObject* player = PlacePlayer(0, 200, 300, c.job);
            player->stats.str = c.str;
            player->stats.int_ = c.int_;
            player->stats.dex = c.dex;
            player->stats.luk = c.luk;
            GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
            enemy->stats.vit = c.vit;
            // The two draws the formula makes: where in its band the hit lands, then the critical roll.
            plat::rand::srand(seed);
            const int32_t spread = int32_t((int64_t(plat::rand::rand()) * 400) >> 15);
            const int32_t criticalRoll = int32_t((int64_t(plat::rand::rand()) * 100) >> 15);
            ASSERT_GT(spread, 0) << "a seed that lands below the top of the band";
            ASSERT_GE(criticalRoll, 1) << "a seed without a critical";
            plat::rand::srand(seed);
            const double r = (1000 - spread) / 1000.0;
            double expected = 0;
            if (c.kind == 0) {
                const double max = c.str + (c.str / 10) * (c.str / 10);
                const double min = max * (c.dex / 3.0 + 14) / 100.0;
                expected = (min + (max - min) * r) * (100.0 - 0.8 * c.vit) / 100.0 - 2.0 * c.vit;
            } else {
                const double max = c.int_;
                const double min = max * (2 * c.dex / 3.0 + 34) / 100.0;
                expected = min + (max - min) * r;
            }
            ASSERT_GT(expected, (c.dex + c.str) / 5.0) << "above the floor";
            int32_t critical = -1;
            EXPECT_NEAR(ComputeDamage(player, enemy, &critical, c.kind, 0), expected, 1e-3);
            EXPECT_EQ(critical, 0);
        }
    }
}

// The low end of the band keeps the fraction of a Dex that is not a multiple of 3. Seed 7514
// draws 300 of 400 for the band (a hit 0.7 of the way from min to max) and 94 for the critical
// roll (none at Luk 0). Worked by hand:
//   swing, Str 60, Dex 32, Vit 10: max = 60 + 6 * 6 = 96, k = 32 / 3 + 14 = 24.667,
//     min = 23.68, hit = 23.68 + 72.32 * 0.7 = 74.304, * (100 - 8) / 100 = 68.360, - 20 = 48.360
//   spell, Int 60, Dex 32: max = 60, k = 64 / 3 + 34 = 55.333, min = 33.2,
//     hit = 33.2 + 26.8 * 0.7 = 51.96 (no defence)
// With k cut to a whole number these come to 48.183 and 51.9.
TEST_F(HitTest, DamageKeepsTheFractionOfDexInTheLowEnd)
{
    const struct {
        const char* what;
        int32_t job, kind, str, int_, vit;
        double damage;
    } cases[] = {
        { "swing", 0, 0, 60, 1, 10, 48.35968 },
        { "spell", 5, 11, 1, 60, 10, 51.96 },
    };
    for (const auto& c : cases) {
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        GameObject* player = PlacePlayer(0, 200, 300, c.job);
        player->stats.str = c.str;
        player->stats.int_ = c.int_;
        player->stats.dex = 32;
        player->stats.luk = 0;
        GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
        enemy->stats.vit = c.vit;
        plat::rand::srand(7514);
        int32_t critical = -1;
        EXPECT_NEAR(ComputeDamage(player, enemy, &critical, c.kind, 0), c.damage, 1e-3) << c.what;
        EXPECT_EQ(critical, 0) << c.what;
    }
}

TEST_F(HitTest, CriticalHitsTakeTheTopOfTheRangeAgainstHalfTheDefence)
{
    const struct {
        int32_t str, vit;
        float damage;
    } cases[] = {
        { 60, 10, 96 * 1.5f * (100 - 0.8f * 5) / 100 - 2 * 5 }, // 128.24
        { 60, 40, 96 * 1.5f * (100 - 0.8f * 20) / 100 - 2 * 20 }, // 80.96
        { 30, 0, 39 * 1.5f }, // 58.5
    };
    for (const auto& c : cases) {
        GameObject* player = PlacePlayer(0, 200, 300);
        player->stats.str = c.str;
        player->stats.dex = 1;
        player->stats.luk = 198; // a critical rate of 100
        GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
        enemy->stats.vit = c.vit;
        int32_t critical = 0;
        EXPECT_NEAR(ComputeDamage(player, enemy, &critical, 0, 0), c.damage, 1e-3) << c.str << " " << c.vit;
        EXPECT_EQ(critical, 1);
    }
}

TEST_F(HitTest, AWeaponWidensTheDrawToTheWholeRange)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    player->stats.str = 40;
    player->stats.dex = 30;
    player->stats.luk = 0;
    BuildItemDatabase();
    PartyStatus[0].weapon = 3;
    GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
    enemy->stats.vit = 0;
    const double max = player->GetAttack(false);
    const double min = max * (30 / 3 + 14) / 100.0;
    bool belowTheBareBand = false;
    for (int32_t seed = 1; seed < 60; ++seed) {
        plat::rand::srand(uint32_t(seed));
        int32_t critical = -1;
        const float damage = ComputeDamage(player, enemy, &critical, 0, 0);
        if (critical != 0)
            continue;
        EXPECT_GE(damage, float(min) - 0.01f) << seed;
        EXPECT_LT(damage, float(max)) << seed;
        belowTheBareBand = belowTheBareBand || damage < float(min + (max - min) * 0.6);
    }
    EXPECT_TRUE(belowTheBareBand);
}

TEST_F(HitTest, AShotsFloorComesFromItsShooter)
{
    GameObject* archer = PlacePlayer(0, 200, 300, 1);
    archer->stats.str = 30;
    archer->stats.dex = 45;
    GameObject* arrow = CreateObject(7, 0, 10, 200, 0, 300, 0, 0, 0, 0, 0);
    arrow->stats = StatBlock();
    arrow->stats.str = arrow->stats.dex = 0;
    arrow->shooter = archer;
    arrow->power = 1.0f;
    GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
    enemy->stats.vit = 99;
    EXPECT_FLOAT_EQ(ComputeDamage(arrow, enemy, nullptr, 0, 0), 15.0f);
}

TEST_F(HitTest, ChargedShotsScaleByTheirPower)
{
    GameObject* player = PlacePlayer(0, 200, 300, 5);
    player->stats.int_ = 60;
    player->stats.luk = 0;
    GameObject* enemy = PlaceEnemy(0, 40, 230, 500);
    struct Case {
        int32_t kind;
        int32_t power;
        double scale;
    };
    for (const Case& c :
        { Case { 10, 3, (3 + 15.0) * 3 / 15 }, Case { 13, 3, (3 + 15.0) * 3 / 60 }, Case { 11, 3, 1.0 } }) {
        plat::rand::srand(7);
        int32_t crit0 = 0;
        const float plain = ComputeDamage(player, enemy, &crit0, 11, 0);
        plat::rand::srand(7);
        int32_t crit1 = 0;
        const float scaled = ComputeDamage(player, enemy, &crit1, c.kind, c.power);
        EXPECT_EQ(crit0, crit1);
        EXPECT_NEAR(scaled, plain * c.scale, 0.01) << c.kind;
    }
}

TEST_F(HitTest, EachTargetIsHitOncePerSwingUntilTheListIsCleared)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    player->stats.str = 20;
    GameObject* enemy = PlaceEnemy(0, 40, 230, 1000);
    Swing(player);
    const int32_t after = enemy->stats.hp;
    EXPECT_LT(after, 1000);
    EXPECT_EQ(enemy->action, 13);
    EXPECT_EQ(enemy->blinkTimer, 100);
    EXPECT_EQ(enemy->hitBy[0], HitIdentifier(player));
    EXPECT_EQ(DamageDealt[0][0], 1000 - after);
    EXPECT_EQ(SeBank::PlayCount(9), 1u);
    enemy->blinkTimer = 0;
    Swing(player);
    EXPECT_EQ(enemy->stats.hp, after);
    enemy->hitBy.fill(0);
    Swing(player);
    EXPECT_LT(enemy->stats.hp, after);
}

TEST_F(HitTest, GuardBlocksFromTheFrontOnly)
{
    GameObject* enemy = CreateObject(40, 0, 10, 230, 0, 300, 0, 0, 0, 0, -1);
    enemy->stats.str = 30;
    EnemyObjects[0] = enemy;
    GameObject* player = PlacePlayer(0, 260, 300);
    player->action = 12;
    player->stats.hp = 50;

    player->facing = 1; // facing the enemy, who faces right
    enemy->facing = 0;
    ResolveHit(enemy, 40, 0, 40, 40, 20, 1, 1, 5.0f, 0.0f);
    EXPECT_EQ(player->stats.hp, 50);
    EXPECT_EQ(player->action, 12);
    EXPECT_EQ(player->vx, 8);
    EXPECT_EQ(SeBank::PlayCount(2), 1u);

    player->hitBy.fill(0);
    player->facing = 0; // turned away
    ResolveHit(enemy, 40, 0, 40, 40, 20, 1, 1, 5.0f, 0.0f);
    EXPECT_LT(player->stats.hp, 50);
    EXPECT_EQ(player->action, 13);
}

// Shots by type: which stop at the first target, which are used up, which sound they make, and
// which still knock a guarding target into its hurt pose (a guard from the front takes no damage).
TEST_F(HitTest, ShotRulesByType)
{
    struct Case {
        int32_t type;
        bool stopsAtFirst; // a second target in the same place is not hit
        bool consumed; // active 2 afterwards
        uint32_t sound;
        bool breaksGuard;
    };
    const Case cases[] = {
        { 7, true, true, 12, false },
        { 9, true, true, 36, true },
        { 10, false, false, 8, true },
        { 11, false, false, 8, true },
        { 13, false, false, 8, true },
        { 14, false, true, 8, false },
        { 15, false, true, 8, false },
        { 16, false, false, 8, false },
        { 17, false, true, 8, false },
        { 18, false, true, 8, false },
    };
    for (const Case& c : cases) {
        for (const bool guarded : { false, true }) {
            SCOPED_TRACE(::testing::Message() << c.type << (guarded ? " guarded" : " open"));
            fieldtest::ResetField();
            fieldtest::EnterField(1, 0, 0);
            SeBank::Reset();
            GameObject* shooter = PlacePlayer(0, 100, 300, 5);
            shooter->stats.int_ = 30;
            GameObject* shot = CreateObject(c.type, 0, 10, 200, 0, 300, 0, 0, 0, 0, 0);
            shot->shooter = shooter;
            shot->power = 1.0f;
            shot->attackFlag = 1;
            GameObject* first = PlaceEnemy(0, 40, 230, 1000);
            if (guarded) {
                first->action = 12;
                first->facing = 1; // towards the shot
                ResolveHit(shot, 0, 0, 40, 40, 20, 1, 1, 0.0f, 0.0f);
                EXPECT_EQ(first->stats.hp, 1000);
                EXPECT_EQ(first->action, c.breaksGuard ? 13 : 12);
                EXPECT_EQ(SeBank::PlayCount(2), c.breaksGuard ? 0u : 1u);
                continue;
            }
            GameObject* second = PlaceEnemy(1, 40, 230, 1000);
            ResolveHit(shot, 0, 0, 40, 40, 20, 1, 1, 0.0f, 0.0f);
            EXPECT_LT(first->stats.hp, 1000);
            EXPECT_EQ(second->stats.hp < 1000, !c.stopsAtFirst);
            EXPECT_EQ(shot->active == 2, c.consumed);
            EXPECT_EQ(SeBank::PlayCount(c.sound), c.stopsAtFirst ? 1u : 2u);
        }
    }
}

// The knock-back: the hit's own push, 3 more, the multiplier's numerator less its denominator, and 2
// more for a critical, away from the attacker; the lift as given.
TEST_F(HitTest, KnockBackByMultiplierAndCritical)
{
    const struct {
        int32_t mulNum, mulDen, luk, facing, vx;
    } cases[] = {
        { 1, 1, -4, 0, 8 }, // a critical rate of -1: never
        { 3, 2, -4, 0, 9 },
        { 2, 3, -4, 0, 7 },
        { 1, 1, 198, 0, 10 }, // always
        { 3, 1, 198, 1, -12 },
    };
    for (const auto& c : cases) {
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        GameObject* player = PlacePlayer(0, c.facing == 0 ? 200 : 260, 300);
        player->facing = c.facing;
        player->stats.luk = c.luk;
        GameObject* enemy = PlaceEnemy(0, 40, 230, 1000);
        ResolveHit(player, 40, 0, 40, 40, 20, c.mulNum, c.mulDen, 5.0f, 7.0f);
        EXPECT_EQ(enemy->vx, c.vx) << c.mulNum << "/" << c.mulDen << " luk " << c.luk;
        EXPECT_EQ(enemy->vheight, -7);
    }
}

// What a landed hit leaves behind: the combo and its one-second window, the hit stop on both sides,
// an air strike's bounce, and the thief's drain of a quarter of Str, Dex and Vit for 590 frames.
TEST_F(HitTest, ALandedHitCountsTheComboBouncesAndDrains)
{
    ResetPartySpriteSets();
    GameObject* thief = PlacePlayer(0, 200, 300, 2);
    thief->spriteSet = &PartySpriteSets[0];
    thief->action = 14;
    GameObject* enemy = PlaceEnemy(0, 40, 230, 1000);
    enemy->stats.str = 41;
    enemy->stats.dex = 22;
    enemy->stats.vit = 9;
    Swing(thief);
    const PlayerSpriteSet& set = PartySpriteSets[0];
    EXPECT_EQ(set.combo, 1);
    EXPECT_EQ(set.comboTimer, 60);
    EXPECT_EQ(set.hitStop, 5);
    EXPECT_EQ(enemy->stats.str, 41 - 10);
    EXPECT_EQ(enemy->stats.dex, 22 - 5);
    EXPECT_EQ(enemy->stats.vit, 9 - 2);
    EXPECT_EQ(enemy->stats.statChange[4], -10);
    EXPECT_EQ(enemy->stats.statChange[5], -5);
    EXPECT_EQ(enemy->stats.statChange[2], -2);
    EXPECT_EQ(enemy->stats.changeTimer, 590);

    // An air strike (20) bounces the striker up by less each time; a diving one (27) by less again.
    const struct {
        int32_t action, bouncesBefore, vheight;
    } bounces[] = { { 20, 0, -150 / 6 }, { 20, 4, -150 / 10 }, { 27, 0, -120 / 6 }, { 27, 5, -120 / 11 } };
    for (const auto& b : bounces) {
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        ResetPartySpriteSets();
        GameObject* player = PlacePlayer(0, 200, 300);
        player->spriteSet = &PartySpriteSets[0];
        player->action = b.action;
        PartySpriteSets[0].airBounces = b.bouncesBefore;
        PlaceEnemy(0, 40, 230, 1000);
        Swing(player);
        EXPECT_EQ(player->vheight, b.vheight) << b.action << " " << b.bouncesBefore;
        EXPECT_EQ(PartySpriteSets[0].airBounces, b.bouncesBefore + 1);
    }
}

TEST_F(HitTest, GuardTimerTakesDamageWithoutReactionAndPushesOnePixel)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    GameObject* enemy = PlaceEnemy(0, 40, 230, 1000);
    enemy->guardTimer = 10;
    Swing(player);
    EXPECT_LT(enemy->stats.hp, 1000);
    EXPECT_EQ(enemy->action, 10);
    EXPECT_EQ(enemy->vx, 0);
    EXPECT_EQ(enemy->x, 231);
}

TEST_F(HitTest, TargetsThatCannotBeHit)
{
    struct Case {
        const char* name;
        int32_t stage;
        int32_t type;
        int32_t blink;
        int32_t hp;
        int32_t x;
    };
    const Case cases[] = {
        { "town enemy", 0, 40, 0, 100, 230 },
        { "blinking", 1, 40, 1000, 100, 230 },
        { "dead", 1, 40, 0, 0, 230 },
        { "out of reach", 1, 40, 0, 100, 340 },
    };
    for (const Case& c : cases) {
        fieldtest::ResetField();
        fieldtest::EnterField(c.stage, 0, 0);
        GameObject* player = PlacePlayer(0, 200, 300);
        GameObject* enemy = PlaceEnemy(0, c.type, c.x, c.hp);
        enemy->blinkTimer = c.blink;
        Swing(player);
        EXPECT_EQ(enemy->stats.hp, c.hp) << c.name;
        EXPECT_EQ(enemy->hitBy[0], 0u) << c.name;
    }
    // In town, objects of type 65 and above can still be struck.
    fieldtest::ResetField();
    fieldtest::EnterField(0, 0, 0);
    GameObject* player = PlacePlayer(0, 200, 300);
    GameObject* barrel = PlaceEnemy(0, 1000, 230, 100);
    Swing(player);
    EXPECT_LT(barrel->stats.hp, 100);
}

TEST_F(HitTest, InvincibleSwitchSparesPlayersOnly)
{
    options_.invincible = 1;
    GameObject* player = PlacePlayer(0, 260, 300);
    player->stats.hp = 50;
    GameObject* enemy = PlaceEnemy(0, 40, 230, 100);
    enemy->facing = 0;
    enemy->stats.str = 30;
    ResolveHit(enemy, 40, 0, 40, 40, 20, 1, 1, 5.0f, 0.0f);
    EXPECT_EQ(player->stats.hp, 50);
    player->facing = 1;
    Swing(player);
    EXPECT_LT(enemy->stats.hp, 100);
}

TEST_F(HitTest, ExperienceIsSharedByDamageAmongLivingPlayers)
{
    for (const bool secondDead : { false, true }) {
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        GameObject* first = PlacePlayer(0, 200, 300);
        GameObject* second = PlacePlayer(1, 200, 300);
        if (secondDead)
            second->stats.hp = 0;
        first->stats.level = second->stats.level = 59; // no level-ups in the way
        GameObject* enemy = PlaceEnemy(0, 40, 230, 1, 100);
        DamageDealt[0][0] = 0;
        DamageDealt[0][1] = 2;
        first->stats.str = 1;
        first->stats.dex = 1;
        ExpTable[59] = 1 << 30;
        Swing(first); // deals 1: one third against two
        EXPECT_EQ(enemy->stats.hp, 0);
        // Each share is cut down to whole points: 33.3 and 66.7 give 33 and 66, and one is lost.
        EXPECT_EQ(first->stats.exp, secondDead ? 100 : 33);
        EXPECT_EQ(second->stats.exp, secondDead ? 0 : 66);
        EXPECT_EQ(DamageDealt[0][1], secondDead ? 2 : 0);
        EXPECT_EQ(DamageDealt[0][0], 0);
    }
}

TEST_F(HitTest, OneKillWorthThreeLevelsGivesThreeAndOneSound)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    player->stats.level = 0;
    PlaceEnemy(0, 40, 230, 1, 16); // levels 1, 2 and 3 need 4, 9 and 16; level 4 needs 25
    Swing(player);
    EXPECT_EQ(player->stats.exp, 16);
    EXPECT_EQ(player->stats.level, 3);
    EXPECT_EQ(SeBank::PlayCount(4), 1u);
    EXPECT_EQ(player->stats.hp, player->GetMaxHp());
}

TEST_F(HitTest, QuestKillsCountOnlyTheTargetTypeWhileTheQuestRuns)
{
    // Stage 4's quest: defeat five of type 51.
    fieldtest::EnterField(4, 0, 0);
    GameObject* player = PlacePlayer(0, 200, 300);
    player->stats.level = 59;
    ExpTable[59] = 1 << 30;
    struct Kill {
        int32_t questState; // what the quest stands at before the kill
        int32_t type;
        int32_t counter; // after the kill
        int32_t stateAfter;
    };
    const Kill kills[] = {
        { 2, 51, 0, 2 }, // not started: nothing counts
        { 3, 40, 0, 3 }, // another type
        { 3, 51, 1, 3 }, { 3, 51, 2, 3 }, { 3, 51, 3, 3 }, { 3, 51, 4, 3 }, { 3, 51, 5, 4 }, // the fifth ends it
        { 4, 51, 6, 4 }, { 3, 51, 7, 4 }, // every further kill sets it again
    };
    QuestCounter = 0;
    for (const Kill& k : kills) {
        SCOPED_TRACE(::testing::Message() << "kill " << (&k - kills));
        SetQuestState(4, k.questState);
        GameObject* enemy = PlaceEnemy(0, k.type, 230, 1);
        Swing(player);
        ASSERT_EQ(enemy->stats.hp, 0);
        KillObject(enemy);
        EnemyObjects[0] = nullptr;
        EXPECT_EQ(QuestCounter, k.counter);
        EXPECT_EQ(QuestState[4], k.stateAfter);
        EXPECT_EQ(player->stats.quest[4], k.stateAfter);
    }
}

TEST_F(HitTest, LevelUpGrowsByJobAndStopsAtTheCap)
{
    // Vit + level and Int / 3 + level / 3 both come to 100 here, so each job's growth shows whole.
    const struct {
        int32_t job, hp, sp;
    } cases[] = {
        { 0, 90, 30 }, { 1, 50, 65 }, { 2, 80, 35 }, { 3, 75, 55 }, { 4, 70, 40 }, { 5, 55, 65 }, { 6, 65, 30 },
        { 7, 90, 30 }, // an unknown job grows as the first
    };
    for (const auto& c : cases) {
        StatBlock s;
        s.vit = 95;
        s.int_ = 297;
        s.exp = 100;
        s.level = 4;
        GameObject owner;
        ASSERT_EQ(LevelUp(&s, 100, c.job, &owner), 1) << c.job;
        EXPECT_EQ(s.level, 5);
        EXPECT_EQ(s.maxHp, 30 + c.hp + 1) << c.job;
        EXPECT_EQ(s.maxSp, 10 + c.sp + 1) << c.job;
    }
    // Smaller stats: the growth is cut to whole points before the one added.
    StatBlock s;
    s.vit = 10;
    s.int_ = 9;
    s.exp = 100;
    s.level = 4;
    GameObject owner;
    ASSERT_EQ(LevelUp(&s, 100, 0, &owner), 1);
    EXPECT_EQ(s.maxHp, 30 + (10 + 5) * 90 / 100 + 1);
    EXPECT_EQ(s.maxSp, 10 + (3 + 1) * 30 / 100 + 1);
    EXPECT_EQ(LevelUp(&s, 101, 0, &owner), 0);
    s.level = kLevelCap;
    EXPECT_EQ(LevelUp(&s, 0, 0, &owner), 0);
}

TEST_F(HitTest, StatusPointsPerLevelGrowEveryFifthLevel)
{
    const struct {
        int32_t newLevel, points;
    } cases[] = { { 1, 2 }, { 4, 2 }, { 5, 4 }, { 9, 4 }, { 10, 6 }, { 12, 6 }, { 15, 8 } };
    for (const auto& c : cases) {
        StatBlock s;
        s.level = c.newLevel - 1;
        s.statusPoints = 0;
        s.exp = 10;
        ASSERT_EQ(LevelUp(&s, 0, 0, nullptr), 1);
        EXPECT_EQ(s.statusPoints, c.points) << c.newLevel;
    }
}

TEST_F(HitTest, RegenerationPeriods)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    player->stats = StatBlock();
    player->stats.maxHp = 100;
    player->stats.maxSp = 100;
    player->stats.hp = 10;
    player->stats.sp = 10;
    player->stats.vit = 50; // hp period 400 - (1 + 100) = 299
    player->stats.int_ = 20; // sp period 400, tick 100 / 100 + 1 + 0 = 2
    struct Case {
        int32_t frame;
        int32_t moveState;
        int32_t hp;
        int32_t sp;
    };
    const Case cases[] = {
        { 299 * 3, 0, 11, 10 },
        { 299 + 1, 0, 10, 10 },
        { 299 / 3, 5, 11, 10 },
        { 299 / 3, 0, 10, 10 },
        { 400 * 2, 0, 10, 12 },
        { 300, 5, 10, 12 },
        { 299 * 2 / 3, 5, 11, 10 },
    };
    for (const Case& c : cases) {
        player->stats.hp = 10;
        player->stats.sp = 10;
        UpdateRegeneration(player, c.frame, c.moveState);
        EXPECT_EQ(player->stats.hp, c.hp) << c.frame;
        EXPECT_EQ(player->stats.sp, c.sp) << c.frame;
    }
    player->stats.hp = 100;
    UpdateRegeneration(player, 0, 0);
    EXPECT_EQ(player->stats.hp, 100);

    // The SP tick grows with the square of Int / 10: Int 30 gives 100 / 100 + 1 + 9 / 10 = 2, Int 40
    // gives 3; their periods are 440 - 2 Int.
    const struct {
        int32_t int_, maxSp, frame, sp;
    } ticks[] = { { 30, 100, 380, 12 }, { 40, 100, 360, 13 }, { 40, 350, 360, 15 }, { 99, 100, 242, 20 } };
    for (const auto& t : ticks) {
        player->stats.int_ = t.int_;
        player->stats.maxSp = t.maxSp;
        player->stats.sp = 10;
        UpdateRegeneration(player, t.frame, 0);
        EXPECT_EQ(player->stats.sp, t.sp) << t.int_ << " " << t.maxSp;
    }
}

TEST(StatBlock, AddExpSaturates)
{
    StatBlock s;
    s.exp = INT32_MAX - 5;
    s.AddEXP(100);
    EXPECT_EQ(s.exp, INT32_MAX);
}

} // namespace
