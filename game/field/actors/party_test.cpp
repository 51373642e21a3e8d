/*
 * Tests the party helpers against the field globals. They check the centre steering, the hit-box
 * table, the combat reset, the NPC talk range, the leave check and spawning from a save character.
 * The fixture's `PlacePlayer` puts players into slots. The sheet test writes image files and needs
 * a device fixture whose teardown also resets the sprite sets.
 */
#include "game/field/actors/party.h"

#include "engine/render2d/render2d_test_support.h"
#include "game/field/actors/field_map.h"
#include "tests/support/field/field_draw_test_support.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::PlacePlayer;

TEST_F(FieldTest, WithNobodyActiveTheCentreIs4950AndTheTargetMovesTenAFrame)
{
    // With nobody placed the centre is 4950. From 320, x moves one step of 10 to 330; from 4945,
    // which is within 10, it snaps to 4950.
    int32_t x = 320, depth = 0;
    GetPartyCentre(&x, &depth);
    EXPECT_EQ(x, 330);
    EXPECT_EQ(depth, 4950);
    x = 4945;
    GetPartyCentre(&x, &depth);
    EXPECT_EQ(x, 4950);
}

TEST_F(FieldTest, ThePartyCentreLiesBetweenItsOutermostMembers)
{
    PlacePlayer(0, 200, 300);
    PlacePlayer(2, 600, 400);
    // The inactive member at x 2000 is ignored. The centre is (200 + 600) / 2 = 400 with depth
    // 350, so 395 snaps to 400 and 100 moves to 110.
    GameObject* inactive = PlacePlayer(3, 2000, 478);
    inactive->active = 0;
    int32_t x = 395, depth = 0;
    GetPartyCentre(&x, &depth);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(depth, 350);
    x = 100;
    GetPartyCentre(&x, &depth);
    EXPECT_EQ(x, 110);
}

TEST_F(FieldTest, OnlyTheMerchantStandsLower)
{
    for (int32_t type = 0; type < 32; ++type) {
        // Type 4 is the merchant, whose standing box has a half height of 45 against 54 for every
        // other type.
        EXPECT_EQ(PlayerHitBoxTable[type][0].halfHeight, type == 4 ? 45 : 54) << type;
        EXPECT_EQ(PlayerHitBoxTable[type][1].halfHeight, 20) << type;
        EXPECT_EQ(PlayerHitBoxTable[type][0].footOffset, 30);
    }
}

TEST_F(FieldTest, ResettingFieldCombatClearsHitListsAndEmptiesTheEnemyAndShotSlots)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    player->hitBy[0] = 7;
    // `CreateObject` arguments run type, a zero, action 10, x, height, depth, two zeros, facing,
    // owner and pad, the order `SpawnPlayer` also uses.
    GameObject* enemy = CreateObject(40, 0, 10, 300, 0, 300, 0, 0, 0, 0, -1);
    enemy->hitBy[29] = 1;
    EnemyObjects[0] = enemy;
    GameObject* shot = CreateObject(14, 0, 10, 300, 0, 300, 0, 0, 0, 0, 0);
    ShotObjects[4] = shot;
    DamageDealt[0][0] = 12;

    // Players keep their objects and are only cleared of their hit lists, while every enemy and
    // shot is killed and its slot nulled.
    ResetFieldCombat();
    EXPECT_EQ(player->hitBy[0], 0u);
    EXPECT_EQ(enemy->hitBy[29], 0u);
    EXPECT_EQ(enemy->active, 0);
    EXPECT_EQ(shot->active, 0);
    EXPECT_EQ(EnemyObjects[0], nullptr);
    EXPECT_EQ(ShotObjects[4], nullptr);
    EXPECT_EQ(DamageDealt[0][0], 0);
    EXPECT_EQ(player->active, 1);
}

TEST_F(FieldTest, OnlyAnNpcRightInFrontAnswersANearTalkButAnyAnswersTheOther)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    GameObject* npc = CreateObject(28, 0, 10, 500, 0, 300, 0, 0, 0, 0, -1);
    EnemyObjects[2] = npc;
    EXPECT_FALSE(TalkToNearbyNpc(player, 1));
    EXPECT_TRUE(TalkToNearbyNpc(player, 0));
    // The player at 200 facing 0 has its front spot at 240. 279 is 39 away and answers, while 280
    // would not.
    npc->x = 240 + 39; // facing right, the spot in front is x + 40
    EXPECT_TRUE(TalkToNearbyNpc(player, 1));
    // A depth gap of exactly 20 is already too far.
    npc->depth = 320;
    EXPECT_FALSE(TalkToNearbyNpc(player, 1));
    player->moveState = 3;
    EXPECT_FALSE(TalkToNearbyNpc(player, 0)) << "nobody talks in the air";
    player->moveState = 0;
    // Type 32 is just past the NPC range, so nobody answers.
    npc->type = 32;
    EXPECT_FALSE(TalkToNearbyNpc(player, 0));
}

// One row of the leave check. -1 in exitTargets means the member has not asked to leave, and -1 in
// the two slot fields means no member is in the air or down.
struct ReadyCase {
    const char* what;
    std::array<int32_t, 4> exitTargets; // -2: no member in the slot
    int32_t inAirSlot = -1;
    int32_t downSlot = -1;
    int32_t downFrames = 0;
    bool ready;
};

