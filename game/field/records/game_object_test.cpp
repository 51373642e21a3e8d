/*
 * Tests the StatBlock defaults, its constructors and its SP and EXP helpers. It then tests the
 * equipment-driven getters of GameObject. The fixture builds the item database and clears
 * PartyObjects, so a bare object finds no status record unless a test passes one or registers the
 * object. Made-up ItemRecords are placed straight into the cached record pointers to get exact
 * formula values.
 */
#include "game/field/records/game_object.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/field/records/char_status.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"

TEST(StatBlock, Constructors)
{
    const StatBlock d;
    EXPECT_EQ(d.hp, 30);
    EXPECT_EQ(d.maxHp, 30);
    EXPECT_EQ(d.sp, 10);
    EXPECT_EQ(d.maxSp, 10);
    EXPECT_EQ(d.str, 1);
    EXPECT_EQ(d.luk, 1);
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.exp, 0);
    EXPECT_EQ(d.changeTimer, 0);
    for (uint8_t q : d.quest)
        EXPECT_EQ(q, 0);

    const StatBlock n = NewCharacterStats;
    EXPECT_EQ(n.hp, 50);
    EXPECT_EQ(n.maxHp, 50);
    EXPECT_EQ(n.sp, 10);
    EXPECT_EQ(n.statusPoints, 30);
    EXPECT_EQ(n.dex, 1);

    // The last seven arguments land in str through exp in order, and the level stays 0.
    const StatBlock a(100, 20, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(a.str, 3);
    EXPECT_EQ(a.vit, 4);
    EXPECT_EQ(a.agi, 5);
    EXPECT_EQ(a.int_, 6);
    EXPECT_EQ(a.dex, 7);
    EXPECT_EQ(a.luk, 8);
    EXPECT_EQ(a.exp, 9);
    EXPECT_EQ(a.level, 0);
}

TEST(StatBlock, SpendSPOnlyWhenEnough)
{
    StatBlock s;
    EXPECT_TRUE(s.SpendSP(10));
    EXPECT_EQ(s.sp, 0);
    // A spend larger than the SP held fails and leaves sp unchanged.
    EXPECT_FALSE(s.SpendSP(1));
    EXPECT_EQ(s.sp, 0);
    s.AddEXP(7);
    s.AddEXP(5);
    EXPECT_EQ(s.exp, 12);
}

class EquipmentStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildItemDatabase();
        // With no party entries, GetCharStatus finds nothing for the object, so the calls that
        // pass no status see only base values.
        PartyObjects = {};
        object.stats.str = 25;
        object.stats.int_ = 9;
        object.stats.luk = 7;
        object.stats.maxHp = 100;
    }
    GameObject object;
    CharStatus status;
};

TEST_F(EquipmentStats, WithoutAStatusRecordOnlyBaseValuesCount)
{
    // an enemy: no status record anywhere
    EXPECT_EQ(object.GetMaxHp(), 100);
    EXPECT_EQ(object.GetStr(), 25);
    // Str 25 gives a tenth of 2, squared to 4, and no equipment adds a weapon term.
    EXPECT_EQ(object.GetAttack(false), 25 + 2 * 2);
    EXPECT_EQ(object.GetAttack(true), 0);
    EXPECT_EQ(object.GetDefence(), 0);
    EXPECT_EQ(object.GetMagicDefence(), 0);
    EXPECT_EQ(object.GetMagicAttack(false), 9);
    // Luk 7 halves to 3, plus 1.
    EXPECT_EQ(object.GetCriticalRate(), 7 / 2 + 1);
}

TEST_F(EquipmentStats, AttackFormulaWithEquipment)
{
    // A cached record whose id matches the equipped id is kept, so a made-up weapon gives the
    // worked example: Str 25 and ATK 40 make (125 x 40) / 100 + 25 + 2 x 2 = 79.
    ItemRecord custom;
    custom.id = 999;
    custom.atk = 40;
    status.weapon = 999;
    status.weaponRecord = &custom;
    EXPECT_EQ(object.GetAttack(true, &status), 40);
    EXPECT_EQ(object.GetAttack(false, &status), 79);

    // the division is done in floating point and only the sum is truncated (toward zero):
    // Str -50 and ATK 3 give 1.5 - 50 + 25 = -23.5, so -23 (integer steps would give -24)
    object.stats.str = -50;
    custom.atk = 3;
    EXPECT_EQ(object.GetAttack(false, &status), -23);

    status.weapon = 64 + 2; // thief k2 from the database, ATK 45
    object.stats.str = 25;
    EXPECT_EQ(object.GetAttack(false, &status), 56 + 25 + 4); // 56.25 truncated
}

