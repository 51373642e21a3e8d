/*
 * Tests the novice's job machine. Some tests feed keys through the fixture and step whole frames.
 * Others force a state and call `UpdateNovice` once. They cover the strike that restarts itself
 * for 1 SP, the escape from a hit into the flurry for 20 SP, the flurry's walk and the combo
 * branch shared with the sordman. In these tests `DIK_Z` is weak, `DIK_X` is strong and
 * `DIK_LCONTROL` is the held shortcut key.
 */
#include "game/field/actors/novice_machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/field/job_machine_test_support.h"

namespace {

// Job number passed to `Place`.
constexpr int32_t kNovice = 6;
// Short names for the direction masks that make up the arc history below; `kUR` is the union of up
// and right.
constexpr int32_t kN = kDirNeutral;
constexpr int32_t kR = kDirRight;
constexpr int32_t kU = kDirUp;
constexpr int32_t kUR = kDirUp | kDirRight;

using NoviceTest = fieldtest::JobMachineFixture;

TEST_F(NoviceTest, TheStrikeFollowsItselfForOneSpEachAndLungesEachTime)
{
    Place(kNovice);
    player->stats.sp = 3;
    // Keeps the shortcut key held for the whole test, so each push of weak counts as a shortcut
    // skill.
    Keys({ DIK_LCONTROL }, true);
    Step(4);
    int32_t starts = 0;
    int32_t lunges = 0;
    int32_t x = player->x;
    for (int round = 0; round < 3; ++round) {
        // From the second round on the strike is still running when the next push comes.
        EXPECT_EQ(player->action, round == 0 ? kActionNone : 14) << round;
        Keys({ DIK_Z }, true);
        const int32_t sp = player->stats.sp;
        // Steps until SP drops, giving up after 8 frames; the assert after the loop catches a push
        // that never started the strike.
        for (int i = 0; i < 8 && player->stats.sp == sp; ++i)
            Step();
        ASSERT_EQ(player->stats.sp, sp - 1) << round;
        ASSERT_EQ(player->action, 14) << round;
        ++starts;
        // The restart puts the strike back on its first pose.
        EXPECT_EQ(player->frameIndex, 0) << round;
        Keys({ DIK_Z }, false);
        for (int i = 0; i < 6; ++i) {
            Step();
            // The novice's skill code sets vx to 5 when facing 0, at action time 1 on frame 0, and
            // then eases it by 1 each frame. A 5 on frame 0 is therefore a fresh lunge and is
            // counted at most once per round.
            if (player->vx == 5 && player->frameIndex == 0)
                ++lunges;
        }
        EXPECT_GT(player->x, x) << round;
        x = player->x;
    }
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(lunges, 3);
    EXPECT_EQ(player->stats.sp, 0);
}

TEST_F(NoviceTest, AHitNoviceBreaksIntoTheFlurryUnlessKnockedDown)
{
    // Neutral, up, up-right and right: the history the arc cases install with `SetHistory` after
    // their push.
    const std::vector<int32_t> arc = { kN, kN, kU, kU, kUR, kUR, kR };
    struct Case {
        const char* what;
        std::initializer_list<uint32_t> held;
        uint32_t push;
        bool arcHistory;
        int32_t sp, blinkTimer, height;
        bool escapes;
    };
    // Each row lists what is held and pushed, whether the arc history is set, the SP, `blinkTimer`
    // and height, and whether the escape happens. The arc only works on the ground, while the
    // shortcut also works in the air. A `blinkTimer` of 1000 counts as knocked down, and 19 SP is
    // one short of the cost.
    const Case cases[] = {
        { "the arc and weak on the ground", {}, DIK_Z, true, 30, 10, 0, true },
        { "strong with the shortcut", { DIK_LCONTROL }, DIK_X, false, 30, 10, 0, true },
        { "strong with the shortcut in the air", { DIK_LCONTROL }, DIK_X, false, 30, 10, -60, true },
        { "the arc in the air", {}, DIK_Z, true, 30, 10, -60, false },
        { "weak without the arc", {}, DIK_Z, false, 30, 10, 0, false },
        { "knocked down", { DIK_LCONTROL }, DIK_X, false, 30, 1000, 0, false },
        { "19 SP", { DIK_LCONTROL }, DIK_X, false, 19, 10, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the field for each case so keys, history and the previous player do not carry
        // over; `ReleaseAll` and `Settle` at the end clear input again.
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        Place(kNovice);
        player->stats.sp = c.sp;
        player->action = kActionHurt;
        player->animRow = kActionHurt;
        player->blinkTimer = c.blinkTimer;
        player->height = c.height;
        // The escape checks `moveState`, not height, so the state is derived from the height the
        // case gives.
        player->moveState = c.height < 0 ? kMoveInAir : kMoveStanding;
        ASSERT_TRUE(Push(c.held, c.push));
        if (c.arcHistory)
            SetHistory(arc);
        UpdateNovice(player);
        EXPECT_EQ(player->action == 15, c.escapes);
        // A successful escape costs exactly 20 SP, and a failed one leaves SP untouched.
        EXPECT_EQ(player->stats.sp, c.escapes ? c.sp - 20 : c.sp);
        ReleaseAll();
        Settle();
    }
}

TEST_F(NoviceTest, TheFlurryWalksForwardAndRunsItsWholeRow)
{
    Place(kNovice);
    player->facing = 1;
    player->stats.maxSp = 40;
    player->stats.sp = 20;
    StartShortcutSkill(DIK_X, 15);
    ASSERT_EQ(player->action, 15);
    ReleaseAll();
    const int32_t x = player->x;
    int32_t frames = 0;
    int32_t lastFrameIndex = 0;
    // The 200-frame cap keeps the loop finite if the flurry never leaves its action.
    while (player->action == 15 && frames < 200) {
        lastFrameIndex = player->frameIndex;
        Step();
        ++frames;
        if (player->action == 15) {
            // Facing 1 gives 3 - 6 = -3 on every flurry frame, with no depth drift.
            EXPECT_EQ(player->vx, -3);
            EXPECT_EQ(player->vdepth, 0);
        }
    }
    // The row ends on frame 18, the last of the frames where the flurry plays its sound.
    EXPECT_EQ(lastFrameIndex, 18);
    EXPECT_EQ(x - player->x, 3 * frames);
}

TEST_F(NoviceTest, ACombosStageThatGoesOnStartsItsTimeAgain)
{
    Place(kNovice);
    // A weak latch at the first stage moves on to frame 4 and restarts the action time at 0.
    InCombo(2, 20);
    AttackLatch[0] = { 1, 0 };
    UpdateNovice(player);
    EXPECT_EQ(player->frameIndex, 4);
    EXPECT_EQ(player->actionTime, 0);
    // The sordman's branch: strong alone at the first stage throws up.
    player->frameIndex = 2;
    player->actionTime = 20;
    AttackLatch[0] = { 0, 1 };
    UpdateNovice(player);
    // Unlike the merchant, strong alone at this stage branches to action 24 and launches with
    // vheight -14.
    EXPECT_EQ(player->action, 24);
    EXPECT_EQ(player->vheight, -14);
}

} // namespace
