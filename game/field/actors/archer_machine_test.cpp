/*
 * Tests the archer by placing one with the job-machine fixture, setting action, animRow,
 * frameIndex and actionTime directly to reach a skill's step, then calling UpdateArcher or
 * ShootArrowCell. Arrows are counted as the non-null entries of ShotObjects. The cases cover the
 * air shot's hold and push back, the fan's interval, level pairs and depth spread, the boost
 * replacing a blessing, the rain driven by real input, the rain's arrow cap read off the random
 * stream, combo stages, and which cells shoot.
 */
#include "game/field/actors/archer_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/field/actors/acolyte_machine.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_anim_table.h"
#include "platform/rand/rand.h"
#include "tests/support/field/job_machine_test_support.h"

namespace {

constexpr int32_t kArcher = 3;
constexpr uint32_t kArrowSound = 7;

class ArcherTest : public fieldtest::JobMachineFixture {
protected:
    // Kills every live shot and nulls its slot, so a count starts at zero.
    static void ClearShots()
    {
        for (GameObject*& s : ShotObjects) {
            if (s != nullptr)
                KillObject(s);
            s = nullptr;
        }
    }
    static int32_t CountShots()
    {
        return static_cast<int32_t>(
            std::count_if(ShotObjects.begin(), ShotObjects.end(), [](const GameObject* s) { return s != nullptr; }));
    }
};

// The slowing is 100 / (airBounces + 5) in integer division: bounces 1 to 5 give 100/6 = 16, 100/7
// = 14, 100/8 = 12, 100/9 = 11 and 100/10 = 10. With vheight 30, each result stays above the -20
// floor.
TEST_F(ArcherTest, EachShotInOneJumpSlowsTheFallLess)
{
    Place(kArcher);
    player->moveState = kMoveInAir;
    player->height = -200;
    player->action = 18;
    player->animRow = 18;
    // The first frame of an air shot is skipped.
    UpdateArcher(player);
    EXPECT_EQ(player->frameIndex, 1);
    EXPECT_EQ(player->actionTime, 0);
    for (int32_t slowed : { 16, 14, 12, 11, 10 }) {
        player->frameIndex = 1;
        player->actionTime = 1;
        player->vheight = 30;
        UpdateArcher(player);
        EXPECT_EQ(player->vheight, 30 - slowed);
    }
    EXPECT_EQ(PartySpriteSets[0].airBounces, 5);
}

TEST_F(ArcherTest, AnAirShotPushesTheArcherBackAndHoldsARiseToTwenty)
{
    struct Case {
        const char* what;
        int32_t action, facing, vx, vheight;
        int32_t vxAfter, vheightAfter;
    };
    // vx becomes vx / 2 - 2 + 4 * facing: 6 gives 3 - 2 = 1 facing right, -6 gives -3 - 2 + 4 = -1
    // facing left, and 0 gives -2; action 23 skips this. Only a falling vheight is slowed (4 - 16
    // = -12); a rise of -30 is lifted to -20 and a rise of -5 is left alone.
    const Case cases[] = {
        { "facing right: half the speed, 2 back", 18, 0, 6, 4, 1, 4 - 16 },
        { "facing left", 18, 1, -6, 4, -1, 4 - 16 },
        { "the dash jump's shot keeps its speed", 23, 0, 6, 4, 6, 4 - 16 },
        { "rising fast: held to -20, no slowing", 18, 0, 0, -30, -2, -20 },
        { "rising slowly", 18, 0, 0, -5, -2, -5 },
    };
    for (const Case& c : cases) {
        Place(kArcher);
        player->moveState = kMoveInAir;
        player->height = -200;
        player->action = c.action;
        player->animRow = c.action;
        player->frameIndex = 1;
        player->actionTime = 1;
        player->facing = c.facing;
        player->vx = c.vx;
        player->vheight = c.vheight;
        PartySpriteSets[0].airBounces = 0;
        UpdateArcher(player);
        EXPECT_EQ(player->vx, c.vxAfter) << c.what;
        EXPECT_EQ(player->vheight, c.vheightAfter) << c.what;
    }
}

TEST_F(ArcherTest, TheFanShootsEveryKFramesAndWidensWithTheLevel)
{
    struct Case {
        const char* what;
        int32_t agi, level, frameIndex;
        std::vector<int32_t> arrows; // per frame, actionTime 0..5
    };
    // k = max(1, 12 - agi / 12): Agi 132 gives 12 - 11 = 1, Agi 131 gives 12 - 10 = 2, and Agi 0
    // gives 12. Arrows leave only when actionTime % k is 0. Pose 2 looses three; pose 5 adds a
    // pair at level 20 and another at level 40.
    const Case cases[] = {
        { "Agi 132 shoots every frame", 132, 1, 2, { 3, 3, 3, 3, 3, 3 } },
        { "Agi 131 every second", 131, 1, 2, { 3, 0, 3, 0, 3, 0 } },
        { "Agi 0 every twelfth", 0, 1, 2, { 3, 0, 0, 0, 0, 0 } },
        { "the sixth pose below level 20: nothing", 132, 19, 5, { 0, 0, 0, 0, 0, 0 } },
        { "the sixth pose at level 20: one pair", 132, 20, 5, { 2, 2, 2, 2, 2, 2 } },
        { "the sixth pose at level 40: two pairs", 132, 40, 5, { 4, 4, 4, 4, 4, 4 } },
    };
    for (const Case& c : cases) {
        Place(kArcher);
        player->stats.agi = c.agi;
        player->stats.level = c.level;
        player->action = 14;
        player->animRow = 14;
        player->frameIndex = c.frameIndex;
        std::vector<int32_t> arrows;
        // ClearShots before each tick makes every entry count only that tick's arrows.
        for (int32_t t = 0; t < 6; ++t) {
            ClearShots();
            player->actionTime = t;
            UpdateArcher(player);
            arrows.push_back(CountShots());
        }
        EXPECT_EQ(arrows, c.arrows) << c.what;
    }
    const int32_t* cells = PlayerAnimCells(kArcher, 14);
    EXPECT_GE(cells[2], 0);
    EXPECT_GE(cells[5], 0);
}

TEST_F(ArcherTest, TheFansVolleySpreadsAcrossTheDepth)
{
    for (int32_t facing : { 0, 1 }) {
        ClearShots();
        Place(kArcher);
        player->facing = facing;
        player->action = 14;
        player->animRow = 14;
        player->frameIndex = 2;
        UpdateArcher(player);
        ASSERT_EQ(CountShots(), 3);
        const int32_t ahead = 1 - 2 * facing;
        // Spawn order is near, middle, far: facing right (ahead 1), x is 240, 300, 360 with depth
        // 315, 300, 285, and facing left the x order flips. The assertions take the archer to be
        // at x 300, depth 300 and height 0.
        for (size_t i = 0; i < 3; ++i) {
            const GameObject* a = ShotObjects[i];
            const int32_t side = static_cast<int32_t>(i) - 1; // near, middle, far
            EXPECT_EQ(a->type, 7);
            EXPECT_EQ(a->x, 300 + 60 * side * ahead) << i;
            EXPECT_EQ(a->depth, 300 - 15 * side) << i;
            EXPECT_EQ(a->height, -40);
            EXPECT_EQ(a->vx, 17 * ahead);
            EXPECT_EQ(a->vheight, 0);
            EXPECT_EQ(a->attackFlag, 3);
            EXPECT_EQ(a->shooter, player);
        }
    }
}

TEST_F(ArcherTest, TheBoostReplacesAnAcolytesBlessing)
{
    GameObject* acolyte = Place(1);
    GameObject* archer = Place(kArcher, 1);
    const StatBlock base = archer->stats;
    acolyte->action = 15;
    acolyte->animRow = 15;
    acolyte->frameIndex = 5;
    // Frame 5 at 5 * 3 + 13, with ChargeLevel 3 and AllyTarget on the archer, is the acolyte's
    // blessing step; the assertion after it checks that Int rose by 3.
    acolyte->actionTime = 5 * 3 + 13;
    ChargeLevel[0] = 3;
    AllyTarget[0] = archer;
    UpdateAcolyte(acolyte);
    ASSERT_EQ(archer->stats.int_, base.int_ + 3);

    archer->action = 16;
    archer->animRow = 16;
    archer->vx = 5;
    UpdateArcher(archer);
    EXPECT_EQ(archer->stats.int_, base.int_);
    EXPECT_EQ(archer->stats.str, base.str);
    EXPECT_EQ(archer->stats.dex, base.dex + 10);
    EXPECT_EQ(archer->stats.agi, base.agi + 10);
    // The boost writes Agi into statChange[0] and Dex into statChange[5], after RestoreStatChanges
    // has undone the blessing's Int.
    EXPECT_EQ(archer->stats.statChange, (std::array<int32_t, 6> { 10, 0, 0, 0, 0, 10 }));
    EXPECT_EQ(archer->stats.changeTimer, 2360);
    EXPECT_EQ(archer->vx, 0);
    EXPECT_EQ(SeBank::PlayCount(22), 1u);
    ASSERT_NE(archer->effect, nullptr);

    // It ends a frame before its first pose would.
    const int32_t duration = (PlayerAnimCells(kArcher, 16) - kAnimFrames)[0];
    archer->actionTime = duration - 2;
    UpdateArcher(archer);
    EXPECT_EQ(archer->action, 16);
    archer->actionTime = duration - 1;
    UpdateArcher(archer);
    EXPECT_EQ(archer->action, kActionNone);
    EXPECT_EQ(archer->stats.dex, base.dex + 10) << "only the first frame boosts";
}

TEST_F(ArcherTest, TheRainRisesHangsShootsAndFalls)
{
    Place(kArcher);
    player->stats.sp = player->stats.maxSp = 40;
    player->stats.agi = 24; // k = 8
    Push({ DIK_LCONTROL }, DIK_X);
    Keys({ DIK_LCONTROL, DIK_X }, false);
    bool hung = false, shot = false;
    int32_t highest = 0;
    // Steps until the archer is back to no action at height 0, after at least three steps and for
    // at most 200 steps. Starting the rain by Ctrl+X is expected to cost 15 SP.
    for (int i = 0; i < 200 && !(i > 2 && player->action == kActionNone && player->height == 0); ++i) {
        const uint32_t before = SeBank::PlayCount(kArrowSound);
        Step();
        highest = std::min(highest, player->height);
        if (player->action == 15 && player->frameIndex == 2) {
            hung = true;
            EXPECT_EQ(player->height, -180) << i;
            if (SeBank::PlayCount(kArrowSound) != before) {
                shot = true;
                EXPECT_EQ(player->actionTime % 8, 1) << "shot the frame before";
            }
        }
    }
    EXPECT_EQ(player->stats.sp, 25);
    EXPECT_TRUE(hung);
    EXPECT_TRUE(shot);
    EXPECT_EQ(highest, -180);
    EXPECT_EQ(player->height, 0);
    EXPECT_EQ(player->action, kActionNone);
}

// A save with a huge Dex must not loop for ages: the rain looses 20 arrows at most, four random
// draws each.
TEST_F(ArcherTest, TheRainsArrowCountStopsAtTwenty)
{
    struct Case {
        int32_t dex, arrows;
    };
    // n = min(dex / 20 + 1, 20): Dex 0 gives 1, 59 gives 2 + 1 = 3, 380 gives 19 + 1 = 20, and
    // 2000000000 is capped at 20. Each arrow takes four Random draws, so one volley at frame 2,
    // actionTime 0 moves the stream 4n draws past seed 7. The value after it must match a reseeded
    // stream advanced 4n draws by hand.
    for (const Case& c : { Case { 0, 1 }, Case { 59, 3 }, Case { 380, 20 }, Case { 2000000000, 20 } }) {
        Place(kArcher);
        player->stats.dex = c.dex;
        player->action = 15;
        player->animRow = 15;
        player->frameIndex = 2;
        player->actionTime = 0;
        player->height = -180;
        plat::rand::srand(7);
        UpdateArcher(player);
        const int32_t next = plat::rand::rand();
        plat::rand::srand(7);
        for (int32_t i = 0; i < 4 * c.arrows; ++i)
            plat::rand::rand();
        EXPECT_EQ(next, plat::rand::rand()) << c.dex;
    }
}

TEST_F(ArcherTest, StagesContinueOnlyInTheirOwnRow)
{
    struct Case {
        const char* what;
        int32_t weak, strong;
        int32_t action, frameStep;
    };
    const Case cases[] = {
        { "weak: the next stage", 1, 0, 11, 2 },
        { "strong alone: no branch, the stage ends", 0, 1, 11, 0 },
        { "nothing latched", 0, 0, 11, 0 },
    };
    for (const Case& c : cases) {
        Place(kArcher);
        // A weak latch moves the first stage on two frames within action 11; a strong latch alone,
        // or no latch, leaves it at frame 2. None of the cases changes vheight.
        InCombo(2, 0); // the first stage's last pose
        AttackLatch[0] = { c.weak, c.strong };
        UpdateArcher(player);
        EXPECT_EQ(player->action, c.action) << c.what;
        EXPECT_EQ(player->frameIndex, 2 + c.frameStep) << c.what;
        EXPECT_EQ(player->vheight, 0) << c.what;
    }
}

TEST_F(ArcherTest, ShootingCellsLooseOneArrowOnTheirSecondFrame)
{
    struct Case {
        const char* what;
        int32_t job, cell, actionTime, facing;
        uint32_t held; // an arrow key
        bool arrow;
        float power;
        int32_t attackFlag, vheight;
    };
    // ShootArrowCell fires only for job 3, on actionTime 1 of a listed cell. Cells 43 to 61 aim up
    // to -15 with a direction held and 0 otherwise; cells 79 to 88 keep their 45 or 35 whatever is
    // held. From height -20 the arrow starts 30 higher, at -50, with vx 15 facing right and -15
    // facing left.
    const Case cases[] = {
        { "a first ground cell", 3, 43, 1, 0, 0, true, 1.0f, 1, 0 },
        { "a held direction aims it up", 3, 52, 1, 1, DIK_LEFT, true, 1.0f, 1, -15 },
        { "a dash cell", 3, 55, 1, 0, DIK_RIGHT, true, 1.5f, 2, -15 },
        { "the dash's last cell", 3, 61, 1, 0, 0, true, 2.0f, 2, 0 },
        { "an air cell shoots down", 3, 82, 1, 0, DIK_RIGHT, true, 1.0f, 1, 45 },
        { "the dash jump's cell", 3, 88, 1, 1, 0, true, 1.0f, 2, 35 },
        { "not on the cell's first frame", 3, 43, 0, 0, 0, false, 0, 0, 0 },
        { "nor its third", 3, 43, 2, 0, 0, false, 0, 0, 0 },
        { "a recovery cell", 3, 44, 1, 0, 0, false, 0, 0, 0 },
        { "another job's swing", 0, 43, 1, 0, 0, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        ClearShots();
        Place(c.job);
        if (c.held != 0) {
            Keys({ c.held }, true);
            Settle();
        }
        player->cell = c.cell;
        player->actionTime = c.actionTime;
        player->facing = c.facing;
        player->height = -20;
        ShootArrowCell(player);
        Keys({ DIK_LEFT, DIK_RIGHT }, false);
        Settle();
        ASSERT_EQ(CountShots(), c.arrow ? 1 : 0) << c.what;
        if (!c.arrow)
            continue;
        const GameObject* a = ShotObjects[0];
        EXPECT_EQ(a->type, 7) << c.what;
        EXPECT_EQ(a->x, 300) << c.what;
        EXPECT_EQ(a->height, -50) << c.what;
        EXPECT_EQ(a->vx, 15 - 30 * c.facing) << c.what;
        EXPECT_EQ(a->vheight, c.vheight) << c.what;
        EXPECT_EQ(a->vdepth, 0) << c.what;
        EXPECT_EQ(a->facing, c.facing) << c.what;
        EXPECT_FLOAT_EQ(a->power, c.power) << c.what;
        EXPECT_EQ(a->attackFlag, c.attackFlag) << c.what;
    }
}

} // namespace
