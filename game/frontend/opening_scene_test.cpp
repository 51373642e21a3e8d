/*
 * Drives the opening scene frame by frame through the front-end test frame. Checks the logo
 * timing, the skip rules, the particle burst and the cut-in loop against the scene state.
 */
#include "game/frontend/opening_scene.h"

#include <gtest/gtest.h>

#include "game/frontend/front_end_test_frame.h"
#include "platform/rand/rand.h"

namespace {

namespace in = plat::input;

class OpeningTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        Use(RunOpening);
    }
};

// Fade in (60), hold (to 120), fade out (60): the cut-ins start after these frames.
constexpr int kLogoFrames = 60 + 119 + 60;

TEST_F(OpeningTest, LogoFadesInHoldsAndFadesOutBeforeTheCutIns)
{
    // After 31 steps the last update saw timer 30, which gives alpha 0.5.
    Steps(31);
    EXPECT_EQ(ScenePhase, kOpeningFadeIn);
    EXPECT_FLOAT_EQ(Opening.alpha, 30.0f / 60.0f);
    Steps(60);
    EXPECT_EQ(ScenePhase, kOpeningHold);
    EXPECT_FLOAT_EQ(Opening.alpha, 1.0f);
    // One frame before the cut-ins, the fade out is still running.
    Steps(kLogoFrames - 91 - 1);
    EXPECT_EQ(ScenePhase, kOpeningFadeOut);
    Step();
    EXPECT_EQ(ScenePhase, kOpeningCutIns);
    EXPECT_EQ(Opening.group, 0);
    EXPECT_EQ(Opening.slide, -1300);
    Step();
    // The first cut-in update adds 20 while the slide is negative.
    EXPECT_EQ(Opening.slide, -1280);
}

TEST_F(OpeningTest, AButtonHeldFromBeforeSkipsNothing)
{
    // The key is down before the scene's first update, so it never counts as a push.
    in::set_key(DIK_Z, true);
    Settle();
    Steps(20);
    EXPECT_EQ(ScenePhase, kOpeningFadeIn);
    in::set_key(DIK_Z, false);
    Steps(3);
    EXPECT_EQ(ScenePhase, kOpeningFadeIn);
}

TEST_F(OpeningTest, AButtonDuringTheLogoJumpsToTheCutInsAsGroupAndSlideStand)
{
    // The group and slide set here show that the skip keeps them rather than restarting at group
    // 0.
    Opening.group = 2;
    Opening.slide = -100;
    Steps(10);
    in::set_key(DIK_Z, true);
    int frames = 0;
    while (ScenePhase != kOpeningCutIns && frames < 5) {
        Step();
        ++frames;
    }
    ASSERT_EQ(ScenePhase, kOpeningCutIns);
    EXPECT_EQ(Opening.group, 2);
    // The cut-in update runs in the same frame as the skip and adds 20.
    EXPECT_EQ(Opening.slide, -100 + 20);
    EXPECT_EQ(SceneTimer, 1);
    in::set_key(DIK_Z, false);
    // After the release, the scene stays in the cut-ins: the single push did not also end it.
    Steps(3);
    EXPECT_EQ(ScenePhase, kOpeningCutIns);
    EXPECT_EQ(SceneResult, kSceneRunning);
}

TEST_F(OpeningTest, ParticlesOfAGroupBurstAtFrameFortyOfTheGroup)
{
    plat::rand::srand(7);
    Opening.group = 3;
    Push(DIK_Z); // into the cut-ins
    ASSERT_EQ(ScenePhase, kOpeningCutIns);
    for (const OpeningParticle& p : Opening.particles)
        ASSERT_EQ(p.cell, 0u);
    // The next step's update sees timer 40 and spawns group 3's burst, whose cells are 12 to 15.
    Steps(40 - SceneTimer);
    ASSERT_EQ(SceneTimer, 40);
    Step();
    for (const OpeningParticle& p : Opening.particles) {
        EXPECT_GE(p.cell, 12u);
        EXPECT_LE(p.cell, 15u);
        EXPECT_EQ(p.position[2], 0.0f);
    }
}

TEST_F(OpeningTest, BurstSpreadsAroundItsCentreAndFliesAwayFromItsPoint)
{
    plat::rand::srand(1);
    SpawnOpeningParticles(1); // centre (570, 240), away from (800, 240)
    for (const OpeningParticle& p : Opening.particles) {
        EXPECT_GE(p.position[0], 420.0f);
        EXPECT_LT(p.position[0], 720.0f);
        EXPECT_GE(p.position[1], 90.0f);
        EXPECT_LT(p.position[1], 390.0f);
        EXPECT_FLOAT_EQ(p.velocity[0], (p.position[0] - 800.0f) * 0.05f);
        EXPECT_FLOAT_EQ(p.velocity[1], (p.position[1] - 240.0f) * 0.05f);
        EXPECT_GE(p.cell, 4u);
        EXPECT_LE(p.cell, 7u);
    }
}

TEST_F(OpeningTest, WithoutInputTheCutInsLoopThroughTheLogoFadeOut)
{
    Steps(kLogoFrames);
    ASSERT_EQ(ScenePhase, kOpeningCutIns);
    // Four groups of 180 frames (the first starts one frame in).
    for (int32_t group = 1; group < kOpeningGroups; ++group) {
        // The first group begins with the timer at 2, so it changes after 179 frames; each later
        // group needs 180.
        Steps(group == 1 ? 179 : 180);
        EXPECT_EQ(Opening.group, group);
        EXPECT_EQ(ScenePhase, kOpeningCutIns);
    }
    Steps(180);
    // After the last group the logo fades out again for 60 frames, then the loop restarts at group
    // 0.
    EXPECT_EQ(ScenePhase, kOpeningFadeOut);
    Steps(60);
    EXPECT_EQ(ScenePhase, kOpeningCutIns);
    EXPECT_EQ(Opening.group, 0);
    EXPECT_EQ(SceneResult, kSceneRunning);
}

TEST_F(OpeningTest, AButtonDuringTheCutInsEndsTheSceneWithTheTitle)
{
    Push(DIK_Z);
    ASSERT_EQ(ScenePhase, kOpeningCutIns);
    // Any pushed button ends the cut-ins, and Step hands back the scene's result, 0 for the title.
    in::set_key(DIK_RETURN, true);
    int32_t result = kSceneRunning;
    for (int i = 0; i < 3 && result == kSceneRunning; ++i)
        result = Step();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SceneInitialized, 0);
    in::set_key(DIK_RETURN, false);
}

} // namespace
