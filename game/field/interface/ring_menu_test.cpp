/*
 * Drives the ring menu through pad 0's keys on a placed job-0 player whose skill list is
 * initialised. It checks opening and closing, cursor wrapping, stat raises, consumable use,
 * equipping, entry counts, and the static ring and skill-cost tables. Ring presses one key around
 * a call to UpdateRingMenu. Idle runs one frame with no key, the frame on which an emptied
 * category is left.
 */
#include "game/field/interface/ring_menu.h"

#include <set>

#include "game/field/records/command_input.h"
#include "game/field/records/item_record.h"
#include "game/field/records/skill_names.h"
#include "platform/input/dik_codes.h"
#include "tests/support/field/conversation_test_support.h"

namespace {

// Pad 0: F is logical button 6 (the ring), C button 3, Z OK, X cancel, arrows.
class RingMenuTest : public fieldtest::InputFieldTest {
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        player = fieldtest::PlacePlayer(0, 300, 300, 0);
        status = GetCharStatus(player);
        status->InitSkillList(0);
        menu = &player->ringMenu;
        InitRingMenu(menu, player->type, player);
    }
    void Ring(uint32_t key)
    {
        Press(key, [this] { UpdateRingMenu(menu, player); });
    }
    void Idle()
    {
        Frame();
        UpdateRingMenu(menu, player);
    }
    // The top ring's cursor for pad 0, which BackFromEmpty also reads. Tests set it to choose
    // where an emptied category goes.
    int32_t& TopCursor() { return RingCursors[0][kTopCursor]; }

    GameObject* player = nullptr;
    CharStatus* status = nullptr;
    RingMenuState* menu = nullptr;
};

TEST_F(RingMenuTest, TheRingOpensAndCancelInTheTopRingClosesIt)
{
    Ring(DIK_F);
    EXPECT_EQ(menu->category, kRingTop);
    // Job 0's top row has four entries, icons 1 to 4.
    EXPECT_EQ(menu->entryCount, 4);
    Ring(DIK_X);
    EXPECT_EQ(menu->category, kRingClosed);
    Ring(DIK_F);
    Ring(DIK_C);
    EXPECT_EQ(menu->category, kRingClosed) << "button 3 closes it too";
}

TEST_F(RingMenuTest, RingCursorsWrapInsideTheirEntries)
{
    Ring(DIK_F);
    // Right steps back one entry: Wrap(0 − 1, 4) = 3.
    Ring(DIK_RIGHT);
    EXPECT_EQ(TopCursor(), 3) << "right at entry 0 goes to the last entry";
    Ring(DIK_LEFT);
    EXPECT_EQ(TopCursor(), 0);
    Ring(DIK_LEFT);
    EXPECT_EQ(TopCursor(), 1);
    // Top entry 1 opens the status page.
    Ring(DIK_Z);
    EXPECT_EQ(menu->category, kRingStatus);
    // Up from row 0 wraps to 5 over the six stat rows.
    Ring(DIK_UP);
    EXPECT_EQ(RingCursors[0][kStatusCursor], 5);
    Ring(DIK_DOWN);
    EXPECT_EQ(RingCursors[0][kStatusCursor], 0);
}

TEST_F(RingMenuTest, StatsRiseWhileThePointsLastAndStopAt99)
{
    player->stats.str = 25;
    player->stats.statusPoints = 3;
    OpenRingCategory(menu, kRingStatus, 0, player);
    // Str 25 costs 25 / 10 + 1 = 3, which uses every point, so the next press raises nothing.
    Ring(DIK_Z);
    EXPECT_EQ(player->stats.str, 26);
    EXPECT_EQ(player->stats.statusPoints, 0);
    Ring(DIK_Z);
    EXPECT_EQ(player->stats.str, 26);

    player->stats.str = 99;
    player->stats.statusPoints = 100;
    // At 99 no raise happens, however many points remain.
    Ring(DIK_Z);
    EXPECT_EQ(player->stats.str, 99);
    EXPECT_EQ(player->stats.statusPoints, 100);

    // Temporary changes do not make a raise dearer; row 1 is Vit.
    player->stats.vit = 40;
    player->stats.statChange[2] = 30;
    player->stats.statusPoints = 2;
    // Status row 1 is Vit, costing (40 − 30) / 10 + 1 = 2.
    Ring(DIK_DOWN);
    Ring(DIK_Z);
    EXPECT_EQ(player->stats.vit, 41);
    EXPECT_EQ(player->stats.statusPoints, 0);
    EXPECT_EQ(StatRaiseCost(25, 0), 3);
    EXPECT_EQ(StatRaiseCost(9, 0), 1);
}

