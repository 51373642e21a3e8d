/*
 * Tests the item database against its expected values: list sizes and order, every weapon's
 * prices, mask, attack and bonuses, the armour, accessory and potion values, the novice's mask
 * bit, lists after release, and starting equipment. The lists are global, so each test calls
 * BuildItemDatabase itself and does not depend on what ran before.
 */
#include "game/field/records/item_database.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

TEST(ItemDatabase, ListsHoldEveryItemInOrder)
{
    ASSERT_TRUE(BuildItemDatabase());
    ASSERT_TRUE(BuildItemDatabase()); // a second build does not double the lists
    EXPECT_EQ(WeaponList.size(), 48u);
    EXPECT_EQ(ArmourList.size(), 8u);
    EXPECT_EQ(AccessoryList.size(), 9u);
    ASSERT_EQ(ConsumableList.size(), 4u);
    // Index 8 is the first acolyte weapon, job 1 with k = 0, whose id is 1 * 32 = 32.
    EXPECT_EQ(WeaponList[8]->id, 32);
    // The potions keep their build order here, not the order of their ids.
    EXPECT_EQ(ConsumableList[0]->id, 82);
    EXPECT_EQ(ConsumableList[1]->id, 85);
    EXPECT_EQ(ConsumableList[2]->id, 83);
    EXPECT_EQ(ConsumableList[3]->id, 84);

    // strlen counts bytes, so the limit of 34 applies to the encoded name, not to its characters.
    for (const auto* list : { &WeaponList, &ArmourList, &AccessoryList, &ConsumableList }) {
        for (const ItemRecord* r : *list) {
            ASSERT_NE(r->name, nullptr);
            EXPECT_GT(std::strlen(r->name), 0u) << r->kind << " " << r->id;
            EXPECT_LE(std::strlen(r->name), 34u) << r->kind << " " << r->id;
        }
    }
}

TEST(ItemDatabase, WeaponValues)
{
    BuildItemDatabase();
    // Each id is job * 32 + k. For example, 36 is job 1 with k = 4: buy 10000, sell 5000, mask 2,
    // and MATK equal to the ATK of 115 because the acolyte row is magic.
    const struct {
        int32_t id, buy, sell, mask, atk, matk;
    } cases[] = {
        { 0, 50, 25, 1, 15, 0 },
        { 7, 30000, 5000, 1, 200, 0 },
        { 36, 10000, 5000, 2, 115, 115 },
        { 65, 500, 250, 68, 26, 0 },
        { 99, 3000, 1500, 8, 70, 0 },
        { 133, 20000, 5000, 16, 65, 0 },
        { 167, 30000, 5000, 32, 130, 130 },
    };
    for (const auto& c : cases) {
        const ItemRecord* r = FindItem(c.id, ItemKindWeapon);
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(r->kind, ItemKindWeapon);
        EXPECT_EQ(r->buy, c.buy) << c.id;
        EXPECT_EQ(r->sell, c.sell) << c.id;
        EXPECT_EQ(r->jobMask, c.mask) << c.id;
        EXPECT_EQ(r->atk, c.atk) << c.id;
        EXPECT_EQ(r->matk, c.matk) << c.id;
        EXPECT_EQ(r->def, 0);
        EXPECT_EQ(r->mdef, 0);
    }
    // Kind 0 is ItemKindWeapon. Id 5 is the swordsman's sixth weapon, k = 5.
    EXPECT_EQ(FindItem(5, 0)->strBonus, 50);
    EXPECT_EQ(FindItem(7, 0)->strBonus, 10);
    EXPECT_EQ(FindItem(37, 0)->dexBonus, 50);
    EXPECT_EQ(FindItem(39, 0)->intBonus, 20);
    EXPECT_EQ(FindItem(69, 0)->agiBonus, 50);
    EXPECT_EQ(FindItem(71, 0)->agiBonus, 10);
    EXPECT_EQ(FindItem(101, 0)->agiBonus, 20);
    // The archer's last weapon has no bonus of its own.
    EXPECT_EQ(FindItem(103, 0)->agiBonus, 0);
    EXPECT_EQ(FindItem(133, 0)->intBonus, 20);
    EXPECT_EQ(FindItem(135, 0)->lukBonus, 30);
    EXPECT_EQ(FindItem(165, 0)->lukBonus, 20);
    EXPECT_EQ(FindItem(167, 0)->intBonus, 30);
    // The weapon at k = 6 of each job carries the 500 HP bonus.
    for (int job = 0; job < 6; ++job)
        EXPECT_EQ(FindItem(job * 32 + 6, 0)->hpBonus, 500) << job;
    // Id 8 falls in the unused gap of the first block. 192 = 6 * 32 would begin a seventh job's
    // block, which does not exist.
    EXPECT_EQ(FindItem(8, ItemKindWeapon), nullptr);
    EXPECT_EQ(FindItem(192, ItemKindWeapon), nullptr);
}

// Each job's attack ladder, weapon by weapon (the novice uses the thief's).
TEST(ItemDatabase, EveryWeaponsAttack)
{
    BuildItemDatabase();
    const std::array<std::array<int32_t, 8>, 6> atk = { {
        { 15, 35, 60, 80, 100, 60, 80, 200 },
        { 20, 45, 70, 90, 115, 70, 90, 150 },
        { 10, 26, 45, 70, 82, 45, 72, 100 },
        { 10, 26, 45, 70, 82, 45, 72, 100 },
        { 17, 38, 65, 88, 106, 65, 88, 150 },
        { 15, 32, 45, 75, 90, 45, 75, 130 },
    } };
    for (int32_t job = 0; job < 6; ++job) {
        for (int32_t k = 0; k < 8; ++k) {
            const ItemRecord* r = FindItem(job * 32 + k, ItemKindWeapon);
            ASSERT_NE(r, nullptr) << job << " " << k;
            EXPECT_EQ(r->atk, atk[size_t(job)][size_t(k)]) << job << " " << k;
        }
    }
}

