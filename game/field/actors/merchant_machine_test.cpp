/*
 * Drives the merchant's action machine one frame at a time without input. The fixture places the
 * merchant, `Skill` forces an action row, frame and action time, and the shared generator is
 * seeded where a draw matters. After one `UpdateMerchant` call the tests inspect the shots,
 * particles and player velocity it left behind. The table-driven cases run in loops under
 * `SCOPED_TRACE`, and each one empties the shot slots and the object pool first so that shots from
 * earlier cases are not counted.
 */
#include "game/field/actors/merchant_machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/field/interface/particles.h"
#include "platform/rand/rand.h"
#include "tests/support/field/job_machine_test_support.h"

namespace {

// Job number passed to `Place`; it is the same value `kMerchant` has in the player control code.
constexpr int32_t kMerchant = 4;

class MerchantTest : public fieldtest::JobMachineFixture {
protected:
    // Sets both `action` and `animRow` to the same row so the machine sees that skill already
    // running at the given frame index and action time, skipping the input and SP path that would
    // normally start it.
    void Skill(int32_t action, int32_t frameIndex, int32_t actionTime)
    {
        player->action = action;
        player->animRow = action;
        player->frameIndex = frameIndex;
        player->actionTime = actionTime;
    }
    // A seed whose first draw of 0..n-1 is r.
    static uint32_t SeedDrawing(int32_t r, int32_t n)
    {
        // Tries seeds from 1 upward, reseeding before each draw and scaling the first `rand()`
        // into 0..n-1 as `rand() * n / 32768`. For example, with n 10 a first draw of 3277 gives
        // 32770 / 32768 = 1. The loop only ends once some seed yields r.
        for (uint32_t seed = 1;; ++seed) {
            plat::rand::srand(seed);
            if (plat::rand::rand() * n / 32768 == r)
                return seed;
        }
    }
};

TEST_F(MerchantTest, TheThrowIsPickedByTheDrawAndLeavesFromHeightMinus50)
{
    struct Case {
        int32_t r, facing, height;
        int32_t type, x, vx, vheight;
    };
    // Each row is a draw out of 10 with facing and height in, and the expected shot type, x, vx
    // and vheight out. Draws 1 and 5 both give type 15, and draws 7 and 8 both give 17, so
    // neighbouring draws share a throw. Facing 1 mirrors the x offset (320 against 280) and the
    // sign of vx. The -120 height row still expects a shot height of -50, so the shot's height
    // does not follow the thrower's.
    const Case cases[] = {
        { 0, 0, 0, 14, 320, 3, -23 },
        { 1, 0, 0, 15, 320, 3, -20 },
        { 5, 1, 0, 15, 280, -3, -20 },
        { 6, 0, -120, 16, 340, 3, -18 },
        { 7, 0, 0, 17, 340, 3, -27 },
        { 8, 1, 0, 17, 260, -3, -27 },
        { 9, 0, 0, 18, 340, 3, -30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        ShotObjects.fill(nullptr);
        ClearObjectPool();
        Place(kMerchant);
        player->facing = c.facing;
        player->height = c.height;
        Skill(14, 1, 0);
        // Reseeds with the found seed because the search itself used up the first draw; this way
        // the merchant's own first draw is c.r.
        plat::rand::srand(SeedDrawing(c.r, 10));
        UpdateMerchant(player);
        const std::vector<GameObject*> shots = Shots(c.type);
        ASSERT_EQ(shots.size(), 1u);
        const GameObject& s = *shots[0];
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.height, -50);
        EXPECT_EQ(s.depth, 300);
        EXPECT_EQ(s.vx, c.vx);
        EXPECT_EQ(s.vheight, c.vheight);
        EXPECT_EQ(s.vdepth, 0);
        EXPECT_EQ(s.attackFlag, 1);
        EXPECT_FLOAT_EQ(s.power, 1.0f);
        EXPECT_EQ(s.shooter, player);
        EXPECT_EQ(s.facing, c.facing);
    }
    // No other frame throws.
    ShotObjects.fill(nullptr);
    // Frame 1 at action time 1, then frame 0 at time 0, both in the throw row: neither frame
    // spawns anything, so the throw belongs only to frame 1 at time 0.
    Skill(14, 1, 1);
    UpdateMerchant(player);
    Skill(14, 0, 0);
    UpdateMerchant(player);
    EXPECT_EQ(ShotObjects[0], nullptr);
}

TEST_F(MerchantTest, TheGroundWaveGrowsWithTheLevelFromTheFirstOne)
{
    struct Shot {
        float power;
        int32_t depthOffset;
    };
    struct Case {
        int32_t level;
        std::vector<Shot> shots;
    };
    // Levels up to 20 give one full-power wave at the thrower's depth, 21 gives two at ±20 with
    // power 0.7, 60 gives three, and 61 gives four. Level 100 expects no waves at all. Every wave
    // is read back as type 8 in slot order.
    const Case cases[] = {
        { 0, { { 1.0f, 0 } } },
        { 20, { { 1.0f, 0 } } },
        { 21, { { 0.7f, -20 }, { 0.7f, 20 } } },
        { 60, { { 1.0f, 0 }, { 0.5f, -40 }, { 0.5f, 40 } } },
        { 61, { { 0.8f, -20 }, { 0.8f, 20 }, { 0.5f, -60 }, { 0.5f, 60 } } },
        { 100, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ShotObjects.fill(nullptr);
        ClearObjectPool();
        Place(kMerchant);
        player->stats.level = c.level;
        // A nonzero depth speed, so the test can see the lunge set it back to 0.
        player->vdepth = 3;
        Skill(15, 1, 0);
        UpdateMerchant(player);
        const std::vector<GameObject*> shots = Shots(8);
        ASSERT_EQ(shots.size(), c.shots.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_FLOAT_EQ(shots[i]->power, c.shots[i].power) << i;
            EXPECT_EQ(shots[i]->depth, 300 + c.shots[i].depthOffset) << i;
            EXPECT_EQ(shots[i]->x, 365) << i;
            EXPECT_EQ(shots[i]->height, 0) << i;
            EXPECT_EQ(shots[i]->vx, 2) << i;
            EXPECT_EQ(shots[i]->attackFlag, 1) << i;
        }
        // He lunges after them.
        EXPECT_EQ(player->vx, 5);
        EXPECT_EQ(player->vdepth, 0);
    }
}

TEST_F(MerchantTest, TheSlideAfterTheWaveStopsAndNeverTurnsBack)
{
    for (int32_t facing : { 0, 1 }) {
        SCOPED_TRACE(facing);
        ClearParticles();
        Place(kMerchant);
        player->facing = facing;
        // +1 for facing 0 and -1 for facing 1. Multiplying vx by it lets both facings be checked
        // as one forward speed.
        const int32_t forward = 1 - 2 * facing;
        player->vx = 5 * forward;
        std::vector<int32_t> speeds;
        for (int32_t t = 0; t < 40; ++t) {
            // Holds the slide on frame index 4 and only advances the action time, so speeds[t] is
            // the speed after time t.
            Skill(15, 4, t);
            UpdateMerchant(player);
            speeds.push_back(player->vx * forward);
        }
        // Dust on the first frame of the slide.
        int dust = 0;
        // Counts every active dust particle in the pool; `ClearParticles` at the top of each
        // facing keeps the count to that facing's slide.
        for (const Particle& particle : ParticlePool)
            dust += particle.active != 0 && particle.type == kParticleDust ? 1 : 0;
        EXPECT_EQ(dust, 5);
        for (size_t t = 1; t < speeds.size(); ++t) {
            EXPECT_LE(speeds[t], speeds[t - 1]) << t;
            EXPECT_GE(speeds[t], 0) << t;
        }
        // The forward speed stays at the lunge's 5 through time 4, first drops at time 5, and is
        // down to 0 by time 39.
        EXPECT_EQ(speeds[4], 5);
        EXPECT_EQ(speeds[5], 4);
        EXPECT_EQ(speeds.back(), 0);

        // A backward speed on this frame index is cut to a stop at once.
        player->vx = -3 * forward;
        Skill(15, 4, 7);
        UpdateMerchant(player);
        EXPECT_EQ(player->vx, 0);
    }
}

TEST_F(MerchantTest, TheAttacksChainOnlyWithinTheirOwnRow)
{
    // `InCombo` sets the combo stage the tests start from. `AttackLatch` pairs are weak then
    // strong, as the comments below them read.
    Place(kMerchant);
    // Strong alone at the end of the combo's first stage: the sordman would be thrown up.
    InCombo(2, 20);
    AttackLatch[0] = { 0, 1 };
    UpdateMerchant(player);
    // Strong alone leaves the merchant in action 11 on frame 2 with no upward speed, where the
    // sordman's branch would launch.
    EXPECT_EQ(player->action, 11);
    EXPECT_EQ(player->frameIndex, 2);
    EXPECT_EQ(player->vheight, 0);
    // Weak: the next stage of the row.
    AttackLatch[0] = { 1, 0 };
    UpdateMerchant(player);
    EXPECT_EQ(player->frameIndex, 4);
}

} // namespace