// The party leaves only when the present members agree on one exit and none is in the air. A
// member in action 13 blocks leaving until its action time reaches 500, and an empty party never
// leaves.
TEST_F(FieldTest, ThePartyLeavesOnlyWhenEveryMemberAsksForTheSameExit)
{
    const ReadyCase cases[] = {
        { "alone", { 1, -2, -2, -2 }, -1, -1, 0, true },
        { "two agree", { 1, 1, -2, -2 }, -1, -1, 0, true },
        { "one has not asked", { 1, -1, -2, -2 }, -1, -1, 0, false },
        { "two differ", { 1, 2, -2, -2 }, -1, -1, 0, false },
        { "slot 0 empty, the rest agree", { -2, 3, 3, -2 }, -1, -1, 0, true },
        { "slot 0 empty, the rest differ", { -2, 3, 4, -2 }, -1, -1, 0, false },
        { "one in the air", { 1, 1, -2, -2 }, 1, -1, 0, false },
        { "one down 499 frames", { 1, 1, -2, -2 }, -1, 1, 499, false },
        { "one down 500 frames", { 1, 1, -2, -2 }, -1, 1, 500, true },
        { "nobody", { -2, -2, -2, -2 }, -1, -1, 0, false },
    };
    for (const ReadyCase& c : cases) {
        // Each case starts from an empty field so members from the previous row do not count.
        fieldtest::ResetField();
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (c.exitTargets[slot] == -2)
                continue;
            GameObject* member = PlacePlayer(slot, 100, 300);
            member->exitTarget = c.exitTargets[slot];
            if (slot == c.inAirSlot)
                member->moveState = 3;
            if (slot == c.downSlot) {
                member->action = 13;
                member->actionTime = c.downFrames;
            }
        }
        EXPECT_EQ(PartyReadyToLeave(), c.ready) << c.what;
    }
}

class PartySheets : public fieldtest::FieldDeviceTest {
protected:
    // Resets the sprite sets before the device goes, so sheets loaded here do not reach later
    // tests.
    void TearDown() override
    {
        ResetPartySpriteSets();
        fieldtest::FieldDeviceTest::TearDown();
    }
};

TEST_F(PartySheets, APlayerFromASaveCharacterTakesItsRecordAndTheJobSheets)
{
    // 1080 by 1980 pixels is 6 by 11 cells of 180, which gives the 66 cells checked below.
    WriteFile("resource/BMP/charctor/thief_0.png", r2dtest::EncodePng(r2dtest::Pattern(1080, 1980)));
    WriteFile("resource/BMP/charctor/thief_1.png", r2dtest::EncodePng(r2dtest::Pattern(1080, 1980)));
    GameObject& saved = SaveCharacters[4];
    saved = GameObject {};
    saved.type = 2;
    saved.stats.maxHp = 77;
    saved.stats.level = 9;
    saved.name = { 'T', 'e', 's', 's' };
    // Saved with the menu open, to show that spawning resets the category to 0.
    saved.ringMenu.category = 2;
    SaveCharStatus[4] = CharStatus {};
    SaveCharStatus[4].money = 1234;
    SaveCharStatus[4].skills[0].id = 2 * 32 + 1;
    PartySaveIndex[1] = 4;
    PartyLook[1] = 3;

    // Job 2, x 180, height 0, depth 400, facing 0, slot 1, from the save, pad 1. The owner read
    // back as 1 is the slot.
    SpawnPlayer(2, 180, 0, 400, 0, 1, 1, 1);
    GameObject* player = PartyObjects[1];
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->type, 2);
    EXPECT_EQ(player->x, 180);
    EXPECT_EQ(player->depth, 400);
    EXPECT_EQ(player->pad, 1);
    EXPECT_EQ(player->owner, 1);
    EXPECT_EQ(player->stats.level, 9);
    EXPECT_EQ(player->stats.maxHp, 77);
    EXPECT_EQ(std::string(player->name.data()), "Tess");
    EXPECT_EQ(player->ringMenu.category, 0);
    EXPECT_EQ(player->look, 3);
    EXPECT_EQ(player->spriteSet, &PartySpriteSets[1]);
    EXPECT_EQ(PartySpriteSets[1].saveIndex, 4);
    EXPECT_EQ(PartyStatus[1].money, 1234);
    EXPECT_EQ(PartyStatus[1].selectedSkill, 65);
    EXPECT_EQ(PartySpriteSets[1].sheets[0].GetCellCount(), 66u);
    EXPECT_EQ(PartySpriteSets[1].sheets[1].GetCellWidth(), 180);
    EXPECT_NE(PartySpriteSets[1].sheets[1].GetTexture(), nullptr);

    // A slot that has its player keeps it.
    SpawnPlayer(0, 500, 0, 300, 1, 1, 0, 1);
    EXPECT_EQ(PartyObjects[1], player);
    EXPECT_EQ(player->x, 180);
    // Restores the save tables, which are shared globals, for the tests that follow.
    SaveCharacters[4] = GameObject {};
    SaveCharStatus[4] = CharStatus {};
}

} // namespace