TEST(ItemDatabase, ArmourAccessoriesAndConsumables)
{
    BuildItemDatabase();
    const int32_t def[] = { 3, 5, 10, 15, 25, 10, 20, 30 };
    const int32_t buy[] = { 50, 500, 1500, 3000, 7000, 10000, 20000, 30000 };
    for (int id = 0; id < 8; ++id) {
        const ItemRecord* r = FindItem(id, ItemKindArmour);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->def, def[id]);
        EXPECT_EQ(r->buy, buy[id]);
        // Every armour sells for half its price. Integer division has no remainder here because
        // all the prices are even.
        EXPECT_EQ(r->sell, buy[id] / 2);
        EXPECT_EQ(r->jobMask, -1);
    }
    EXPECT_EQ(FindItem(5, 1)->hpBonus, 300);
    EXPECT_EQ(FindItem(6, 1)->strBonus, 20);
    EXPECT_EQ(FindItem(7, 1)->lukBonus, 30);

    EXPECT_EQ(FindItem(0, 2)->hpBonus, 50);
    EXPECT_EQ(FindItem(0, 2)->buy, 20);
    EXPECT_EQ(FindItem(1, 2)->strBonus, 10);
    EXPECT_EQ(FindItem(2, 2)->vitBonus, 10);
    EXPECT_EQ(FindItem(3, 2)->agiBonus, 10);
    EXPECT_EQ(FindItem(4, 2)->intBonus, 10);
    EXPECT_EQ(FindItem(5, 2)->dexBonus, 10);
    EXPECT_EQ(FindItem(6, 2)->lukBonus, 10);
    EXPECT_EQ(FindItem(6, 2)->buy, 2000);
    EXPECT_EQ(FindItem(7, 2)->hpBonus, 200);
    EXPECT_EQ(FindItem(8, 2)->spBonus, 100);
    EXPECT_EQ(FindItem(8, 2)->sell, 5000);
    // Accessory ids stop at 8.
    EXPECT_EQ(FindItem(9, 2), nullptr);

    // The four potions' prices: the shops and the sell list read them from here.
    const struct {
        int32_t id, buy, sell;
    } potions[] = { { 82, 8, 5 }, { 85, 12, 10 }, { 83, 100, 50 }, { 84, 120, 60 } };
    for (const auto& c : potions) {
        const ItemRecord* r = FindItem(c.id, ItemKindConsumable);
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(r->buy, c.buy) << c.id;
        EXPECT_EQ(r->sell, c.sell) << c.id;
    }

    // consumables are whole records: every value past the prices reads as zero
    const ItemRecord* potion = FindItem(83, ItemKindConsumable);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->buy, 100);
    EXPECT_EQ(potion->sell, 50);
    // A sum of zero shows that no combat or bonus field was set for the potion.
    EXPECT_EQ(potion->atk + potion->def + potion->matk + potion->mdef + potion->hpBonus + potion->spBonus
            + potion->strBonus + potion->agiBonus + potion->lukBonus + potion->vitBonus + potion->intBonus
            + potion->dexBonus,
        0);
    // Kinds 4 and -1 lie outside the four lists, so the lookup fails before any id is compared.
    EXPECT_EQ(FindItem(82, 4), nullptr);
    EXPECT_EQ(FindItem(82, -1), nullptr);
}

TEST(ItemDatabase, NoviceMayOnlyUseThiefWeapons)
{
    BuildItemDatabase();
    // Bit 6 is the novice's. Only the thief block, ids 64..71 where id / 32 == 2, carries it,
    // through its mask of 68.
    const int32_t novice = 1 << 6;
    for (const ItemRecord* r : WeaponList)
        EXPECT_EQ((r->jobMask & novice) != 0, r->id / 32 == 2) << r->id;
}

TEST(ItemDatabase, ReleasedListsFindNothingButRecordsStayValid)
{
    BuildItemDatabase();
    // Id 3 of kind 0 is the swordsman's fourth weapon, with ATK 80.
    const ItemRecord* kept = FindItem(3, 0);
    ReleaseItemData();
    EXPECT_EQ(FindItem(3, 0), nullptr);
    // IsKnownItem still answers after release because it reads the tables, not the lists.
    EXPECT_TRUE(IsKnownItem(0, 3));
    EXPECT_FALSE(IsKnownItem(0, 8));
    EXPECT_FALSE(IsKnownItem(5, 0));
    EXPECT_EQ(kept->atk, 80);
    BuildItemDatabase();
    // The rebuild points at the same record as before the release.
    EXPECT_EQ(FindItem(3, 0), kept);
}

TEST(ItemDatabase, StartingEquipment)
{
    // Index 6 is the novice, which gets the thief's 64.
    const int32_t weapons[] = { 0, 32, 64, 96, 128, 160, 64 };
    for (int job = 0; job < 7; ++job) {
        EXPECT_EQ(GetStartingEquipment(job, ItemKindWeapon), weapons[job]);
        EXPECT_EQ(GetStartingEquipment(job, ItemKindArmour), 0);
        EXPECT_EQ(GetStartingEquipment(job, ItemKindAccessory), 0);
        // Consumables are not starting equipment, so the answer is -1.
        EXPECT_EQ(GetStartingEquipment(job, ItemKindConsumable), -1);
    }
}
