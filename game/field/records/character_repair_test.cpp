/*
 * Tests RepairCharacter against a character built only with the calls play itself makes
 * (MakePlayed), so each case measures one departure from a real save. The first test shows that a
 * played character passes unchanged, byte for byte. The second shows that out-of-range values the
 * header calls harmless are kept and noted nowhere. The third shows that values play cannot write
 * are brought back, each with its exact note, and that a second pass then finds nothing. Every
 * case starts from a fresh MakePlayed, applies its craft lambda and compares either the encoded
 * file or the fields its check lambda reads.
 */
#include "game/field/records/character_repair.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_record.h"

namespace {

// A sordman as play leaves him after a while: his three skills, potions of which one kind was used
// up, two swords, the eight armours of which one was sold again (the emptied last slot keeps the
// id RemoveItem moved out of it), a ring and a blessing running out.
void MakePlayed(GameObject& o, CharStatus& s)
{
    o.type = 0;
    o.look = 2;
    o.pad = 1;
    o.owner = 1;
    // 39 is the last command history position: the repair test below clamps 40 down to 39.
    o.cmdIndex = 39;
    // Fields in declaration order, as the check at the ring case lists them: angle 128, reserved
    // 0, openTime 340, reserved2 0, entryCount 3, cursor 2, category 0, selectedSkillNumber 1.
    o.ringMenu = { 128, 0, 340, 0, 3, 2, 0, 1 };
    o.stats.level = 12;
    o.stats.statusPoints = 14;
    o.stats.changeTimer = 20;
    o.stats.changeTimerStart = 5310;
    // Job 0's list holds skills 0, 1 and 2, and slot 3 is left at level -1; the first test asserts
    // both.
    s.InitSkillList(0);
    s.selectedSkill = 1;
    s.AddItem(ItemKindConsumable, 82);
    s.AddItem(ItemKindConsumable, 85);
    s.AddItem(ItemKindConsumable, 85);
    s.RemoveItem(ItemKindConsumable, 82);
    s.AddItem(ItemKindWeapon, 0);
    s.AddItem(ItemKindWeapon, 5);
    for (uint32_t id = 0; id < 8; ++id)
        s.AddItem(ItemKindArmour, id);
    // Removing armour 3 moves the later entries up, which leaves slot 7 with count 0 and the id 7
    // still in it; the first test asserts this leftover.
    s.RemoveItem(ItemKindArmour, 3);
    s.AddItem(ItemKindAccessory, 8);
    // The equipped ids are ones the lists hold, so nothing here is an equip from an unknown item.
    s.weapon = 5;
    s.armour = 7;
    s.accessory = 8;
}

// Collects the ids of slots with a count of at least 1, in slot order, skipping empty slots
// wherever they lie. A check therefore sees which items survive and in what order; the move itself
// shows only in the notes.
std::vector<uint32_t> Ids(const std::array<ItemSlot, kItemSlotCount>& list)
{
    std::vector<uint32_t> ids;
    for (const ItemSlot& slot : list) {
        if (slot.count >= 1)
            ids.push_back(slot.id);
    }
    return ids;
}

// Reads only the first CountSkills entries, so the ids after the last used slot are left out of
// the comparison.
std::vector<int32_t> SkillIds(const CharStatus& s)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < s.CountSkills(); ++i)
        ids.push_back(s.skills[static_cast<size_t>(i)].id);
    return ids;
}

} // namespace

TEST(CharacterRepair, WhatPlayWritesIsLeftAsItIs)
{
    GameObject o;
    CharStatus s;
    MakePlayed(o, s);
    // Asserted before repairing, so the test proves that a zero-count slot with a leftover id
    // counts as something play writes.
    ASSERT_EQ(s.items[2][7].count, 0);
    ASSERT_EQ(s.items[2][7].id, 7u) << "the emptied slot keeps an id";
    GameObject repaired = o;
    CharStatus repairedStatus = s;
    std::vector<std::string> notes;
    RepairCharacter(repaired, repairedStatus, notes);
    // gtest builds the streamed message only when the expectation fails, that is when notes has an
    // entry, so front() is read only then.
    EXPECT_TRUE(notes.empty()) << notes.front();
    // Comparing the encoded files catches a change to any field, including those no EXPECT here
    // names.
    EXPECT_EQ(EncodeCharacterFile(repaired, &repairedStatus), EncodeCharacterFile(o, &s)) << "byte for byte";
    EXPECT_EQ(SkillIds(repairedStatus), (std::vector<int32_t> { 0, 1, 2 }));
    EXPECT_EQ(repairedStatus.skills[3].level, -1);
}

