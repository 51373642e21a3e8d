/*
 * Checks the flight and settling of pick-ups, the field bounds, the delay before collection and
 * who takes what. Through the fixture, each test enters field 1 with a reset sound bank and a
 * built item database. It places players with PlacePlayer, spawns pick-ups and drives them with
 * UpdatePickups. It then reads PickupObjects, PartyStatus, sound play counts and popups.
 * Table-driven tests reuse one fixture, so each case clears its pick-ups and kills its players
 * before the next, and each case's pick-up lands in entry 0.
 */
#include "game/field/combat/pickups.h"

#include <gtest/gtest.h>

#include "game/field/records/char_status.h"
#include "game/field/records/item_database.h"
#include "game/framework/se_bank.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::PlacePlayer;

class PickupTest : public fieldtest::FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        // Sound counts are reset at both ends of a test, so each test counts only its own plays.
        SeBank::Reset();
        // Weapon pick-ups look up item records, so the database must be built before any weapon is
        // collected.
        BuildItemDatabase();
        // The bounds cases rely on this field being 40 tiles wide, which puts the right margin at
        // 40 * 32 - 20.
        fieldtest::EnterField(1, 0, 0);
    }
    void TearDown() override
    {
        SeBank::Reset();
        FieldTest::TearDown();
    }
    // A pick-up lying still where the players stand, old enough to be taken on its next update.
    static GameObject* Lying(int32_t type, int32_t x = 300, int32_t depth = 300)
    {
        GameObject* p = SpawnPickup(type, x, 0, depth, 0, 0, 0, 0);
        // A moveTime of 30 meets the collection threshold, so the very next update offers the
        // pick-up to hit resolution.
        p->moveTime = 30;
        return p;
    }
    static int PopupsOfKind(int32_t kind)
    {
        int n = 0;
        for (const NumberPopup& popup : PopupRing)
            n += popup.life > 0 && popup.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(PickupTest, APickupBouncesThenSettlesAfter180Frames)
{
    // A vheight of -20 throws it upward, and the depth speed is derived as 3 * 3 / 2 = 4.
    GameObject* p = SpawnPickup(1201, 300, -40, 300, 3, -20, 3, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vdepth, 4);
    int32_t landings = 0;
    int32_t highestAfterLanding = 0;
    bool landed = false;
    for (int frame = 0; frame < 181; ++frame) {
        const int32_t before = p->vheight;
        UpdatePickups();
        // A landing is the frame on which the vertical speed turns from positive to negative,
        // which is the bounce flip in UpdatePickup.
        if (p->vheight < 0 && before > 0) {
            ++landings;
            landed = true;
        }
        if (landed)
            highestAfterLanding = std::min(highestAfterLanding, p->height);
        // Damping can only shrink vx from its starting value of 3.
        EXPECT_LE(std::abs(p->vx), 3);
    }
    EXPECT_GE(landings, 2); // it bounces, not just lands
    EXPECT_LT(highestAfterLanding, -5);
    // Still lying; one more update past frame 180 brings it to rest on the ground.
    UpdatePickups();
    EXPECT_EQ(p->height, 0);
    EXPECT_EQ(p->vx, 0);
    EXPECT_EQ(p->vheight, 0);
    EXPECT_EQ(p->vdepth, 0);
    const int32_t x = p->x;
    // Fifty more frames show that the settled pick-up no longer drifts.
    for (int frame = 0; frame < 50; ++frame)
        UpdatePickups();
    EXPECT_EQ(p->x, x);
    EXPECT_EQ(p->height, 0);
}

TEST_F(PickupTest, PickupsStayInsideTheField)
{
    // In the first case x 5 moving at -3 reaches 2 and is pushed up to 20. In the second, 1275 + 3
    // = 1278 is held at 1260. Depths 200 and 500 end at 222 and 478.
    const struct {
        int32_t x, depth, vx;
        int32_t wantX, wantDepth;
    } cases[] = {
        { 5, 300, -3, 20, 300 },
        { 40 * 32 - 5, 300, 3, 40 * 32 - 20, 300 },
        { 300, 200, 0, 300, 222 },
        { 300, 500, 0, 300, 478 },
    };
    for (const auto& c : cases) {
        // A vheight of -20 keeps the pick-up in the air (height -9 after the frame). No landing
        // damps vx, so x moves by the full speed.
        GameObject* p = SpawnPickup(82, c.x, 0, c.depth, c.vx, -20, 0, 0);
        // Replaces the derived depth speed, so out-of-band cases keep heading outward and in-band
        // cases stay put.
        p->vdepth = c.depth < 222 ? -5 : (c.depth > 478 ? 5 : 0);
        UpdatePickups();
        EXPECT_EQ(p->x, c.wantX) << c.x;
        EXPECT_EQ(p->depth, c.wantDepth) << c.depth;
        // Depth speed is zeroed only when a clamp actually happened.
        if (c.depth != c.wantDepth) {
            EXPECT_EQ(p->vdepth, 0);
        }
        // Clearing frees entry 0 for the next case.
        ClearPickups();
    }
}

TEST_F(PickupTest, NothingIsCollectedDuringTheFirst30Frames)
{
    GameObject* player = PlacePlayer(0, 300, 300);
    // Type 1203 is worth 20.
    GameObject* p = SpawnPickup(1203, 300, 0, 300, 0, 0, 0, 0);
    // Thirty updates bring moveTime to 30, and the pick-up is still too young on every one of
    // them.
    for (int frame = 0; frame < 30; ++frame)
        UpdatePickups();
    EXPECT_EQ(PickupObjects[0], p);
    EXPECT_EQ(PartyStatus[0].money, 0);
    // This update sees moveTime 30, so the pick-up is taken and its entry freed within the same
    // update.
    UpdatePickups();
    EXPECT_EQ(PickupObjects[0], nullptr);
    EXPECT_EQ(PartyStatus[0].money, 20);
    // The play of sound 42 and the money popup both come from TakeMoney.
    EXPECT_EQ(SeBank::PlayCount(42), 1u);
    EXPECT_EQ(PopupsOfKind(kPopupMoney), 1);
    (void)player;
}

TEST_F(PickupTest, OnlyATouchingHealthyPlayerCollects)
{
    const struct {
        const char* what;
        int32_t dx, dDepth, height, blink, hp, exit;
        bool takes;
    } cases[] = {
        { "on it", 0, 0, 0, 0, 100, -1, true },
        // The body box is 17 wide and 10 deep each way, the pick-up's 20 and 16.
        { "just inside aside", 36, 0, 0, 0, 100, -1, true },
        { "just outside aside", 37, 0, 0, 0, 100, -1, false },
        { "just inside in depth", 0, 25, 0, 0, 100, -1, true },
        { "just outside in depth", 0, 26, 0, 0, 100, -1, false },
        { "jumping high above", 0, 0, -200, 0, 100, -1, false },
        { "blinking after a hit", 0, 0, 0, 1000, 100, -1, false },
        { "down", 0, 0, 0, 0, 0, -1, false },
        { "leaving the field", 0, 0, 0, 0, 100, 2, false },
    };
    // Each case either moves the one player away from the pick-up at 300, 300 or changes one value
    // that CanCollect checks. Type 1200 is worth 1. The limits 17 + 20 = 37 across and 10 + 16 =
    // 26 in depth are strict, so 36 and 25 touch.
    for (const auto& c : cases) {
        GameObject* player = PlacePlayer(0, 300 + c.dx, 300 + c.dDepth);
        player->height = c.height;
        player->blinkTimer = c.blink;
        player->stats.hp = c.hp;
        // An exitTarget of 2 marks the player as leaving; CanCollect requires a negative value.
        player->exitTarget = c.exit;
        PartyStatus[0].money = 0;
        Lying(1200);
        UpdatePickups();
        EXPECT_EQ(PartyStatus[0].money, c.takes ? 1 : 0) << c.what;
        // A taken pick-up leaves entry 0 null after the update, while a refused one stays there.
        EXPECT_EQ(PickupObjects[0] == nullptr, c.takes) << c.what;
        ClearPickups();
        KillObject(player);
    }
}

TEST_F(PickupTest, TwoPlayersOnOnePickup)
{
    // Jobs: 0 sordman, 1 acolyte. Weapon 0 is the sordman's, 36 the acolyte's; 10 has no record.
    const struct {
        const char* what;
        int32_t type;
        int32_t job0, job1;
        bool gone;
        int32_t money0, money1;
        int32_t items0, items1;
    } cases[] = {
        { "token: the first only", 80, 0, 0, true, 0, 0, 0, 0 },
        { "money: both", 1205, 0, 1, true, 100, 100, 0, 0 },
        { "weapon: both may use it", 96 + 0, 0, 0, true, 0, 0, 1, 1 },
        { "weapon: the second only", 96 + 36, 0, 1, true, 0, 0, 0, 1 },
        { "weapon: neither", 96 + 36, 0, 0, false, 0, 0, 0, 0 },
        { "weapon without a record", 96 + 10, 0, 0, false, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SeBank::Reset();
        // The second player stands 5 off in both x and depth, inside every touch range, and comes
        // after the first in slot order.
        GameObject* a = PlacePlayer(0, 300, 300, c.job0);
        GameObject* b = PlacePlayer(1, 305, 305, c.job1);
        // Party records are zeroed after placement, so money and weapon counts start at 0.
        PartyStatus = {};
        Lying(c.type);
        // Type 1205 is worth 100 and pays every touching member, while the token stops at the
        // first. A weapon goes to each member whose job bit is set in its jobMask, and it stays on
        // the ground if no member qualifies or it has no record.
        UpdatePickups();
        EXPECT_EQ(PickupObjects[0] == nullptr, c.gone) << c.what;
        EXPECT_EQ(PartyStatus[0].money, c.money0) << c.what;
        EXPECT_EQ(PartyStatus[1].money, c.money1) << c.what;
        EXPECT_EQ(PartyStatus[0].CountUsedSlots(ItemKindWeapon), c.items0) << c.what;
        EXPECT_EQ(PartyStatus[1].CountUsedSlots(ItemKindWeapon), c.items1) << c.what;
        // Two plays of the money sound show that both members were paid from a single pick-up.
        if (c.type >= kFirstMoneyPickup) {
            EXPECT_EQ(SeBank::PlayCount(42), 2u) << c.what;
        }
        if (c.type == 80) {
            EXPECT_EQ(SeBank::PlayCount(40), 1u) << c.what;
        }
        ClearPickups();
        ClearPopups();
        KillObject(a);
        KillObject(b);
    }
}

TEST_F(PickupTest, PotionsGoToTheFirstPlayerInSlotOrder)
{
    const struct {
        int32_t type;
        int32_t hpGain, spGain;
    } cases[] = { { 82, 50, 0 }, { 83, 250, 0 }, { 84, 0, 150 }, { 85, 0, 30 } };
    for (const auto& c : cases) {
        // Slot 2 is placed first and slot 1 second, so the result follows PartyObjects order, not
        // placement order.
        GameObject* a = PlacePlayer(2, 300, 300);
        GameObject* b = PlacePlayer(1, 300, 300);
        for (GameObject* p : { a, b }) {
            // Maxima of 1000 keep every gain below the cap.
            p->stats.maxHp = 1000;
            p->stats.hp = 100;
            p->stats.maxSp = 1000;
            p->stats.sp = 10;
        }
        Lying(c.type);
        UpdatePickups();
        EXPECT_EQ(b->stats.hp, 100 + c.hpGain) << c.type; // slot 1 comes before slot 2
        EXPECT_EQ(b->stats.sp, 10 + c.spGain) << c.type;
        EXPECT_EQ(a->stats.hp, 100) << c.type;
        EXPECT_EQ(a->stats.sp, 10) << c.type;
        // The potion is gone after one taker.
        EXPECT_EQ(PickupObjects[0], nullptr);
        ClearPickups();
        KillObject(a);
        KillObject(b);
    }
    // SP never goes past the maximum.
    GameObject* p = PlacePlayer(0, 300, 300);
    // Sitting five below the maximum, a restore of 150 is cut to exactly the maximum.
    p->stats.sp = p->GetMaxSp() - 5;
    Lying(84);
    UpdatePickups();
    EXPECT_EQ(p->stats.sp, p->GetMaxSp());
}

TEST_F(PickupTest, AFullWeaponListStillTakesThePickupAway)
{
    GameObject* player = PlacePlayer(0, 300, 300, 0);
    for (uint32_t id = 0; id < 8; ++id)
        ASSERT_TRUE(PartyStatus[0].AddItem(ItemKindWeapon, id == 1 ? 32 : id)); // 8 different ids
    // 96 + n is the pick-up for weapon n, the same offset that TwoPlayersOnOnePickup uses.
    Lying(96 + 1);
    UpdatePickups();
    EXPECT_EQ(PickupObjects[0], nullptr);
    EXPECT_EQ(PartyStatus[0].CountItem(ItemKindWeapon, 1), 0);
    (void)player;
}

TEST_F(PickupTest, StageTokensCountTowardsTheQuest)
{
    // The expectations rely on field 2's quest row being a collect quest for type 81 with a count
    // of 1, so a single token completes it.
    fieldtest::EnterField(2, 0, 0);
    PlacePlayer(0, 300, 300);
    // A running quest is required; otherwise CountForQuest leaves the counter alone.
    CurrentQuestState = kQuestRunning;
    QuestCounter = 0;
    Lying(81);
    UpdatePickups();
    EXPECT_EQ(QuestCounter, 1);
    EXPECT_EQ(CurrentQuestState, kQuestAchieved);
}

TEST_F(PickupTest, ClearPickupsFreesEveryEntry)
{
    for (int i = 0; i < 5; ++i)
        SpawnPickup(82, 300, 0, 300, 0, 0, 0, 0);
    GameObject* first = PickupObjects[0];
    ClearPickups();
    for (GameObject* p : PickupObjects)
        EXPECT_EQ(p, nullptr);
    // The killed object itself reads inactive, not just the emptied entry.
    EXPECT_EQ(first->active, 0);
    // The pool runs out before the table does: a spawn then makes nothing.
    int made = 0;
    while (SpawnPickup(1200, 300, 0, 300, 0, 0, 0, 0) != nullptr)
        ++made;
    // Each spawn after clearing took a new object until the pool ran out.
    EXPECT_EQ(made, kObjectPoolSize);
}

} // namespace
