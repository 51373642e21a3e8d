/*
 * Tests CharStatus: a fresh record's defaults, stacking, the per-kind lists, the full-list rule,
 * the shift on removal, the starting skills of jobs 0 to 6, and how RefreshEquipment follows
 * changed equipment ids. The equipment test builds the item database before it looks anything up.
 */
#include "game/field/records/char_status.h"

#include <gtest/gtest.h>

#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"

TEST(CharStatus, NewRecordIsEmpty)
{
    const CharStatus s;
    EXPECT_EQ(s.money, 0);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(s.CountUsedSlots(kind), 0);
    EXPECT_EQ(s.CountSkills(), 0);
    EXPECT_EQ(s.weapon, -1);
    EXPECT_EQ(s.armour, -1);
    EXPECT_EQ(s.accessory, -1);
    EXPECT_EQ(s.weaponRecord, nullptr);
    EXPECT_EQ(s.selectedSkill, -1);
    EXPECT_EQ(s.storyFlags, 0u);
    for (int32_t r : s.reserved)
        EXPECT_EQ(r, 0);
}

TEST(CharStatus, SameIdStacksInOneSlot)
{
    CharStatus s;
    // Nine adds of one id make a single slot with count 9, not nine slots.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(s.AddItem(ItemKindConsumable, 82));
    EXPECT_EQ(s.CountUsedSlots(ItemKindConsumable), 1);
    EXPECT_EQ(s.CountItem(ItemKindConsumable, 82), 9);
}

TEST(CharStatus, FullListRefusesANewIdButStacksAHeldOne)
{
    CharStatus s;
    for (uint32_t id = 0; id < 8; ++id)
        EXPECT_TRUE(s.AddItem(ItemKindWeapon, id));
    EXPECT_EQ(s.CountUsedSlots(ItemKindWeapon), 8);
    // With all eight weapon slots taken, a new id is refused while a held id (5) still stacks to
    // 2.
    EXPECT_FALSE(s.AddItem(ItemKindWeapon, 8));
    EXPECT_EQ(s.CountItem(ItemKindWeapon, 8), 0);
    EXPECT_TRUE(s.AddItem(ItemKindWeapon, 5));
    EXPECT_EQ(s.CountItem(ItemKindWeapon, 5), 2);
    // the other lists are separate
    EXPECT_EQ(s.CountUsedSlots(ItemKindArmour), 0);
    EXPECT_TRUE(s.AddItem(ItemKindArmour, 8));
}

TEST(CharStatus, KindsChooseTheirLists)
{
    CharStatus s;
    s.AddItem(ItemKindWeapon, 1);
    s.AddItem(ItemKindArmour, 2);
    s.AddItem(ItemKindAccessory, 3);
    // Kind 7 is none of the named kinds, so it lands in list 0.
    s.AddItem(7, 4); // any other kind means consumables
    EXPECT_EQ(s.items[1][0].id, 1u);
    EXPECT_EQ(s.items[2][0].id, 2u);
    EXPECT_EQ(s.items[3][0].id, 3u);
    EXPECT_EQ(s.items[0][0].id, 4u);
    EXPECT_EQ(s.CountItem(ItemKindConsumable, 4), 1);
}

TEST(CharStatus, RemovingTheLastUnitMovesLaterSlotsUp)
{
    CharStatus s;
    for (uint32_t id = 10; id < 15; ++id)
        s.AddItem(ItemKindArmour, id);
    // Armour is now 10, 11, 12, 13 x2, 14. Removing 12 moves 13 x2 and 14 up to slots 2 and 3.
    s.AddItem(ItemKindArmour, 13);
    EXPECT_TRUE(s.RemoveItem(ItemKindArmour, 12));
    const auto& list = s.List(ItemKindArmour);
    EXPECT_EQ(list[2].id, 13u);
    EXPECT_EQ(list[2].count, 2);
    EXPECT_EQ(list[3].id, 14u);
    EXPECT_EQ(list[3].count, 1);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(list[i].count, 0) << i;
    EXPECT_EQ(s.CountUsedSlots(ItemKindArmour), 4);

    // one unit of a stack goes without moving anything
    EXPECT_TRUE(s.RemoveItem(ItemKindArmour, 13));
    EXPECT_EQ(list[2].id, 13u);
    EXPECT_EQ(list[2].count, 1);
    // An id that is not held gives false.
    EXPECT_FALSE(s.RemoveItem(ItemKindArmour, 99));
}

TEST(CharStatus, RemovingFromAFullListClearsTheLastSlot)
{
    CharStatus s;
    for (uint32_t id = 0; id < 8; ++id)
        s.AddItem(ItemKindWeapon, id);
    // Removing slot 0 from a full list shifts seven slots up and empties slot 7, which the next
    // add fills.
    EXPECT_TRUE(s.RemoveItem(ItemKindWeapon, 0));
    EXPECT_EQ(s.CountUsedSlots(ItemKindWeapon), 7);
    EXPECT_EQ(s.List(ItemKindWeapon)[0].id, 1u);
    EXPECT_EQ(s.List(ItemKindWeapon)[7].count, 0);
    EXPECT_TRUE(s.AddItem(ItemKindWeapon, 42));
    EXPECT_EQ(s.List(ItemKindWeapon)[7].id, 42u);
}

TEST(CharStatus, StartingSkillsByJob)
{
    const struct {
        int32_t job;
        std::vector<int32_t> ids;
    } cases[] = {
        { 0, { 0, 1, 2 } },
        { 1, { 32, 33, 34, 35 } },
        { 2, { 64, 65 } },
        { 3, { 96, 97, 98 } },
        { 4, { 128, 129 } },
        { 5, { 160, 161, 162, 163 } },
        { 6, { 192 } },
    };
    for (const auto& c : cases) {
        CharStatus s;
        s.InitSkillList(c.job);
        EXPECT_EQ(s.selectedSkill, 0);
        // ASSERT ends the whole test on a wrong count, before the loop below indexes ids by that
        // count.
        ASSERT_EQ(s.CountSkills(), static_cast<int32_t>(c.ids.size())) << c.job;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(s.skills[i].id, c.ids[i]);
            EXPECT_EQ(s.skills[i].level, 1);
        }
    }
}

TEST(CharStatus, RefreshEquipmentFollowsTheEquippedIds)
{
    // The database is built first, since RefreshEquipment looks the ids up in it.
    BuildItemDatabase();
    CharStatus s;
    s.weapon = 3;
    s.armour = 5;
    s.RefreshEquipment();
    ASSERT_NE(s.weaponRecord, nullptr);
    EXPECT_EQ(s.weaponRecord->id, 3);
    EXPECT_EQ(s.weaponRecord->kind, ItemKindWeapon);
    ASSERT_NE(s.armourRecord, nullptr);
    EXPECT_EQ(s.armourRecord->kind, ItemKindArmour);
    EXPECT_EQ(s.accessoryRecord, nullptr);

    // Changing the ids replaces stale cached records: weapon 32 is looked up again, while armour
    // -1 and accessory 500 give null.
    s.weapon = 32;
    s.armour = -1;
    s.accessory = 500; // not in the database
    s.RefreshEquipment();
    EXPECT_EQ(s.weaponRecord->id, 32);
    EXPECT_EQ(s.armourRecord, nullptr);
    EXPECT_EQ(s.accessoryRecord, nullptr);
}
