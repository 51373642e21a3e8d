/*
 * Drives the shared job machine through the sordman's and thief's updates: combo stages chained by
 * latched buttons, a jump cancel that gives way to a skill, skill effects with a full particle
 * pool, the thief's air jumps and dash, and the thief's guard slot. Each test places a player,
 * sets its action, row, frame and timers directly, and feeds the pad through Keys and Push. It
 * then runs an update and reads back the object, the shared attack latch and the party sprite set.
 */
#include "game/field/actors/job_machine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/field/actors/player_control.h"
#include "game/field/interface/particles.h"
#include "game/field/records/command_input.h"
#include "game/field/records/player_anim_table.h"
#include "game/field/records/player_sprite_set.h"
#include "game/framework/pad.h"
#include "platform/input/dik_codes.h"
#include "tests/support/field/conversation_test_support.h"

namespace {

// Pad 0's keys: arrows, Z weak, X strong, C jump, left Ctrl the shortcut.
class JobMachineTest : public fieldtest::InputFieldTest {
protected:
    // Every test starts on a fresh field with reset party sprite sets and an empty particle pool.
    void SetUp() override
    {
        InputFieldTest::SetUp();
        fieldtest::EnterField(1, 0, 0);
        ResetPartySpriteSets();
        ClearParticles();
    }
    GameObject* Place(int32_t job)
    {
        player = fieldtest::PlacePlayer(0, 300, 300, job);
        player->spriteSet = &PartySpriteSets[0];
        return player;
    }
    static void Keys(std::initializer_list<uint32_t> keys, bool down)
    {
        for (uint32_t key : keys)
            plat::input::set_key(key, down);
    }
    // Holds keys down, then pushes one more and reads the pads until the push is taken.
    static void Push(std::initializer_list<uint32_t> held, uint32_t push)
    {
        Keys(held, true);
        // The held keys get four frames first; the loop then stops at the first frame where
        // buttons 1-5 or a direction read as pushed, and gives up without a report after six.
        for (int i = 0; i < 4; ++i)
            Frame();
        Keys({ push }, true);
        for (int i = 0; i < 6; ++i) {
            Frame();
            for (uint32_t b = 1; b <= 5; ++b)
                if (PlayerButtonPushed(PartyObjects[0], b))
                    return;
            for (uint32_t dir : { kPadUp, kPadDown, kPadLeft, kPadRight })
                if (PlayerDirPushed(PartyObjects[0], dir))
                    return;
        }
    }
    // The frame index just before the n-th end marker of the player's row (n from 0).
    int32_t BeforeStageEnd(int32_t row, int32_t n) const
    {
        const int32_t* cells = PlayerAnimCells(player->type, row);
        // Index 0 is never taken as a marker; -1 means the row has fewer than n+1 markers, which
        // the first test turns into a failed assertion.
        for (int32_t i = 1, seen = 0; i < kAnimFrames; ++i) {
            if (cells[i] == kAnimEnd && seen++ == n)
                return i - 1;
        }
        return -1;
    }