// The attack values are worked wide enough that no stat wraps them: inside the 32-bit range they are
// what the formula gives, past it they stop at its end.
TEST_F(EquipmentStats, AttackValuesHoldAtTheEndsOfTheStats)
{
    ItemRecord custom;
    custom.id = 999;
    custom.atk = 40;
    custom.matk = 40;
    struct Case {
        const char* what;
        int32_t stat;
        bool equipped;
        int32_t attack, magicAttack;
    };
    const Case cases[] = {
        { "the enemy table's largest Str", 9999, false, 9999 + 999 * 999, 9999 },
        { "the same with a weapon", 9999, true, 10099 * 40 / 100 + 9999 + 999 * 999, 9999 + 10099 * 40 / 100 },
        { "Str and its tenth squared just past the end", 463409, false, INT32_MAX, 463409 }, // + 46,340^2
        { "a tenth squared past 32 bits", 463410, false, INT32_MAX, 463410 },
        { "the i32 end", INT32_MAX, false, INT32_MAX, INT32_MAX },
        { "the i32 end with a weapon", INT32_MAX, true, INT32_MAX, INT32_MAX },
        { "the i32 end below zero", INT32_MIN, false, INT32_MAX, INT32_MIN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object.stats.str = object.stats.int_ = c.stat;
        // With id -1 and a null cached record, the weapon slot adds nothing.
        status.weapon = c.equipped ? 999 : -1;
        status.weaponRecord = c.equipped ? &custom : nullptr;
        EXPECT_EQ(object.GetAttack(false, &status), c.attack);
        EXPECT_EQ(object.GetMagicAttack(false, &status), c.magicAttack);
    }
}

TEST_F(EquipmentStats, MagicAttackHasNoSquareTerm)
{
    status.weapon = 160; // magician k0: MATK 15
    EXPECT_EQ(object.GetMagicAttack(true, &status), 15);
    // Int 9 and MATK 15 give 9 + 1635 / 100 = 25.
    EXPECT_EQ(object.GetMagicAttack(false, &status), 9 + 109 * 15 / 100);
    status.weapon = 0; // sordman: no MATK
    EXPECT_EQ(object.GetMagicAttack(false, &status), 9);
}

TEST_F(EquipmentStats, BonusesOfAllThreeSlotsAdd)
{
    status.weapon = 6; // HP +500
    status.armour = 6; // DEF 20, Str +20
    status.accessory = 1; // Str +10
    EXPECT_EQ(object.GetMaxHp(&status), 600);
    EXPECT_EQ(object.GetStr(&status), 55);
    EXPECT_EQ(object.GetDefence(&status), 20);
    EXPECT_EQ(object.GetAttack(true, &status), 80);
    const int32_t str = 55;
    // The weapon term is 155 x 80 / 100 = 124, and 55 / 10 squared adds 25.
    EXPECT_EQ(object.GetAttack(false, &status), static_cast<int32_t>((str + 100) * 80 / 100.0) + str + 25);

    status.accessory = 8; // SP +100
    EXPECT_EQ(object.GetMaxSp(&status), object.stats.maxSp + 100);
    status.accessory = 6; // Luk +10
    EXPECT_EQ(object.GetLuk(&status), 17);
    EXPECT_EQ(object.GetCriticalRate(&status), 17 / 2 + 1);
    status.accessory = 3;
    EXPECT_EQ(object.GetAgi(&status), object.stats.agi + 10);
    EXPECT_EQ(object.GetAgiValue(&status), object.stats.agi + 10);
    status.accessory = 2;
    EXPECT_EQ(object.GetVit(&status), object.stats.vit + 10);
    status.accessory = 4;
    EXPECT_EQ(object.GetInt(&status), 19);
    status.accessory = 5;
    EXPECT_EQ(object.GetDex(&status), object.stats.dex + 10);
}

TEST_F(EquipmentStats, PartyObjectsUseTheirPartyStatus)
{
    PartyStatus[2] = CharStatus {};
    PartyStatus[2].armour = 4; // DEF 25
    PartyObjects[2] = &object;
    EXPECT_EQ(object.GetDefence(), 25);
    EXPECT_EQ(PartyStatus[2].armourRecord->id, 4); // cache filled by the query
    // Once the object leaves PartyObjects, the default lookup finds no status and the armour no
    // longer counts.
    PartyObjects[2] = nullptr;
    EXPECT_EQ(object.GetDefence(), 0);
}