TEST_F(RingMenuTest, TheLastPotionOfASlotCompactsTheListAndShrinksTheRing)
{
    player->stats.maxHp = 100;
    player->stats.hp = 10;
    TopCursor() = 3; // the item ring is entry 3 of the top ring
    status->AddItem(ItemKindConsumable, 82);
    status->AddItem(ItemKindConsumable, 85);
    OpenRingCategory(menu, kRingItems, 0, player);
    ASSERT_EQ(menu->entryCount, 2);
    Ring(DIK_Z);
    // Item 82 heals 50, taking hp from 10 to 60. Its slot then empties and 85 moves up to slot 0.
    EXPECT_EQ(player->stats.hp, 60);
    EXPECT_EQ(menu->entryCount, 1);
    EXPECT_EQ(status->List(ItemKindConsumable)[0].id, 85u);
    Ring(DIK_Z);
    EXPECT_EQ(menu->entryCount, 0);
    // This frame finds entryCount 0 and follows item-row entry 3, whose back is kRingClosed.
    Idle();
    EXPECT_EQ(menu->category, kRingClosed) << "an empty item ring closes the menu";
}

TEST_F(RingMenuTest, AnItemRingWithoutItemsClosesTheMenuOnTheNextFrame)
{
    Ring(DIK_F);
    Ring(DIK_RIGHT); // entry 3: items
    ASSERT_EQ(TopCursor(), 3);
    // The item ring opens with no entries and is closed by the same route an emptied ring takes.
    Ring(DIK_Z);
    EXPECT_EQ(menu->category, kRingClosed);
}

TEST_F(RingMenuTest, EquipmentListsEquipTheSlotUnderTheCursor)
{
    status->AddItem(ItemKindWeapon, 0);
    status->AddItem(ItemKindWeapon, 1);
    status->weapon = 0;
    Ring(DIK_F);
    Ring(DIK_LEFT);
    Ring(DIK_LEFT); // entry 2: equipment
    Ring(DIK_Z);
    ASSERT_EQ(menu->category, kRingEquipment);
    EXPECT_EQ(menu->entryCount, 3);
    // Equipment entry 0 opens the weapon list, whose count is the two weapons added.
    Ring(DIK_Z);
    ASSERT_EQ(menu->category, kRingWeapons);
    EXPECT_EQ(menu->entryCount, 2);
    // Left moves to list slot 1, weapon 1. Equipping it also updates weaponRecord.
    Ring(DIK_LEFT);
    Ring(DIK_Z);
    EXPECT_EQ(status->weapon, 1);
    ASSERT_NE(status->weaponRecord, nullptr);
    EXPECT_EQ(status->weaponRecord->id, 1);
    Ring(DIK_X);
    EXPECT_EQ(menu->category, kRingEquipment);

    // No armour at all: the list goes back to the equipment ring on its next frame.
    OpenRingCategory(menu, kRingArmour, 0, player);
    EXPECT_EQ(menu->entryCount, 0);
    Idle();
    EXPECT_EQ(menu->category, kRingEquipment);
}

// A list entry the database has no record of is never worn: the HUD draws the worn weapon's icon
// by its id, and the stat sums look it up.
TEST_F(RingMenuTest, AnEntryTheDatabaseDoesNotHaveIsNotEquipped)
{
    // The unknown id sits in list slot 0, so OK on it leaves the worn weapon at 0.
    status->AddItem(ItemKindWeapon, 0x7FFFFFFF);
    status->AddItem(ItemKindWeapon, 1);
    status->weapon = 0;
    OpenRingCategory(menu, kRingWeapons, 0, player);
    ASSERT_EQ(menu->entryCount, 2);
    Ring(DIK_Z);
    EXPECT_EQ(status->weapon, 0);
    Ring(DIK_LEFT);
    Ring(DIK_Z);
    EXPECT_EQ(status->weapon, 1);
}