// Values play does not write but that index no table and make no sum wrap wherever they are read
// stay as the file holds them: a skill level (only its sign tells a used slot from an empty one),
// status points below zero (a stat costs at least a point, so they buy nothing), the ring's angle
// (turned within a byte before it is used), its opening time (begun again at 0 with each page) and
// its two reserved words.
TEST(CharacterRepair, WhatHarmsNothingIsKeptAsStored)
{
    struct Case {
        const char* what;
        std::function<void(GameObject&, CharStatus&)> craft;
    };
    const Case cases[] = {
        { "a used skill's level above 1", [](GameObject&, CharStatus& s) { s.skills[0].level = 7; } },
        { "a used skill's level at the i32 end", [](GameObject&, CharStatus& s) { s.skills[2].level = INT32_MAX; } },
        { "an empty slot's level below -1", [](GameObject&, CharStatus& s) { s.skills[3].level = -2; } },
        { "an empty slot's level at the i32 end", [](GameObject&, CharStatus& s) { s.skills[19].level = INT32_MIN; } },
        { "the last skill emptied by any negative level", [](GameObject&, CharStatus& s) { s.skills[2].level = -9; } },
        { "status points below zero", [](GameObject& o, CharStatus&) { o.stats.statusPoints = -4; } },
        { "status points at the i32 end", [](GameObject& o, CharStatus&) { o.stats.statusPoints = INT32_MIN; } },
        { "status points at the cap", [](GameObject& o, CharStatus&) { o.stats.statusPoints = 9999; } },
        { "ring angle past a byte", [](GameObject& o, CharStatus&) { o.ringMenu.angle = 300; } },
        { "ring angle below zero", [](GameObject& o, CharStatus&) { o.ringMenu.angle = INT32_MIN; } },
        { "ring opening time below zero", [](GameObject& o, CharStatus&) { o.ringMenu.openTime = -1; } },
        { "ring opening time at the i32 end", [](GameObject& o, CharStatus&) { o.ringMenu.openTime = INT32_MAX; } },
        { "ring reserved words",
            [](GameObject& o, CharStatus&) {
                o.ringMenu.reserved = 5;
                o.ringMenu.reserved2 = -7;
            } },
    };
    // Each case starts from a fresh MakePlayed, so no craft carries over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject o;
        CharStatus s;
        MakePlayed(o, s);
        c.craft(o, s);
        // The copies are repaired and the untouched originals are encoded for the comparison.
        GameObject repaired = o;
        CharStatus repairedStatus = s;
        std::vector<std::string> notes;
        RepairCharacter(repaired, repairedStatus, notes);
        EXPECT_TRUE(notes.empty()) << notes.front();
        EXPECT_EQ(EncodeCharacterFile(repaired, &repairedStatus), EncodeCharacterFile(o, &s)) << "byte for byte";
    }
}

