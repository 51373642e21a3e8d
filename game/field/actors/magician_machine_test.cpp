#include "game/field/actors/magician_machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/field/combat/shots.h"
#include "tests/support/field/job_machine_test_support.h"

namespace {

constexpr int32_t kMagician = 5;

class MagicianTest : public fieldtest::JobMachineFixture {
protected:
    struct Run {
        int32_t framesToStart = -1;
        int32_t spAfter = 0;
        int32_t charge = 0;
        std::vector<GameObject*> shots;
        int32_t firedAtFrameIndex = -1, firedAtTime = -1; // of the first shot of the spell, skills 15-17
        bool ended = false;
    };
    // Starts a skill with the shortcut and the button, holds the button for holdFrames play frames
    // (the shortcut is let go at once), then plays on until the skill ends.
    Run Cast(uint32_t button, int32_t shotType, int32_t sp, int32_t holdFrames)
    {
        Run run;
        player->stats.maxSp = 200;
        player->stats.sp = sp;
        ReleaseAll();
        Settle();
        Keys({ DIK_LCONTROL }, true);
        Step(4);
        Keys({ button }, true);
        for (int i = 0; i < 8 && player->action == kActionNone; ++i)
            Step();
        if (player->action < 14 || player->action > 17)
            return run;
        Keys({ DIK_LCONTROL }, false);
        for (int32_t played = 0; played < 300 && player->action != kActionNone; ++played) {
            if (played == holdFrames)
                Keys({ button }, false);
            const int32_t f = player->frameIndex, t = player->actionTime;
            const size_t before = Shots(shotType).size();
            Step();
            if (run.firedAtFrameIndex < 0 && before == 0 && !Shots(shotType).empty()) {
                run.firedAtFrameIndex = f;
                run.firedAtTime = t;
            }
        }
        run.ended = player->action == kActionNone;
        run.spAfter = player->stats.sp;
        run.charge = ChargeLevel[0];
        run.shots = Shots(shotType);
        return run;
    }
};

TEST_F(MagicianTest, MissilesHeldToTheFullChargeCost32SpForTen)
{
    Place(kMagician);
    const Run full = Cast(DIK_Z, 9, 32, 1000);
    EXPECT_TRUE(full.ended);
    EXPECT_EQ(full.spAfter, 0);
    EXPECT_EQ(full.charge, 10);
    ASSERT_EQ(full.shots.size(), 10u);
    // Each missile carries the charge reached when it left; they leave backwards and high.
    for (size_t i = 0; i < full.shots.size(); ++i) {
        const GameObject& s = *full.shots[i];
        EXPECT_EQ(s.attackFlag, i + 1) << i;
        EXPECT_EQ(s.vx, -7) << i;
        EXPECT_EQ(s.vheight, -10) << i;
        EXPECT_EQ(s.height, -120) << i;
        EXPECT_GE(s.vdepth, -3) << i;
        EXPECT_LE(s.vdepth, 3) << i;
    }

    // Short of SP the charge stops where it got to, and the skill still ends.
    ShotObjects.fill(nullptr);
    ClearObjectPool();
    Place(kMagician);
    const Run short_ = Cast(DIK_Z, 9, 5 + 3 * 4 + 2, 1000);
    EXPECT_TRUE(short_.ended);
    EXPECT_EQ(short_.charge, 5);
    EXPECT_EQ(short_.spAfter, 2);
    EXPECT_EQ(short_.shots.size(), 5u);
}

TEST_F(MagicianTest, TheWaveLeavesAtTheReleaseTimeWithTheChargeReached)
{
    struct Case {
        const char* what;
        int32_t sp, holdFrames;
        int32_t charge, firedAt, spAfter;
    };
    const Case cases[] = {
        { "released at once", 40, 0, 1, 18, 28 },
        { "held through one step", 40, 8, 2, 23, 23 },
        { "held, with SP for one step only", 12 + 5 + 4, 1000, 2, 23, 4 },
        { "held to the full charge", 12 + 9 * 5, 1000, 10, 63, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShotObjects.fill(nullptr);
        ClearObjectPool();
        Place(kMagician);
        const Run run = Cast(DIK_X, 11, c.sp, c.holdFrames);
        EXPECT_TRUE(run.ended);
        ASSERT_EQ(run.shots.size(), 1u);
        EXPECT_EQ(run.firedAtFrameIndex, 5);
        EXPECT_EQ(run.firedAtTime, c.firedAt);
        EXPECT_EQ(run.charge, c.charge);
        EXPECT_EQ(run.spAfter, c.spAfter);
        const GameObject& s = *run.shots[0];
        EXPECT_EQ(s.attackFlag, c.charge);
        EXPECT_EQ(s.x, 590);
        EXPECT_EQ(s.depth, 299);
        EXPECT_EQ(s.vx, 0);
        // The wave lasts by its charge: it hits on its first update and ends on the second, and
        // each step of charge adds ten updates.
        int32_t updates = 0;
        while (!Shots(11).empty() && updates < 200) {
            UpdateShots();
            ++updates;
        }
        EXPECT_EQ(updates, 10 * c.charge - 8);
    }
}

TEST_F(MagicianTest, EachSpellFiresItsOwnShotOnce)
{
    struct Case {
        uint32_t button;
        int32_t action, type, x, height, vx;
    };
    // Skill 16 from the shortcut and jump, skill 17 from the shortcut and the skill button.
    const Case cases[] = {
        { DIK_C, 16, 10, 300, -120, 15 },
        { DIK_V, 17, 12, 330, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ShotObjects.fill(nullptr);
        ClearObjectPool();
        Place(kMagician);
        const Run run = Cast(c.button, c.type, 40, 0);
        EXPECT_TRUE(run.ended);
        ASSERT_EQ(run.shots.size(), 1u);
        EXPECT_EQ(run.firedAtTime, 18);
        EXPECT_EQ(run.shots[0]->x, c.x);
        EXPECT_EQ(run.shots[0]->height, c.height);
        EXPECT_EQ(run.shots[0]->vx, c.vx);
        EXPECT_EQ(run.shots[0]->attackFlag, 1);
    }
}

TEST_F(MagicianTest, WithoutAChargeTheCastFrameKeepsTheTimesOfASpellCastAtOnce)
{
    // The first frame never seen: the charge is still 0.
    Place(kMagician);
    player->action = 15;
    player->animRow = 15;
    player->frameIndex = 5;
    ChargeLevel[0] = 0;
    player->actionTime = 8;
    UpdateMagician(player);
    EXPECT_EQ(Shots(11).size(), 1u);
    EXPECT_EQ(Shots(11)[0]->attackFlag, 0);
    player->actionTime = 15;
    UpdateMagician(player);
    EXPECT_EQ(player->actionTime, 90) << "the cast frame's whole duration";
    player->action = 14;
    player->animRow = 14;
    player->actionTime = 10;
    UpdateMagician(player);
    EXPECT_EQ(player->actionTime, 90);
}

} // namespace
