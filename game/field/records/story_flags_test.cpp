/*
 * Walks one run of the party's story flags. It checks merging from occupied slots, keeping a
 * departed member's flags, ignoring empty slots, and setting flags only on members who are
 * present.
 */
#include "game/field/records/story_flags.h"

#include <gtest/gtest.h>

#include "game/field/records/object_tables.h"

TEST(StoryFlags, FlagsOfAFormerMemberStaySeenForTheRun)
{
    PartyStoryFlags = 0;
    PartyObjects = {};
    for (CharStatus& s : PartyStatus)
        s = CharStatus {};
    GameObject a;
    GameObject b;
    PartyObjects[0] = &a;
    PartyObjects[2] = &b;

    EXPECT_FALSE(HasStoryFlag(StoryFlagSaveQuit));
    PartyStatus[2].storyFlags = StoryFlagSaveQuit;
    EXPECT_TRUE(HasStoryFlag(StoryFlagSaveQuit));
    PartyObjects[2] = nullptr; // the member leaves
    PartyStatus[2].storyFlags = 0;
    EXPECT_TRUE(HasStoryFlag(StoryFlagSaveQuit));
    EXPECT_FALSE(HasStoryFlag(StoryFlagItemShop));

    // a status record of an empty slot is not merged
    PartyStatus[3].storyFlags = StoryFlagArmourShop;
    EXPECT_FALSE(HasStoryFlag(StoryFlagArmourShop));

    SetStoryFlag(StoryFlagWeaponShop | StoryFlagItemShop);
    // 17 is WeaponShop (1) plus ItemShop (16). Slot 2 is empty now, so it is not written.
    EXPECT_EQ(PartyStatus[0].storyFlags, 17u);
    EXPECT_EQ(PartyStatus[2].storyFlags, 0u);
    EXPECT_EQ(PartyStatus[3].storyFlags, static_cast<uint32_t>(StoryFlagArmourShop));
    EXPECT_TRUE(HasStoryFlag(StoryFlagItemShop));
    // 19 adds the SaveQuit flag (2), which was kept from the member who left.
    EXPECT_EQ(PartyStoryFlags, 19u);

    PartyObjects = {};
    PartyStoryFlags = 0;
}