    GameObject* player = nullptr;
};

TEST_F(JobMachineTest, LatchedButtonsChainTheStagesAtTheirEnds)
{
    struct Case {
        const char* what;
        int32_t action, row, stageEnd, weak, strong, actionTime;
        int32_t nextAction, frameStep, vheight; // frameStep: the frame index moved by, -99 restarted at 0
        bool latchesCleared;
    };
    // start is the cell before the marker, so a frame step of 2 lands on the cell after it, the
    // next stage's first. A strong latch alone leaves the row for action 24, 25 or 26 by ground
    // stage and 27 in the air, and only the first ground stage also sets vheight -14.
    const Case cases[] = {
        { "strong alone at the combo's first stage throws up", 11, 11, 0, 0, 1, 20, 24, 0, -14, true },
        { "strong alone at the second stage", 11, 11, 1, 0, 1, 20, 25, 0, 0, true },
        { "strong alone at the third stage", 11, 11, 2, 0, 1, 20, 26, 0, 0, true },
        { "weak goes on to the next stage", 11, 11, 0, 1, 0, 20, 11, 2, 0, true },
        { "both on the weak row: strong for the row, no next stage", 11, 11, 0, 1, 1, 20, 11, 0, 0, true },
        { "no latch: the stage ends", 11, 11, 0, 0, 0, 20, 11, 0, 0, false },
        { "too early: the stage ends", 11, 11, 0, 1, 0, 0, 11, 0, 0, false },
        { "strong alone in the air's first stage", 18, 18, 0, 0, 1, 20, 27, 0, 0, true },
        { "weak in the air's second stage restarts the row", 18, 18, 1, 1, 0, 20, 18, -99, 0, true },
        { "both in the air's second stage take the weak branch", 18, 18, 1, 1, 1, 20, 18, -99, 0, true },
    };
    for (const Case& c : cases) {
        Place(0);
        player->action = c.action;
        player->animRow = c.row;
        const int32_t start = BeforeStageEnd(c.row, c.stageEnd);
        ASSERT_GE(start, 0) << c.what;
        player->frameIndex = start;
        player->actionTime = c.actionTime;
        player->vheight = 0;
        AttackLatch[0] = { c.weak, c.strong };
        UpdateSordman(player);
        EXPECT_EQ(player->action, c.nextAction) << c.what;
        if (c.frameStep == -99)
            EXPECT_EQ(player->frameIndex, 0) << c.what;
        else
            EXPECT_EQ(player->frameIndex, start + c.frameStep) << c.what;
        EXPECT_EQ(player->vheight, c.vheight) << c.what;
        // Both latches at -1 mean the push was consumed; cases that chain nothing expect the
        // latches left as they were set.
        EXPECT_EQ(AttackLatch[0].weakLatch == -1 && AttackLatch[0].strongLatch == -1, c.latchesCleared) << c.what;
    }
}

TEST_F(JobMachineTest, AJumpCancelStillLetsASkillStartThatFrame)
{
    Place(0);
    player->stats.sp = 40;
    player->action = 11;
    player->animRow = 11;
    player->frameIndex = 1;
    Push({}, DIK_C);
    UpdateSordman(player);
    EXPECT_EQ(player->action, kActionNone);
    EXPECT_EQ(player->moveState, kMoveInAir);
    EXPECT_EQ(player->vheight, -16);
    EXPECT_EQ(player->vx, 3);

    // C is let go for four frames so the second Push reads a new push.
    Keys({ DIK_C }, false);
    for (int i = 0; i < 4; ++i)
        Frame();
    Place(0);
    player->stats.sp = 40;
    player->action = 11;
    player->animRow = 11;
    player->frameIndex = 1;
    // With left Ctrl held, the same push that jumped above starts skill 16 instead, paying 10 of
    // the 40 SP.
    Push({ DIK_LCONTROL }, DIK_C);
    UpdateSordman(player);
    EXPECT_EQ(player->action, 16);
    EXPECT_EQ(player->guardTimer, 885);
    EXPECT_EQ(player->stats.sp, 30);
}

TEST_F(JobMachineTest, TheSordmansSkillsSetTheirEffectsEvenWithAFullPool)
{
    struct Case {
        int32_t action, frameIndex, actionTime, particleType;
    };
    for (const Case& c : { Case { 14, 0, 2, kParticleSordmanSlash }, Case { 15, 3, 1, kParticleSordmanWave },
             Case { 16, 0, 2, kParticleJobEffect } }) {
        ClearParticles();
        Place(0);
        player->action = c.action;
        player->frameIndex = c.frameIndex;
        player->actionTime = c.actionTime;
        player->vx = 4;
        UpdateSordman(player);
        ASSERT_NE(player->effect, nullptr) << c.action;
        EXPECT_EQ(player->effect->type, c.particleType) << c.action;
        EXPECT_EQ(player->vx, 0) << c.action;
        if (c.action == 16) {
            EXPECT_EQ(player->effect->param0, 14);
        }

        // With kParticleCount dust particles spawned and effect cleared, the second update must
        // leave effect null.
        for (int i = 0; i < static_cast<int>(kParticleCount); ++i)
            SpawnParticle(kParticleDust, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
        player->effect = nullptr;
        UpdateSordman(player);
        EXPECT_EQ(player->effect, nullptr) << c.action;
    }
}

TEST_F(JobMachineTest, TheThiefJumpsTwiceAndDashesOnceInTheAir)
{
    Place(2);
    PlayerSpriteSet& set = PartySpriteSets[0];
    player->moveState = kMoveInAir;
    player->height = -40;
    set.airBounces = 1; // the jump from the ground
    // airBounces 1 stands for the ground jump, so this push is the second jump at vheight -20; at
    // 2 a third push gives no speed.
    Push({}, DIK_C);
    UpdateThief(player);
    EXPECT_EQ(player->vheight, -20);
    EXPECT_EQ(set.airBounces, 2);
    Keys({ DIK_C }, false);
    for (int i = 0; i < 4; ++i)
        Frame();
    player->vheight = 0;
    Push({}, DIK_C);
    UpdateThief(player);
    EXPECT_EQ(player->vheight, 0) << "a third jump";
    EXPECT_EQ(set.airBounces, 2);
    Keys({ DIK_C }, false);

    // Right tapped twice, the second tap taken now.
    for (int i = 0; i < 4; ++i)
        Frame();
    Push({}, DIK_RIGHT);
    // Written after Push, right at 2 and 3, neutral at 4 and 5 and right at 6, where cmdIndex
    // points, form the double tap the dash reads.
    player->cmdHistory.fill(kDirNeutral);
    player->cmdIndex = 6;
    for (int32_t i : { 2, 3, 6 })
        player->cmdHistory[static_cast<size_t>(i)] = kDirRight;
    UpdateThief(player);
    EXPECT_EQ(set.airBounces, 3);
    EXPECT_EQ(player->vheight, -7);
    EXPECT_EQ(player->vx, 8);
    EXPECT_EQ(player->facing, 0);
    EXPECT_EQ(set.airControl, 0);
    // vx is zeroed so a second dash on the held push would show; airBounces staying at 3 shows
    // none started.
    player->vx = 0;
    UpdateThief(player);
    EXPECT_EQ(set.airBounces, 3) << "a second dash on the same push";
    Keys({ DIK_RIGHT }, false);
}

TEST_F(JobMachineTest, TheThiefsGuardSkillComesFromItsSecondSlot)
{
    Place(2);
    player->stats.sp = 40;
    // TryStartSkill is called alone: the thief's guard is action 15 from the shortcut and X, where
    // the sordman's was 16 from the shortcut and C.
    Push({ DIK_LCONTROL }, DIK_X);
    EXPECT_EQ(TryStartSkill(player), kSkillStarted);
    EXPECT_EQ(player->action, 15);
    EXPECT_EQ(player->guardTimer, 885);
}

} // namespace
