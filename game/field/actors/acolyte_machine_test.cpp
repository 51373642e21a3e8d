/*
 * Drives UpdateAcolyte through the job machine fixture: Place puts an acolyte in slot 0 as player,
 * Keys, Push and Settle feed its pad, and Step plays whole frames. Most cases set action, animRow,
 * frameIndex and actionTime by hand and call UpdateAcolyte once, then read the slot's globals
 * (ChargeLevel[0], AllyTarget[0], AttackLatch[0]), the stats, the SeBank play counts and the
 * spawned particle. Cases in a loop place the acolyte again and let their keys go at the end, so
 * one case's held buttons and pose do not reach the next.
 */
#include "game/field/actors/acolyte_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/field/records/player_anim_table.h"
#include "game/field/stage/field_state.h"
#include "platform/rand/rand.h"
#include "tests/support/field/job_machine_test_support.h"

namespace {

// The object type handed to Place, PlayerAnimCells and FindAttackCell.
constexpr int32_t kAcolyte = 1;

class AcolyteTest : public fieldtest::JobMachineFixture {
protected:
    // An acolyte with room to heal and to pay: level 20, Int 30, 100 of 5000 HP.
    GameObject* PlaceAcolyte(int32_t sp)
    {
        GameObject* p = Place(kAcolyte);
        p->stats.level = 20;
        p->stats.int_ = 30;
        p->stats.maxHp = 5000;
        p->stats.hp = 100;
        p->stats.maxSp = 500;
        p->stats.sp = sp;
        return p;
    }
    // Plays frames until the action is over (at most limit); the highest charge seen.
    int32_t PlayOut(int limit)
    {
        int32_t highest = 0;
        // The first frame always runs, whatever the action before it; after that the loop stops on
        // the first frame that leaves the action at kActionNone.
        for (int i = 0; i < limit && (i == 0 || player->action != kActionNone); ++i) {
            Step();
            // The highest value rather than the last one, since the charge is only read while the
            // skill runs.
            highest = std::max<int32_t>(highest, ChargeLevel[0]);
        }
        return highest;
    }
};

TEST_F(AcolyteTest, AHeldAttackChargesEveryStepUntilLetGoOrFull)
{
    struct Case {
        const char* what;
        int32_t action;
        int32_t releaseAt; // actionTime the buttons are let go at, -1 held throughout
        int32_t swingAt; // actionTime the swing starts at
        int32_t charge;
    };
    // Traced through ChargeAttack: held on the ground, the charge goes 1 at 0, then up a step at
    // 30, 60, 90 and 120, and 5 swings at once; let go at 65, the steps at 30 and 60 give 3 and
    // the swing comes at 65; in the air the steps fall at 20, 40, 60 and 80.
    const Case cases[] = {
        { "let go at once", 11, 0, 0, 1 },
        { "held on the ground: 30, 60, 90 and 120", 11, -1, 120, 5 },
        { "let go after 65 frames", 11, 65, 65, 3 },
        { "held in the air: every 20 frames", 18, -1, 80, 5 },
    };
    for (const Case& c : cases) {
        Place(kAcolyte);
        player->action = c.action;
        player->animRow = c.action;
        // With releaseAt 0 the button is never pressed, so the very first update already finds it
        // up and swings.
        if (c.releaseAt != 0) {
            Keys({ DIK_Z }, true);
            Settle();
        }
        int32_t swing = -1;
        // Up to 130 leaves room for the latest swing, at 120.
        for (int32_t t = 0; t <= 130 && swing < 0; ++t) {
            if (t == c.releaseAt) {
                Keys({ DIK_Z }, false);
                Settle();
            }
            // The time is set again on every frame, so the action machine's own counting cannot
            // move it off t.
            player->actionTime = t;
            UpdateAcolyte(player);
            if (player->frameIndex == 1)
                swing = t;
        }
        EXPECT_EQ(swing, c.swingAt) << c.what;
        EXPECT_EQ(ChargeLevel[0], c.charge) << c.what;
        Keys({ DIK_Z }, false);
        Settle();
    }
    // The fully charged swing: its sound on the swing's second frame, and the charged cell.
    const uint32_t before = SeBank::PlayCount(6);
    // The last case leaves the air attack on its swing pose at charge 5; time 1 of that pose plays
    // sound 6.
    player->actionTime = 1;
    UpdateAcolyte(player);
    EXPECT_EQ(SeBank::PlayCount(6), before + 1);
    // The cell found for action 18 at the charge reached, 5, has mulNum 13.
    EXPECT_EQ(FindAttackCell(kAcolyte, 79, 18, ChargeLevel[0])->mulNum, 13);
}

// The cost is the heal's 10 and nine steps of 3, from charge 1 to 10; the heal is (20 + 30) x (10
// + 15) x 10 / 20 = 625, well under the 5000 maximum.
TEST_F(AcolyteTest, AHealChargedToTenCosts37SpAndHealsItsFull)
{
    PlaceAcolyte(100);
    Push({ DIK_LCONTROL }, DIK_Z);
    PlayOut(200);
    EXPECT_EQ(player->stats.sp, 100 - 37);
    EXPECT_EQ(player->stats.hp, 100 + (20 + 30) * 250 / 20);
    EXPECT_EQ(SeBank::PlayCount(28), 1u);
    EXPECT_EQ(AllyTarget[0], nullptr);
    EXPECT_EQ(player->stats.exp, 0) << "healing himself earns nothing";
}

TEST_F(AcolyteTest, ChargingStopsWhenSpRunsShort)
{
    // After the heal's 10 SP, 5 are left: one step of charge, then the 2 left stay.
    PlaceAcolyte(15);
    // One step of 3 leaves 2 SP at charge 2, so the heal is 50 x 17 x 2 / 20 = 85.
    Push({ DIK_LCONTROL }, DIK_Z);
    EXPECT_EQ(PlayOut(200), 2);
    EXPECT_EQ(player->stats.sp, 2);
    EXPECT_EQ(player->stats.hp, 100 + (20 + 30) * 17 * 2 / 20);
}

// The effect comes out at 5 x charge + 13 frames into the sixth pose; the charge a member's
// heal reached also pays the acolyte experience, his own does not.
TEST_F(AcolyteTest, TheSkillsReachTheirTargetAtTheEndOfTheCharge)
{
    struct Case {
        const char* what;
        int32_t action, charge, actionTime;
        bool ally;
        int32_t hpGain, intGain, agiGain, exp, chargeAfter, particle;
    };
    // Each row traced: the effect time is 5 x charge + 13, or 8 at charge 0, which is then raised
    // to 1 and heals 50 x 16 / 20 = 40; a member healed at 5 gets 250 and pays (5 / 5) x 21 + 5 =
    // 26; the Agi blessing at 4 adds 4 + 2; time 27 at charge 3 is one short of 28, so the target
    // stays set.
    const Case cases[] = {
        { "heal at charge 1", 14, 1, 18, false, 50 * 16 / 20, 0, 0, 0, 1, kParticleAcolyte0 },
        { "heal with no charge yet uses 8 frames", 14, 0, 8, false, 50 * 16 / 20, 0, 0, 0, 1, kParticleAcolyte0 },
        { "heal of a member at 5 pays 21 + 5", 14, 5, 38, true, 50 * 20 * 5 / 20, 0, 0, 26, 5, kParticleAcolyte0 },
        { "Int, Str and Dex by the charge", 15, 4, 33, false, 0, 4, 0, 0, 4, kParticleAcolyte2 },
        { "Agi by the charge and 2", 16, 4, 33, true, 0, 0, 6, 4, 4, kParticleAcolyte3 }, // 4 / 5 of a level: none
        { "a frame early: nothing yet", 14, 3, 27, false, 0, 0, 0, 0, 3, -1 },
    };
    for (const Case& c : cases) {
        ClearParticles();
        PlaceAcolyte(50);
        // A second member in slot 1, so a case can aim at someone other than the acolyte and earn
        // experience.
        GameObject* ally = fieldtest::PlacePlayer(1, 400, 300, 0);
        ally->stats.maxHp = 5000;
        ally->stats.hp = 100;
        GameObject* t = c.ally ? ally : player;
        const StatBlock start = t->stats;
        const int32_t startExp = player->stats.exp;
        player->action = c.action;
        player->animRow = c.action;
        player->frameIndex = 5;
        player->actionTime = c.actionTime;
        ChargeLevel[0] = static_cast<int8_t>(c.charge);
        AttackLatch[0].weakLatch = -1; // no charging on the way
        AllyTarget[0] = t;
        UpdateAcolyte(player);
        EXPECT_EQ(t->stats.hp - start.hp, c.hpGain) << c.what;
        EXPECT_EQ(t->stats.int_ - start.int_, c.intGain) << c.what;
        EXPECT_EQ(t->stats.str - start.str, c.intGain) << c.what;
        EXPECT_EQ(t->stats.dex - start.dex, c.intGain) << c.what;
        EXPECT_EQ(t->stats.agi - start.agi, c.agiGain) << c.what;
        EXPECT_EQ(player->stats.exp - startExp, c.exp) << c.what;
        EXPECT_EQ(ChargeLevel[0], c.chargeAfter) << c.what;
        EXPECT_EQ(AllyTarget[0], c.particle < 0 ? t : nullptr) << c.what;
        if (c.particle >= 0) {
            ASSERT_NE(player->effect, nullptr) << c.what;
            EXPECT_EQ(player->effect->type, c.particle) << c.what;
            // The effect sits at the target's x, not the acolyte's.
            EXPECT_EQ(player->effect->x, static_cast<float>(t->x)) << c.what;
        }
        if (c.intGain > 0) {
            EXPECT_EQ(t->stats.changeTimer, 3540) << c.what;
        }
        if (c.agiGain > 0) {
            EXPECT_EQ(t->stats.changeTimerStart, 5310) << c.what;
        }
    }
}

TEST_F(AcolyteTest, ABlessingReplacesTheOneInForce)
{
    PlaceAcolyte(50);
    const StatBlock base = player->stats;
    // Charge 6 first, then 2, each at its own effect time (43, then 23); the second blessing
    // undoes the first before adding, so only 2 remains.
    for (int32_t charge : { 6, 2 }) {
        player->action = 15;
        player->animRow = 15;
        player->frameIndex = 5;
        player->actionTime = 5 * charge + 13;
        ChargeLevel[0] = static_cast<int8_t>(charge);
        AllyTarget[0] = player;
        UpdateAcolyte(player);
    }
    EXPECT_EQ(player->stats.int_, base.int_ + 2);
    EXPECT_EQ(player->stats.str, base.str + 2);
    EXPECT_EQ(player->stats.statChange[3], 2);
}

TEST_F(AcolyteTest, TheChargeEndHoldsTheSixthPoseFiveFramesPerStep)
{
    Place(kAcolyte);
    const int32_t* cells = PlayerAnimCells(kAcolyte, 14);
    const int32_t duration = (cells - kAnimFrames)[5];
    for (int32_t charge : { 0, 1, 10 }) {
        player->action = 14;
        player->animRow = 14;
        player->frameIndex = 5;
        // The release times: 15 at charge 0, 20 at 1 and 70 at 10; at each, actionTime jumps to
        // the duration of the row's sixth pose.
        player->actionTime = charge == 0 ? 15 : 5 * (charge + 4);
        ChargeLevel[0] = static_cast<int8_t>(charge);
        AllyTarget[0] = nullptr;
        UpdateAcolyte(player);
        EXPECT_EQ(player->actionTime, duration) << charge;
    }
    // The release at charge 10 falls at 70, so the pose must last longer than that for it to be
    // reached.
    EXPECT_GT(duration, 70) << "room for the longest charge";
}

TEST_F(AcolyteTest, TheTeleportLandsAnywhereInTheViewAndTheFullDepth)
{
    Place(kAcolyte);
    CameraX = 1000;
    int32_t lowX = 1 << 30, highX = -1, lowDepth = 1 << 30, highDepth = -1;
    // With CameraX at 1000 the place is 1090 plus 0 to 459 and 222 plus 0 to 255, and 2000 draws
    // reach both ends of each range.
    for (int i = 0; i < 2000; ++i) {
        ClearParticles();
        player->x = 5;
        player->depth = 300;
        player->action = 17;
        player->moveState = kMoveInAir;
        UpdateAcolyte(player);
        ASSERT_EQ(player->action, kActionNone);
        ASSERT_EQ(player->moveState, kMoveStanding);
        ASSERT_NE(player->effect, nullptr);
        // The effect is spawned before the acolyte is moved.
        ASSERT_EQ(player->effect->x, 5.0f) << "the effect stays where he was";
        lowX = std::min(lowX, player->x);
        highX = std::max(highX, player->x);
        lowDepth = std::min(lowDepth, player->depth);
        highDepth = std::max(highDepth, player->depth);
    }
    EXPECT_EQ(lowX, 1090);
    EXPECT_EQ(highX, 1549);
    EXPECT_EQ(lowDepth, 222);
    EXPECT_EQ(highDepth, 477);
    EXPECT_EQ(SeBank::PlayCount(30), 2000u);
}

TEST_F(AcolyteTest, AHurtAcolyteEscapesIntoTheTeleportWhileHeCanPay)
{
    struct Case {
        const char* what;
        int32_t blinkTimer, hp, sp;
        bool shortcutJump; // else nothing pushed
        bool menuTeleport; // the skill button held on the teleport of the ring menu
        int32_t action, spAfter;
    };
    // The teleport costs 9: 20 leaves 11 and 9 leaves 0, while 8 SP or 0 HP leave him hurt and the
    // SP untouched.
    const Case cases[] = {
        { "hurt, shortcut and jump", 0, 40, 20, true, false, 17, 11 },
        { "knocked down", 1000, 40, 9, true, false, 17, 0 },
        { "from the ring menu's teleport", 0, 40, 9, false, true, 17, 0 },
        { "8 SP are not enough", 1000, 40, 8, true, false, kActionHurt, 8 },
        { "fallen", 1000, 0, 20, true, false, kActionHurt, 20 },
        { "no command", 0, 40, 20, false, false, kActionHurt, 20 },
    };
    for (const Case& c : cases) {
        Place(kAcolyte);
        // Number 3 is the teleport's place in the ring menu, 17 less the heal's 14.
        player->ringMenu.selectedSkillNumber = c.menuTeleport ? 3 : 0;
        if (c.shortcutJump)
            Push({ DIK_LCONTROL }, DIK_C);
        if (c.menuTeleport) {
            Keys({ DIK_V }, true);
            Settle();
        }
        player->action = kActionHurt;
        player->animRow = kActionHurt;
        player->frameIndex = c.blinkTimer >= 1000 ? 4 : 0;
        player->actionTime = 5;
        player->blinkTimer = c.blinkTimer;
        player->stats.hp = c.hp;
        player->stats.sp = c.sp;
        UpdateAcolyte(player);
        EXPECT_EQ(player->action, c.action) << c.what;
        EXPECT_EQ(player->stats.sp, c.spAfter) << c.what;
        // All three keys are let go and settled, so a case's buttons do not carry into the next.
        Keys({ DIK_LCONTROL, DIK_C, DIK_V }, false);
        Settle();
    }
}

TEST_F(AcolyteTest, AStageThatDoesNotBranchWaitsItsLastPoseOutAgain)
{
    struct Case {
        const char* what;
        int32_t frameIndex, weak, strong;
        int32_t action, frameIndexAfter, actionTimeAfter, vheight;
    };
    // Traced: the weak latch moves to the next stage at pose 4 with its time reset; strong alone
    // turns into action 24 with vheight -14; both latched restart the end marker's wait; nothing
    // latched leaves pose and time as they were; from pose 14 there is no further stage.
    const Case cases[] = {
        { "weak: the next stage from its start", 2, 1, 0, 11, 4, 0, 0 },
        { "strong alone branches as the sordman's", 2, 0, 1, 24, 2, 20, -14 },
        { "both: no stage, the end marker waits again", 2, 1, 1, 11, 2, 0, 0 },
        { "nothing latched: no change", 2, 0, 0, 11, 2, 20, 0 },
        { "the last stage ends", 14, 1, 0, 11, 14, 20, 0 },
    };
    for (const Case& c : cases) {
        Place(kAcolyte);
        InCombo(c.frameIndex, 20);
        AttackLatch[0] = { c.weak, c.strong };
        UpdateAcolyte(player);
        EXPECT_EQ(player->action, c.action) << c.what;
        EXPECT_EQ(player->frameIndex, c.frameIndexAfter) << c.what;
        EXPECT_EQ(player->actionTime, c.actionTimeAfter) << c.what;
        EXPECT_EQ(player->vheight, c.vheight) << c.what;
    }
}

// Walking and dashing slow an attack as for every job, and the every-fifth-frame slowing comes on
// top in every move state but the air.
TEST_F(AcolyteTest, FrictionAddsTheFifthFrameToTheWalkingAndDashingOnes)
{
    struct Case {
        int32_t moveState, actionTime, vxAfter;
    };
    // vx starts at 4 in each case, so vxAfter shows what each frame took off; nothing is taken in
    // the air.
    const Case cases[] = {
        { kMoveWalking, 2, 2 },
        { kMoveWalking, 5, 3 },
        { kMoveWalking, 7, 3 },
        { kMoveDashing, 7, 2 },
        { kMoveDashing, 3, 3 },
        { kMoveStanding, 12, 3 },
        { kMoveInAir, 2, 4 },
    };
    for (const Case& c : cases) {
        Place(kAcolyte);
        player->action = 11;
        player->animRow = 11;
        player->frameIndex = 1;
        player->moveState = c.moveState;
        player->height = c.moveState == kMoveInAir ? -50 : 0;
        player->actionTime = c.actionTime;
        player->vx = 4;
        UpdateAcolyte(player);
        EXPECT_EQ(player->vx, c.vxAfter) << c.moveState << " at " << c.actionTime;
    }
}

TEST_F(AcolyteTest, AHeldSkillChargesEverySeventhFrameButNotOnItsFirst)
{
    PlaceAcolyte(50);
    // Z counts as a held skill button, which a charge step needs.
    Keys({ DIK_Z }, true);
    Settle();
    struct Step {
        int32_t frameIndex, actionTime, moveTime;
        int32_t charge, sp;
    };
    // The start is seen twice, the second time with its counters restarted.
    const Step steps[]
        = { { 0, 0, 6, 1, 50 }, { 0, 0, 0, 1, 50 }, { 1, 2, 6, 2, 47 }, { 1, 3, 7, 2, 47 }, { 3, 1, 13, 3, 44 } };
    player->action = 14;
    player->animRow = 14;
    for (const Step& step : steps) {
        player->frameIndex = step.frameIndex;
        player->actionTime = step.actionTime;
        player->moveTime = step.moveTime;
        UpdateAcolyte(player);
        EXPECT_EQ(ChargeLevel[0], step.charge) << step.moveTime;
        EXPECT_EQ(player->stats.sp, step.sp) << step.moveTime;
    }
}

} // namespace