TEST_F(RingMenuTest, TheSkillRingSelectsTheSkillFiredByTheSkillButton)
{
    OpenRingCategory(menu, kRingSkills, 0, player);
    // InitSkillList(0) gives job 0 three skills.
    EXPECT_EQ(menu->entryCount, 3);
    // Right from slot 0 wraps to slot 2. OK stores that skill's id and its id modulo 32.
    Ring(DIK_RIGHT);
    Ring(DIK_Z);
    EXPECT_EQ(status->selectedSkill, 2);
    EXPECT_EQ(menu->selectedSkillNumber, 2);
    Ring(DIK_X);
    EXPECT_EQ(menu->category, kRingTop);
}

TEST_F(RingMenuTest, CategoriesCountTheirEntries)
{
    struct Count {
        int32_t category;
        int32_t entries;
    };
    status->AddItem(ItemKindAccessory, 3);
    // Accessory 3 gives category 8 one entry. Closed, 9 and −1 have no source and count 0, yet
    // each category is stored as given.
    for (const Count c : { Count { 1, 4 }, Count { 2, 3 }, Count { 3, 6 }, Count { 4, 3 }, Count { 5, 0 },
             Count { 8, 1 }, Count { 0, 0 }, Count { 9, 0 }, Count { -1, 0 } }) {
        // Nonzero values show that OpenRingCategory resets angle, openTime and cursor.
        menu->angle = menu->openTime = menu->cursor = 5;
        OpenRingCategory(menu, c.category, 0, player);
        EXPECT_EQ(menu->entryCount, c.entries) << c.category;
        EXPECT_EQ(menu->category, c.category);
        EXPECT_EQ(menu->angle + menu->openTime + menu->cursor, 0);
    }
}

TEST(RingTables, EveryJobHasItsRingsAndTheSkillNamesCoverTheStartingSkills)
{
    for (size_t job = 0; job < RingTable.size(); ++job) {
        const RingRows& rows = RingTable[job];
        EXPECT_EQ(rows[0][0].icon, 0) << "category 0 has no row";
        EXPECT_EQ(rows[kRingTop][3].opens, kRingItems);
        EXPECT_EQ(rows[kRingEquipment][2].opens, kRingAccessories);
        EXPECT_NE(rows[kRingSkills][0].icon, 0);
        for (const RingEntry& entry : rows[kRingSkills]) {
            if (entry.icon != 0) {
                EXPECT_NE(RingIcons[static_cast<size_t>(entry.icon)].text[0], '\0');
            }
        }
    }
    BuildSkillNames();
    // The name table holds 19 records, each found by its id and each with its own name. Id 3 has
    // none, and clearing empties the lookup.
    ASSERT_EQ(SkillNames.size(), 19u);
    std::set<std::string> names;
    for (const SkillName& record : SkillNames) {
        ASSERT_NE(FindSkillName(record.id), nullptr);
        names.insert(record.name);
    }
    EXPECT_EQ(names.size(), 19u) << "every skill has a name of its own";
    EXPECT_EQ(FindSkillName(3), nullptr);
    ClearSkillNames();
    EXPECT_EQ(FindSkillName(0), nullptr);
}

} // namespace

namespace {

// The ring shows what a slot charges, except for the novice, whose ring shows no cost.
TEST(RingSkillCosts, ShownCostsAgreeWithTheChargedOnesButTheNovices)
{
    // Job 6 is the novice: its ring shows no cost, while its two slots charge 1 and 20.
    constexpr int32_t kNovice = 6;
    for (int32_t job = 0; job < kJobCount; ++job)
        for (int32_t slot = 1; slot <= kSkillSlots; ++slot) {
            const int32_t shown = SkillSPCost[static_cast<size_t>(job)][static_cast<size_t>(slot - 1)];
            EXPECT_EQ(shown, job == kNovice ? 0 : SkillSlotCost(job, slot)) << "job " << job << " slot " << slot;
        }
    EXPECT_EQ(SkillSlotCost(kNovice, 1), 1);
    EXPECT_EQ(SkillSlotCost(kNovice, 2), 20);
}

} // namespace