TEST(CharacterRepair, WhatPlayCannotWriteIsBroughtBackAndNamed)
{
    struct Case {
        const char* what;
        std::function<void(GameObject&, CharStatus&)> craft;
        std::function<void(const GameObject&, const CharStatus&)> check;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        { "an unknown weapon leaves the list and the next moves up",
            [](GameObject&, CharStatus& s) {
                // Weapons[1] held 5. The weapon 7 added next lands in slot 2, so removing the
                // unknown id moves 7 up to slot 1, which gives ids {0, 7} and two notes.
                s.items[1][1].id = 0x7FFFFFFF;
                s.AddItem(ItemKindWeapon, 7);
            },
            [](const GameObject&, const CharStatus& s) {
                EXPECT_EQ(Ids(s.items[1]), (std::vector<uint32_t> { 0, 7 }));
            },
            { "weapons[1].id 2147483647 -> removed", "weapons[2] -> weapons[1]" } },
        { "an id of another list is unknown in this one", [](GameObject&, CharStatus& s) { s.items[0][0].id = 0; },
            [](const GameObject&, const CharStatus& s) { EXPECT_TRUE(Ids(s.items[0]).empty()); },
            { "consumables[0].id 0 -> removed" } },
        { "a used slot behind an empty one moves up",
            [](GameObject&, CharStatus& s) {
                // Id 2 with count 1 in slot 4, behind the empty slots after the ring in slot 0.
                // Id-first order follows from the check reading 2 as the id.
                s.items[3][4] = { 2, 1 };
            },
            [](const GameObject&, const CharStatus& s) {
                EXPECT_EQ(Ids(s.items[3]), (std::vector<uint32_t> { 8, 2 }));
            },
            { "accessories[4] -> accessories[1]" } },
        { "an empty slot's id is 0 or one of the list",
            [](GameObject&, CharStatus& s) { s.items[2][7].id = 0xFFFFFFFF; },
            [](const GameObject&, const CharStatus& s) { EXPECT_EQ(s.items[2][7].id, 0u); },
            { "armour[7].id 4294967295 -> 0" } },
        { "an unknown skill leaves the list", [](GameObject&, CharStatus& s) { s.skills[0].id = INT32_MAX - 15; },
            [](const GameObject&, const CharStatus& s) {
                // Unknown ids leave the list; each skill behind one moves up a slot and gets its
                // own note, so two moves follow one removal here.
                EXPECT_EQ(SkillIds(s), (std::vector<int32_t> { 1, 2 }));
            },
            { "skills[0].id 2147483632 -> removed", "skills[1] -> skills[0]", "skills[2] -> skills[1]" } },
        { "an empty skill slot before used ones", [](GameObject&, CharStatus& s) { s.skills[1].level = -1; },
            [](const GameObject&, const CharStatus& s) {
                // A level of -1 empties slot 1, and skill 2 moves up into it; no removal note is
                // written, because the id is known.
                EXPECT_EQ(SkillIds(s), (std::vector<int32_t> { 0, 2 }));
            },
            { "skills[2] -> skills[1]" } },
        { "an empty skill slot's id is one of the table", [](GameObject&, CharStatus& s) { s.skills[7].id = -1; },
            [](const GameObject&, const CharStatus& s) { EXPECT_EQ(s.skills[7].id, 0); }, { "skills[7].id -1 -> 0" } },
        { "a selected skill outside the table", [](GameObject&, CharStatus& s) { s.selectedSkill = 5; },
            [](const GameObject&, const CharStatus& s) { EXPECT_EQ(s.selectedSkill, -1); },
            { "selectedSkill 5 -> -1" } },
        { "a selected skill of another job is still a skill", [](GameObject&, CharStatus& s) { s.selectedSkill = 192; },
            [](const GameObject&, const CharStatus& s) { EXPECT_EQ(s.selectedSkill, 192); }, {} },
        { "stat-change timers",
            [](GameObject& o, CharStatus&) {
                o.stats.changeTimer = INT32_MAX;
                o.stats.changeTimerStart = -1;
            },
            [](const GameObject& o, const CharStatus&) {
                EXPECT_EQ(o.stats.changeTimer, 5310);
                EXPECT_EQ(o.stats.changeTimerStart, 0);
            },
            { "changeTimer 2147483647 -> 5310", "changeTimerStart -1 -> 0" } },
        { "status points past the cap", [](GameObject& o, CharStatus&) { o.stats.statusPoints = 12000; },
            [](const GameObject& o, const CharStatus&) { EXPECT_EQ(o.stats.statusPoints, 9999); },
            { "statusPoints 12000 -> 9999" } },
        { "the ring's entry, page and skill fields",
            [](GameObject& o, CharStatus&) {
                // Entry count, cursor, category and selected skill number are each set one past
                // the top the check expects. Angle 300, reserved 5, openTime -1 and reserved2 -7
                // are kept as stored, as in the test above.
                o.ringMenu = { 300, 5, -1, -7, 21, 8, 9, 32 };
            },
            [](const GameObject& o, const CharStatus&) {
                const RingMenuState& r = o.ringMenu;
                EXPECT_EQ((std::array { r.angle, r.reserved, r.openTime, r.reserved2, r.entryCount, r.cursor,
                              r.category, r.selectedSkillNumber }),
                    (std::array { 300, 5, -1, -7, 20, 7, 8, 31 }));
            },
            { "ringMenu.entryCount 21 -> 20", "ringMenu.cursor 8 -> 7", "ringMenu.category 9 -> 8",
                "ringMenu.selectedSkillNumber 32 -> 31" } },
        { "object fields that index the party and the command history",
            [](GameObject& o, CharStatus&) {
                // Pad 4, owner -2 and cmdIndex 40 each lie one step outside their range, and each
                // comes back to its nearest end.
                o.pad = 4;
                o.owner = -2;
                o.cmdIndex = 40;
            },
            [](const GameObject& o, const CharStatus&) {
                EXPECT_EQ(o.pad, 3);
                EXPECT_EQ(o.owner, -1);
                EXPECT_EQ(o.cmdIndex, 39);
            },
            { "pad 4 -> 3", "owner -2 -> -1", "cmdIndex 40 -> 39" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject o;
        CharStatus s;
        MakePlayed(o, s);
        c.craft(o, s);
        std::vector<std::string> notes;
        RepairCharacter(o, s, notes);
        c.check(o, s);
        // Notes are compared as a vector, so their order and wording both count.
        EXPECT_EQ(notes, c.notes);

        // What comes out is what play can write: a second pass finds nothing.
        notes.clear();
        // Repair must reach a fixed point: a second pass over its own output yields no notes.
        RepairCharacter(o, s, notes);
        EXPECT_TRUE(notes.empty());
    }
}
