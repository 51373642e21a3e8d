/*
 * Exercises ChooseAllyTarget in three ways: through a table of four-slot parties in which slot 0
 * chooses with a range of 700 by 400, through calls that must return early, and through an
 * acolyte's heal run frame by frame so that a right push steers it onto a partner. Each case
 * resets and re-enters the field, places its members, sets AllyTarget[0] and pushes at most one
 * key before the call. It then calls ReleaseAll and Settle so that no key carries into the next
 * case.
 */
#include "game/field/actors/ally_target.h"

#include <gtest/gtest.h>

#include <array>

#include "game/field/actors/acolyte_machine.h"
#include "tests/support/field/job_machine_test_support.h"

namespace {

using AllyTargetTest = fieldtest::JobMachineFixture;

// An x of 0 leaves the slot unplaced, so a member can never stand at x 0; an hp of 0 makes a
// fallen member that the passes skip.
struct Member {
    int32_t x = 0; // 0: the slot is empty
    int32_t depth = 300;
    int32_t hp = 30;
};

TEST_F(AllyTargetTest, PushesAndThePointPickTheNearestLivingMemberInRange)
{
    enum Side { kNone, kLeft, kRight };
    struct Case {
        const char* what;
        std::array<Member, 4> party; // slot 0 chooses
        int32_t target; // slot, -1 null
        int32_t pointX, pointDepth;
        Side push;
        int32_t chosen; // slot
        int32_t pointXAfter, pointDepthAfter;
    };
    // Worked case, a right push from 300: the target sits on the point, so slot 1 at 500 gets in
    // first, then slot 2 at 420 is strictly nearer (120 against 200) and the point moves to
    // 420,350. In the beyond-700 case slot 1 at 1050 is 750 from the chooser, so the range pass
    // looks left of 1050 and picks slot 2 at 600 over slot 0 at 300 and slot 3 at 200.
    const Case cases[] = {
        { "no push: nothing moves", { { { 300 }, { 400 }, {}, {} } }, 0, 300, 300, kNone, 0, 300, 300 },
        { "no push: a null target becomes the chooser", { { { 300 }, { 400 }, {}, {} } }, -1, 300, 300, kNone, 0, 300,
            300 },
        { "right: the nearest on the right", { { { 300 }, { 500, 250 }, { 420, 350 }, {} } }, 0, 300, 300, kRight, 2,
            420, 350 },
        { "right: a tie keeps the earlier slot", { { { 300 }, { 400, 250 }, { 400, 350 }, {} } }, 0, 300, 300, kRight,
            1, 400, 250 },
        { "right with nobody right of the point", { { { 300 }, { 200 }, { 100 }, {} } }, 0, 300, 300, kRight, 0, 300,
            300 },
        { "left from a partner: the nearest on the left", { { { 300 }, { 400 }, { 500 }, {} } }, 2, 500, 300, kLeft, 1,
            400, 300 },
        { "left: an equal distance on the right does not count", { { { 300 }, { 250 }, { 350 }, {} } }, 0, 300, 300,
            kLeft, 1, 250, 300 },
        { "a fallen member is skipped", { { { 300 }, { 400, 300, 0 }, { 600 }, {} } }, 0, 300, 300, kRight, 2, 600,
            300 },
        { "700 away is in range, 701 is not", { { { 300 }, { 1001 }, { 1000 }, {} } }, 0, 300, 300, kRight, 2, 1000,
            300 },
        { "400 deep is in range, 401 is not", { { { 300 }, { 400, 701 }, { 500, 700 }, {} } }, 0, 300, 300, kRight, 2,
            500, 700 },
        { "the point beyond 700: the nearest on the chooser's side", { { { 300 }, { 1050 }, { 600 }, { 200 } } }, 1,
            1050, 300, kNone, 2, 600, 300 },
        { "the point beyond 400 in depth, straight above: stays on the target",
            { { { 300 }, { 300, 720 }, { 400 }, {} } }, 1, 300, 720, kNone, 1, 300, 720 },
        { "a push with nobody on its side, then the range pulls back", { { { 300 }, { 1050 }, { 600 }, {} } }, 1, 1050,
            300, kRight, 2, 600, 300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        std::array<GameObject*, 4> members {};
        for (int32_t slot = 0; slot < 4; ++slot) {
            const Member& m = c.party[static_cast<size_t>(slot)];
            if (m.x == 0)
                continue;
            // members[0] has to be the player passed below, since the null-target case expects it
            // back.
            members[static_cast<size_t>(slot)] = Place(2, slot, m.x, m.depth);
            members[static_cast<size_t>(slot)]->stats.hp = m.hp;
        }
        AllyTarget[0] = c.target < 0 ? nullptr : members[static_cast<size_t>(c.target)];
        // ASSERT_TRUE stops the case if the fixture reports the push as not taken.
        if (c.push != kNone) {
            const uint32_t key = c.push == kLeft ? DIK_LEFT : DIK_RIGHT;
            const bool taken = Push({}, key);
            ASSERT_TRUE(taken);
        }
        int32_t x = c.pointX;
        int32_t depth = c.pointDepth;
        ChooseAllyTarget(player, &x, &depth, 700, 400);
        EXPECT_EQ(AllyTarget[0], members[static_cast<size_t>(c.chosen)]);
        EXPECT_EQ(x, c.pointXAfter);
        EXPECT_EQ(depth, c.pointDepthAfter);
        ReleaseAll();
        Settle();
    }
}

// Each call hits one early return: no point, no chooser, then a pad of 7 that the test treats as
// outside the party's slots. AllyTarget[0] stays null, so none of the calls reached the
// null-target substitution.
TEST_F(AllyTargetTest, AChooserOutsideThePartyOrWithoutAPointChangesNothing)
{
    GameObject* p = Place(1);
    AllyTarget[0] = nullptr;
    ChooseAllyTarget(p, nullptr, nullptr, 700, 400);
    ChooseAllyTarget(nullptr, &p->x, &p->depth, 700, 400);
    p->pad = 7;
    int32_t x = 0, depth = 0;
    ChooseAllyTarget(p, &x, &depth, 700, 400);
    EXPECT_EQ(AllyTarget[0], nullptr);
    EXPECT_EQ(x, 0);
}

TEST_F(AllyTargetTest, AnAcolyteSteersHisHealToThePartnerHePushesTo)
{
    struct Case {
        const char* what;
        bool pushRight;
        int32_t partnerHeal, exp;
    };
    const Case cases[] = {
        { "no push: the heal stays on him", false, 0, 0 },
        { "a push to the right: the partner is healed and he learns from it", true, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        GameObject* partner = Place(0, 1, 450, 320);
        partner->stats.hp = 10;
        Place(1);
        player->stats.maxSp = 40;
        player->stats.sp = 40;
        player->stats.hp = 20;
        StartShortcutSkill(DIK_Z, 14);
        ASSERT_EQ(player->action, 14);
        ReleaseAll();
        Step(3);
        EXPECT_EQ(AllyTarget[0], player) << "the first frame sets it on him";
        if (c.pushRight)
            Keys({ DIK_RIGHT }, true);
        // Steps until the heal clears AllyTarget[0] or the action ends, at most 200 frames;
        // whenever the partner is the target, the point must sit on its 450,320.
        for (int i = 0; i < 200 && player->action == 14 && AllyTarget[0] != nullptr; ++i) {
            Step();
            if (AllyTarget[0] == partner) {
                EXPECT_EQ(AllySelectionPoints[0].x, 450);
                EXPECT_EQ(AllySelectionPoints[0].depth, 320);
            }
        }
        EXPECT_EQ(AllyTarget[0], nullptr) << "the heal was applied";
        EXPECT_EQ(partner->stats.hp, 10 + c.partnerHeal);
        EXPECT_EQ(player->stats.hp, c.pushRight ? 20 : 21);
        EXPECT_EQ(player->stats.exp, c.exp);
        ReleaseAll();
        Settle();
    }
}

} // namespace
