/*
 * Tests for player movement, animation and skill starts that drive pad 0's keys through the input
 * field fixture and check the state that UpdatePlayers and its helpers leave on the player object.
 * A step reads the pads with Frame, advances SceneFrameCounter and then updates the party, so each
 * check sees the result of that frame's keys. PartySpriteSets[0] is bound to the placed player and
 * carries per-slot state such as hitStop and airControl. Tests that change PlayerAnimTable or
 * EnemyAnimTable copy the table first and restore it at the end. Cases that place a player again
 * call ResetField and EnterField first, and some also reset the party sprite sets.
 */
#include "game/field/actors/player_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "game/field/records/command_input.h"
#include "game/field/records/player_anim_table.h"
#include "game/framework/option_switches.h"
#include "platform/input/dik_codes.h"
#include "tests/support/field/conversation_test_support.h"

namespace {

// Pad 0's keys: arrows, Z weak, X strong, C jump.
class PlayerControlTest : public fieldtest::InputFieldTest {
protected:
    // Resetting the party sprite sets here gives each test fresh per-slot values such as hitStop
    // and airControl.
    void SetUp() override
    {
        InputFieldTest::SetUp();
        fieldtest::EnterField(1, 0, 0);
        ResetPartySpriteSets();
    }
    void TearDown() override
    {
        // A test may publish an overlay that points at its own locals, so null is published before
        // the base teardown.
        PublishOptionOverlay(nullptr, nullptr);
        InputFieldTest::TearDown();
    }
    // Binding sprite set 0 is what lets the tests read the player's hitStop and airControl through
    // PartySpriteSets[0].
    GameObject* Place(int32_t job)
    {
        player = fieldtest::PlacePlayer(0, 300, 300, job);
        player->spriteSet = &PartySpriteSets[0];
        return player;
    }
    // One play frame: the pads, then the party.
    static void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            ++SceneFrameCounter;
            UpdatePlayers();
        }
    }
    static void Keys(std::initializer_list<uint32_t> keys, bool down)
    {
        for (uint32_t key : keys)
            plat::input::set_key(key, down);
    }
    // Down long enough for the pad to take it, then up long enough to take the release.
    static void Tap(uint32_t key, int down = 3, int up = 3)
    {
        Keys({ key }, true);
        Step(down);
        Keys({ key }, false);
        Step(up);
    }

    GameObject* player = nullptr;
};

// Both keys of an axis held resolve to right or down. A walk moves 4 per frame sideways and 3 in
// depth, facing 1 means left, and row 1 is the walk animation.
TEST_F(PlayerControlTest, HeldDirectionsWalkAndBothSidesMoveRight)
{
    struct Case {
        std::initializer_list<uint32_t> keys;
        int32_t vx, vdepth, facing;
    };
    for (const Case& c :
        { Case { { DIK_LEFT }, -4, 0, 1 }, Case { { DIK_RIGHT }, 4, 0, 0 }, Case { { DIK_LEFT, DIK_RIGHT }, 4, 0, 0 },
            Case { { DIK_UP }, 0, -3, 0 }, Case { { DIK_DOWN }, 0, 3, 0 }, Case { { DIK_UP, DIK_DOWN }, 0, 3, 0 } }) {
        // Each case starts from a fresh field so no velocity or history from the last case carries
        // over.
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        Place(0);
        Keys(c.keys, true);
        Step(4);
        EXPECT_EQ(player->moveState, kMoveWalking);
        EXPECT_EQ(player->vx, c.vx);
        EXPECT_EQ(player->vdepth, c.vdepth);
        EXPECT_EQ(player->facing, c.facing);
        EXPECT_EQ(player->animRow, 1);
        Keys(c.keys, false);
        // Four frames after release are enough for StopWhenIdle to bring the player back to
        // standing with no sideways speed.
        Step(4);
        EXPECT_EQ(player->moveState, kMoveStanding);
        EXPECT_EQ(player->vx, 0);
    }
}

// Height grows more negative going up, so the minimum over the frames is the apex. Job 1 leaves
// the ground at -24, has no vertical speed 24 frames later, sits at -144 then, and is standing on
// the ground again within 80 frames.
TEST_F(PlayerControlTest, TheAcolytesJumpPeaksAt144After24Frames)
{
    Place(1);
    Keys({ DIK_C }, true);
    int start = -1, apex = 0;
    int32_t after24 = 0;
    for (int frame = 0; frame < 80; ++frame) {
        Step();
        if (start >= 0 && frame == start + 24) {
            after24 = player->height;
            EXPECT_EQ(player->vheight, 0);
        }
        if (start < 0 && player->moveState == kMoveInAir) {
            start = frame;
            EXPECT_EQ(player->vheight, -24);
        }
        apex = std::min(apex, player->height);
        // Letting go at frame 5, long before the apex, shows the apex does not depend on the
        // button staying down.
        if (frame == 5)
            Keys({ DIK_C }, false);
    }
    ASSERT_GE(start, 0);
    EXPECT_EQ(apex, -144);
    EXPECT_EQ(after24, -144);
    EXPECT_EQ(player->height, 0);
    EXPECT_EQ(player->moveState, kMoveStanding);
}

TEST_F(PlayerControlTest, JumpSpeedsByJob)
{
    // One take-off speed per job index; for example, job 3 leaves the ground at -22.
    const int32_t speeds[] = { -19, -24, -20, -22, -19, -18, -19 };
    for (int32_t job = 0; job < kJobCount; ++job) {
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        Place(job);
        Keys({ DIK_C }, true);
        int32_t first = 0;
        // The loop stops on the first airborne frame, and a zero in first means the job never took
        // off within five frames.
        for (int i = 0; i < 5 && first == 0; ++i) {
            Step();
            if (player->moveState == kMoveInAir)
                first = player->vheight;
        }
        Keys({ DIK_C }, false);
        Step(3);
        EXPECT_EQ(first, speeds[job]) << job;
    }
}

TEST_F(PlayerControlTest, DashSpeedsByJobOverFourFrames)
{
    // Each job's sideways dash speed for SceneFrameCounter 0 to 3; for example, job 2 alternates
    // 7, 6, 7, 6 and job 4 starts at 5 and then holds 6.
    const std::vector<std::vector<int32_t>> speeds = { { 6, 6, 6, 6 }, { 5, 5, 5, 5 }, { 7, 6, 7, 6 }, { 7, 6, 6, 6 },
        { 5, 6, 6, 6 }, { 5, 6, 5, 6 }, { 6, 6, 6, 6 } };
    for (int32_t job = 0; job < kJobCount; ++job) {
        Place(job);
        for (const bool left : { false, true }) {
            Keys({ left ? DIK_LEFT : DIK_RIGHT }, true);
            // Holding the direction for three steps lets the pad report it before ApplyDashInput
            // is called by hand.
            Step(3);
            for (int32_t n = 0; n < 4; ++n) {
                // Setting the state, facing and counter directly isolates ApplyDashInput from the
                // rest of UpdatePlayer, so the speed depends only on the frame counter.
                player->moveState = kMoveDashing;
                player->facing = left ? 1 : 0;
                SceneFrameCounter = n;
                ApplyDashInput(player);
                EXPECT_EQ(player->vx, left ? -speeds[job][n] : speeds[job][n]) << job << " " << n;
                EXPECT_EQ(player->moveState, kMoveDashing);
            }
            // Against the facing the dash falls back to a walk.
            player->facing = left ? 0 : 1;
            ApplyDashInput(player);
            EXPECT_EQ(player->moveState, kMoveWalking);
            EXPECT_EQ(player->vx, 0);
            Keys({ left ? DIK_LEFT : DIK_RIGHT }, false);
            Step(3);
        }
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
    }
}

// A direction tapped and then held: the sides dash, up and down hop in depth; letting go ends it.
TEST_F(PlayerControlTest, TappingADirectionTwiceDashesOrHops)
{
    struct Case {
        uint32_t key;
        int32_t state; // reached within four frames of holding
    };
    for (const Case& c : { Case { DIK_RIGHT, kMoveDashing }, Case { DIK_LEFT, kMoveDashing },
             Case { DIK_DOWN, kMoveInAir }, Case { DIK_UP, kMoveInAir } }) {
        SCOPED_TRACE(c.key);
        Place(0);
        // The tap followed by a hold is the double press. The sides then reach dashing and up or
        // down reach the air.
        Tap(c.key);
        Keys({ c.key }, true);
        bool reached = false;
        for (int i = 0; i < 4 && !reached; ++i) {
            Step();
            reached = player->moveState == c.state;
        }
        ASSERT_TRUE(reached);
        if (c.state == kMoveDashing) {
            Step();
            // One step after the dash starts, job 0 moves at 6 per frame, matching its entry in
            // the dash table.
            EXPECT_EQ(player->vx, c.key == DIK_RIGHT ? 6 : -6);
            Keys({ c.key }, false);
            Step(3);
            EXPECT_NE(player->moveState, kMoveDashing);
        } else {
            // A depth hop lifts by 5 per frame, moves 6 in depth toward the key and gives no air
            // control; twenty frames after release it has landed.
            EXPECT_EQ(player->vheight, -5);
            EXPECT_EQ(player->vdepth, c.key == DIK_DOWN ? 6 : -6);
            EXPECT_EQ(PartySpriteSets[0].airControl, 0);
            Keys({ c.key }, false);
            Step(20);
            EXPECT_EQ(player->height, 0);
        }
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
    }
}

TEST_F(PlayerControlTest, UpThenDownAndJumpRestsAndJumpStandsUp)
{
    Place(0);
    // The order matters: up and then down puts a change into the direction history, and jump
    // pressed after that starts resting.
    Keys({ DIK_UP }, true);
    Step(3);
    Keys({ DIK_UP }, false);
    Keys({ DIK_DOWN }, true);
    Step(3);
    Keys({ DIK_C }, true);
    Step(3);
    EXPECT_EQ(player->moveState, kMoveResting);
    Keys({ DIK_C, DIK_DOWN }, false);
    Step(4);
    // Resting holds after both keys are released and shows animation row 5; a further jump tap
    // stands the player up.
    EXPECT_EQ(player->moveState, kMoveResting);
    EXPECT_EQ(player->animRow, 5);
    Tap(DIK_C);
    EXPECT_EQ(player->moveState, kMoveStanding);
}

// Down held through the whole history has no change in it, so a jump press after it does not start
// resting.
TEST_F(PlayerControlTest, DownHeldForTheWholeHistoryDoesNotRest)
{
    Place(0);
    Keys({ DIK_DOWN }, true);
    Step(45);
    Keys({ DIK_C }, true);
    Step(3);
    EXPECT_NE(player->moveState, kMoveResting);
}

TEST_F(PlayerControlTest, HitStopSkipsTheFrameExceptForTheAcolyte)
{
    // Only job 1 keeps updating during hit stop, which shows as its command index moving; jobs 0
    // and 2 skip the frame.
    for (const auto& [job, skipped] : { std::pair { 0, true }, { 1, false }, { 2, true } }) {
        Place(job);
        PartySpriteSets[0].hitStop = 3;
        const int32_t index = player->cmdIndex;
        Step();
        // The sprite set's hitStop counts down by one per frame for every job, whether or not the
        // frame is skipped.
        EXPECT_EQ(PartySpriteSets[0].hitStop, 2) << job;
        EXPECT_EQ(player->cmdIndex == index, skipped) << job;
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        // The sprite sets are reset because the hitStop set in this case would otherwise carry
        // into the next case.
        ResetPartySpriteSets();
    }
}

TEST_F(PlayerControlTest, TheLastFrameOfAGroundAttackShortensWithAgi)
{
    // The expected last-frame lengths fit 15 less Agi / 3 with a floor of 5: Agi 12 gives 15 - 4 =
    // 11, and both 30 and 99 give 5.
    for (const auto& [agi, frames] : { std::pair { 0, 15 }, { 30, 5 }, { 99, 5 }, { 12, 11 } }) {
        Place(0);
        player->stats.agi = agi;
        player->action = kActionAttack;
        player->animRow = 11;
        player->frameIndex = 2; // the recovery before the first end marker
        // The counter is the time already spent on the current frame. One frame short keeps frame
        // 2; the full length ends the attack and returns to row 0.
        int32_t counter = frames - 1;
        StepAnimation(player, &counter);
        EXPECT_EQ(player->frameIndex, 2) << agi;
        counter = frames;
        StepAnimation(player, &counter);
        EXPECT_EQ(player->action, kActionNone) << agi;
        EXPECT_EQ(player->animRow, 0) << agi;
    }
}

TEST_F(PlayerControlTest, AnimationMarkersAndIndicesOutsideTheRow)
{
    Place(0);
    // Guard: two frames, then back two.
    player->action = 12;
    player->animRow = 12;
    player->frameIndex = 1;
    int32_t counter = 10;
    StepAnimation(player, &counter);
    EXPECT_EQ(player->frameIndex, 0);
    EXPECT_EQ(player->cell, 108);
    // An index pushed past the row restarts it.
    for (const int32_t index : { 20, 25, -3 }) {
        player->frameIndex = index;
        counter = 0;
        StepAnimation(player, &counter);
        EXPECT_EQ(player->frameIndex, 0) << index;
        EXPECT_EQ(player->cell, 108) << index;
    }
    // A hold marker keeps the frame in a player row.
    auto saved = PlayerAnimTable;
    // Each row holds kAnimFrames frame lengths followed by kAnimFrames cells or markers, so this
    // writes the hold marker into frame 1's cell slot.
    int32_t* row = PlayerAnimTable.data() + 7 * kAnimRowLength; // sordman row 7
    row[kAnimFrames + 1] = kAnimHold;
    player->action = 7;
    player->animRow = 7;
    player->frameIndex = 1;
    for (int i = 0; i < 3; ++i) {
        // A very large counter still cannot move past the hold marker.
        counter = 1000;
        StepAnimation(player, &counter);
        EXPECT_EQ(player->frameIndex, 1);
    }
    PlayerAnimTable = saved;
}

TEST_F(PlayerControlTest, AHoldMarkerInAnEnemyRowRemovesTheEnemy)
{
    auto saved = EnemyAnimTable;
    // Frame 0 gets length 1 and cell 5, and frame 1 gets a hold marker, so a single advance
    // reaches the hold.
    int32_t* row = EnemyAnimTable.data(); // block 0, row 0
    row[0] = 1;
    row[kAnimFrames] = 5;
    row[kAnimFrames + 1] = kAnimHold;
    GameObject* enemy = CreateObject(32, 0, 10, 500, 0, 300, 0, 0, 0, -1, -1);
    int32_t counter = 0;
    // With the counter at 0, the enemy shows frame 0's cell and stays active; with the counter at
    // 1, it reaches the hold and is deactivated.
    StepAnimation(enemy, &counter);
    EXPECT_EQ(enemy->cell, 5);
    EXPECT_EQ(enemy->active, 1);
    counter = 1;
    StepAnimation(enemy, &counter);
    EXPECT_EQ(enemy->active, 0);
    // Types without a block keep their cell.
    GameObject* other = CreateObject(70, 0, 10, 500, 0, 300, 0, 0, 0, -1, -1);
    other->cell = 9;
    counter = 100;
    StepAnimation(other, &counter);
    EXPECT_EQ(other->cell, 9);
    EnemyAnimTable = saved;
}

TEST_F(PlayerControlTest, EnemyRowsAndFramesOutsideTheTableLeaveFrameAndCell)
{
    struct Case {
        const char* name;
        int32_t type, row, frame;
    };
    const Case cases[] = {
        { "row 15", 32, 15, 0 },
        { "row past the table", 32, 40, 1 },
        { "frame 20", 32, 0, 20 },
        { "frame far past the row", 32, 11, 300 },
        { "negative frame", 32, 0, -1 },
        { "an NPC", 27, 0, 0 },
        { "treasure", 90, 0, 2 },
    };
    for (const Case& c : cases) {
        GameObject* enemy = CreateObject(c.type, 0, 10, 500, 0, 300, 0, 0, 0, -1, -1);
        enemy->animRow = c.row;
        enemy->frameIndex = c.frame;
        enemy->cell = 7;
        // A zero counter and a large one both leave the frame, cell and active flag untouched for
        // rows, frames and types the table does not cover.
        for (const int32_t start : { 0, 1000 }) {
            int32_t counter = start;
            StepAnimation(enemy, &counter);
            EXPECT_EQ(enemy->frameIndex, c.frame) << c.name;
            EXPECT_EQ(enemy->cell, 7) << c.name;
            EXPECT_EQ(enemy->active, 1) << c.name;
        }
        KillObject(enemy);
    }
    // A row without a marker steps onto frame 20 and stays there, showing its last cell.
    auto saved = EnemyAnimTable;
    int32_t* row = EnemyAnimTable.data() + 2 * kAnimRowLength; // block 0, row 2
    for (int f = 0; f < kAnimFrames; ++f) {
        row[f] = 1;
        row[kAnimFrames + f] = 3;
    }
    // The enemy starts on the row's last frame; after stepping past it, the index stays at
    // kAnimFrames and neither restarts nor removes the enemy.
    GameObject* enemy = CreateObject(32, 0, 10, 500, 0, 300, 0, 0, 0, -1, -1);
    enemy->animRow = 2;
    enemy->frameIndex = kAnimFrames - 1;
    int32_t counter = 0;
    StepAnimation(enemy, &counter);
    EXPECT_EQ(enemy->cell, 3);
    for (int i = 0; i < 3; ++i) {
        counter = 5;
        StepAnimation(enemy, &counter);
        EXPECT_EQ(enemy->frameIndex, kAnimFrames);
        EXPECT_EQ(enemy->cell, 3);
    }
    EnemyAnimTable = saved;
}

TEST_F(PlayerControlTest, AGroundAttackHandsItsCellsBoxesToHitResolution)
{
    Place(0);
    // The enemy stands 40 ahead of the player at the same depth and must be registered in
    // EnemyObjects to take part in hit resolution.
    GameObject* enemy = CreateObject(32, 0, 10, 340, 0, 300, 0, 0, 0, -1, -1);
    enemy->stats.hp = enemy->stats.maxHp = 1000;
    EnemyObjects[0] = enemy;
    Keys({ DIK_Z }, true);
    std::vector<int32_t> cells;
    bool cleared = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        if (i == 1)
            Keys({ DIK_Z }, false);
        // Cell 43 is the striking cell: its box reaches the enemy, and the hit is recorded under
        // the player's identifier so the same swing does not strike twice.
        if (player->cell == 43) {
            // The cell's box reaches the enemy in front: it is struck and remembers the swing.
            EXPECT_LT(enemy->stats.hp, 1000);
            EXPECT_EQ(enemy->hitBy[0], HitIdentifier(player));
        }
        // The record is cleared by cell 44, so a later swing can hit this enemy again.
        if (player->cell == 44 && enemy->hitBy[0] == 0)
            cleared = true;
        if (cells.empty() || cells.back() != player->cell)
            cells.push_back(player->cell);
    }
    const auto windUp = std::find(cells.begin(), cells.end(), 42);
    // If cell 42 never appears, find returns end and this assertion fails rather than reading past
    // the recorded cells.
    ASSERT_LE(windUp + 4, cells.end());
    EXPECT_EQ(std::vector<int32_t>(windUp, windUp + 4), (std::vector<int32_t> { 42, 43, 44, 0 }));
    EXPECT_TRUE(cleared);
    EXPECT_EQ(player->action, kActionNone);
}

TEST_F(PlayerControlTest, AutoFireRepeatsTheWeakAttackWhileHeld)
{
    OptinoData options;
    const uint32_t closed = 0;
    // Auto-fire comes either from the option switch or from weapon 103 in party slot 0. With
    // neither, a held weak button starts only one attack in 120 frames.
    for (const int mode : { 0, 1, 2 }) { // off, by the switch, by the weapon
        options.autoFire = mode == 1 ? 1 : 0;
        // The overlay points at this loop's locals, and TearDown later publishes null so no
        // pointer to them remains.
        PublishOptionOverlay(&options, &closed);
        Place(0);
        PartyStatus[0].weapon = mode == 2 ? 103 : -1;
        Keys({ DIK_Z }, true);
        int starts = 0;
        int32_t last = kActionNone;
        for (int i = 0; i < 120; ++i) {
            Step();
            // Only a change from no action into an attack is counted as a start, so one long
            // attack counts once.
            if (last == kActionNone && player->action == kActionAttack)
                ++starts;
            last = player->action;
        }
        Keys({ DIK_Z }, false);
        Step(3);
        if (mode == 0)
            EXPECT_EQ(starts, 1);
        else
            EXPECT_GE(starts, 3) << mode;
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
    }
}

TEST_F(PlayerControlTest, HurtEndsAfterTheFirstFrameLessAgi)
{
    // The hurt lasts its first frame's length less Agi / 10, and n also counts the step that ends
    // it: Agi 50 gives 14 - 5 = 9 frames, so 10 steps.
    for (const auto& [agi, frames] : { std::pair { 0, 14 }, { 50, 9 } }) {
        Place(0);
        player->stats.agi = agi;
        player->action = kActionHurt;
        player->animRow = kActionHurt;
        int n = 0;
        while (player->action == kActionHurt && n < 100) {
            Step();
            ++n;
        }
        EXPECT_EQ(n, frames + 1) << agi;
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
    }
}

// From Agi 140 on, the first frame's length less Agi / 10 is already behind the hurt's first
// frame: the hurt ends there rather than waiting for a frame number it has passed, which would
// leave the player in the row's long lying cells for the better part of a minute.
TEST_F(PlayerControlTest, AnAgilePlayerShakesOffAHitOnItsFirstFrame)
{
    // Agi 140 takes 140 / 10 = 14 off the 14-frame first frame, leaving nothing; 1000 overshoots
    // it, and both end on the first step.
    for (int32_t agi : { 140, 150, 159, 1000 }) {
        Place(2);
        player->stats.agi = agi;
        player->action = kActionHurt;
        player->animRow = kActionHurt;
        Step();
        EXPECT_EQ(player->action, kActionNone) << agi;
        EXPECT_EQ(player->moveState, 0) << agi;
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
    }
}

TEST_F(PlayerControlTest, AKnockedDownPlayerRisesAfterItsFallAndBlinks)
{
    Place(0);
    player->action = kActionHurt;
    player->animRow = kActionHurt;
    // A positive blinkTimer at the start turns negative once the player has risen.
    player->blinkTimer = 1100;
    int frames = 0;
    int32_t top = 0;
    // The 300-frame cap keeps a stuck hurt from hanging the test; the action check below then
    // fails instead.
    while (player->action == kActionHurt && frames < 300) {
        Step();
        top = std::min(top, player->height);
        ++frames;
    }
    EXPECT_EQ(player->action, kActionNone);
    // The knock-down sends the player above -50 and ends with it back on the ground.
    EXPECT_LT(top, -50);
    EXPECT_EQ(player->height, 0);
    EXPECT_LT(player->blinkTimer, 0);
}

TEST_F(PlayerControlTest, EveryJobAttacksOnTheGroundAndStandsAgain)
{
    for (int32_t job = 0; job < kJobCount; ++job) {
        Place(job);
        Keys({ DIK_Z }, true);
        bool attacked = false;
        // A ground attack starts within four frames on animation row 11 for every job, and 40
        // frames later it has returned to no action on row 0.
        for (int i = 0; i < 4 && !attacked; ++i) {
            Step();
            attacked = player->action == kActionAttack;
        }
        Keys({ DIK_Z }, false);
        EXPECT_TRUE(attacked) << job;
        EXPECT_EQ(player->animRow, 11) << job;
        Step(40);
        EXPECT_EQ(player->action, kActionNone) << job;
        EXPECT_EQ(player->animRow, 0) << job;
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        // The sprite sets are reset between jobs so per-slot state from one job's attack does not
        // reach the next.
        ResetPartySpriteSets();
    }
}

TEST(PlayerHelpers, AttackCellLookupByJob)
{
    struct Case {
        int32_t job, cell, action, charge;
        bool hits;
        int32_t forward, mulNum, mulDen;
    };
    // FindAttackCell gives a box only for a matching job, cell, action and charge. Cell 115 hits
    // for job 0 under action 14 but not 11, while job 6 hits under both 14 and 15 with different
    // multipliers. Job 1's cell 46 with charge 3 reaches only 5 forward.
    for (const Case& c : {
             Case { 0, 43, 11, 0, true, 20, 1, 1 },
             Case { 0, 52, 11, 0, true, 45, 3, 2 },
             Case { 3, 43, 11, 0, false, 0, 0, 0 },
             Case { 3, 97, 24, 0, true, 15, 1, 2 },
             Case { 0, 115, 14, 0, true, 25, 5, 2 },
             Case { 0, 115, 11, 0, false, 0, 0, 0 },
             Case { 2, 123, 14, 0, true, 45, 3, 1 },
             Case { 2, 123, 15, 0, false, 0, 0, 0 },
             Case { 6, 115, 14, 0, true, 45, 1, 1 },
             Case { 6, 115, 15, 0, true, 45, 2, 1 },
             Case { 6, 124, 15, 0, true, 45, 11, 20 },
             Case { 1, 43, 11, 0, true, 54, 1, 1 },
             Case { 1, 79, 28, 3, true, 54, 5, 1 },
             Case { 1, 46, 11, 3, true, 5, 1, 1 },
             Case { 4, 44, 11, 0, false, 0, 0, 0 },
         }) {
        const auto box = FindAttackCell(c.job, c.cell, c.action, c.charge);
        ASSERT_EQ(box.has_value(), c.hits) << c.job << " " << c.cell;
        if (!box)
            continue;
        EXPECT_EQ(box->forward, c.forward) << c.job << " " << c.cell;
        EXPECT_EQ(box->mulNum, c.mulNum) << c.job << " " << c.cell;
        EXPECT_EQ(box->mulDen, c.mulDen) << c.job << " " << c.cell;
    }
}

TEST(PlayerHelpers, StatChangesPairWithTheStatsInOrder)
{
    GameObject p;
    p.stats.agi = 10, p.stats.luk = 20, p.stats.vit = 30, p.stats.int_ = 40, p.stats.str = 50, p.stats.dex = 60;
    // Each change is paired with the stat in the order agi, luk, vit, int, str, dex and subtracted
    // from it; for example, str 50 less 5 gives 45. All changes end at zero.
    p.stats.statChange = { 1, 2, 3, 4, 5, 6 };
    RestoreStatChanges(&p);
    EXPECT_EQ(p.stats.agi, 9);
    EXPECT_EQ(p.stats.luk, 18);
    EXPECT_EQ(p.stats.vit, 27);
    EXPECT_EQ(p.stats.int_, 36);
    EXPECT_EQ(p.stats.str, 45);
    EXPECT_EQ(p.stats.dex, 54);
    EXPECT_EQ(p.stats.statChange, (std::array<int32_t, 6> {}));
}

TEST(PlayerHelpers, AttackActions)
{
    GameObject p;
    for (int32_t action = 0; action < 40; ++action) {
        p.action = action;
        // IsAttackAction returns 11 for action 11 and actions 18 to 28, and 10 for every other
        // action from 0 to 39.
        const bool attack = action == 11 || (action >= 18 && action <= 28);
        EXPECT_EQ(IsAttackAction(&p), attack ? 11 : 10) << action;
    }
}

} // namespace

namespace {

// TryStartSkill on the frame a button is taken, with a hand-made direction history: the keys in
// held are down first, then push goes down, and the pads are read until they report a push.
class SkillStartTest : public PlayerControlTest {
protected:
    int32_t PushAndTry(std::initializer_list<uint32_t> held, uint32_t push, const std::vector<int32_t>& history)
    {
        // Four frames let the held keys register before the push, and buttons 1 to 5 are then
        // polled for up to six frames.
        Keys(held, true);
        for (int i = 0; i < 4; ++i)
            Frame();
        Keys({ push }, true);
        for (int i = 0; i < 6; ++i) {
            Frame();
            bool pushed = false;
            for (uint32_t b = 1; b <= 5; ++b)
                pushed = pushed || PlayerButtonPushed(player, b);
            if (pushed) {
                // The hand-made history replaces whatever the pads recorded, just before
                // TryStartSkill reads it.
                SetHistory(history);
                return TryStartSkill(player);
            }
        }
        return -1;
    }
    void SetHistory(const std::vector<int32_t>& entries)
    {
        // Entries are written oldest first from slot 0, and cmdIndex points at the newest; an
        // empty list leaves it at -1 over an all-neutral history.
        player->cmdHistory.fill(kDirNeutral);
        player->cmdIndex = static_cast<int32_t>(entries.size()) - 1;
        for (size_t i = 0; i < entries.size(); ++i)
            player->cmdHistory[i] = entries[i];
    }
    void ReleaseAll() { Keys({ DIK_Z, DIK_X, DIK_C, DIK_V, DIK_LCONTROL, DIK_RIGHT, DIK_UP, DIK_DOWN }, false); }
};

constexpr int32_t kN = kDirNeutral;
constexpr int32_t kD = kDirDown;
constexpr int32_t kR = kDirRight;
constexpr int32_t kU = kDirUp;
// Directions combine as bits, so down-right is the down and right flags together.
constexpr int32_t kDR = kDirDown | kDirRight;
// Each direction is held for two entries: down, then down-right, then right after a neutral start.
const std::vector<int32_t> kQuarterCircle = { kN, kN, kD, kD, kDR, kDR, kR, kR };
const std::vector<int32_t> kDownUp = { kN, kN, kD, kD, kU, kU };
const std::vector<int32_t> kNeutral = { kN, kN };

TEST_F(SkillStartTest, CommandsAndShortcutStartSlotsPaidWithSp)
{
    struct Case {
        const char* what;
        int32_t job, sp;
        std::initializer_list<uint32_t> held;
        uint32_t push;
        std::vector<int32_t> history;
        int32_t result, action, spAfter, guard;
    };
    // Action 10 before the call means no change. The SP drops show the costs: skill 14 costs 8, 15
    // costs 15, 16 costs 10, and the acolyte's 17 costs 9. Guard slots also set guardTimer to 885.
    // A short player keeps its SP and action, and a missing shortcut slot either falls back to the
    // ring menu's skill 0 or becomes a plain attack.
    const Case cases[] = {
        { "quarter circle + weak", 0, 40, {}, DIK_Z, kQuarterCircle, kSkillStarted, 14, 32, 0 },
        { "down-up + weak gives the sordman's guard", 0, 40, {}, DIK_Z, kDownUp, kSkillStarted, 16, 30, 885 },
        { "sordman at 7 SP: short, SP kept", 0, 7, {}, DIK_Z, kQuarterCircle, kSkillShortOfSp, 10, 7, 0 },
        { "shortcut + weak", 0, 40, { DIK_LCONTROL }, DIK_Z, kNeutral, kSkillStarted, 14, 32, 0 },
        { "shortcut + strong", 0, 40, { DIK_LCONTROL }, DIK_X, kNeutral, kSkillStarted, 15, 25, 0 },
        { "shortcut + jump", 0, 40, { DIK_LCONTROL }, DIK_C, kNeutral, kSkillStarted, 16, 30, 885 },
        { "shortcut + skill, sordman lacks slot 4: the ring menu's skill 0", 0, 40, { DIK_LCONTROL }, DIK_V, kNeutral,
            kSkillStarted, 14, 32, 0 },
        { "shortcut + skill, acolyte slot 4", 1, 40, { DIK_LCONTROL }, DIK_V, kNeutral, kSkillStarted, 17, 31, 0 },
        { "shortcut + strong gives the thief's guard", 2, 40, { DIK_LCONTROL }, DIK_X, kNeutral, kSkillStarted, 15, 25,
            885 },
        { "thief lacks slot 3: a plain jump press", 2, 40, { DIK_LCONTROL }, DIK_C, kNeutral, kPlainAttack, 10, 40, 0 },
        { "weak alone", 0, 40, {}, DIK_Z, kNeutral, kPlainAttack, 10, 40, 0 },
    };
    for (const Case& c : cases) {
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        Place(c.job);
        player->stats.sp = c.sp;
        player->action = 10;
        player->guardTimer = 0;
        // Because the player's action is reset to 10 first, an unchanged 10 after the call shows
        // that no skill started.
        EXPECT_EQ(PushAndTry(c.held, c.push, c.history), c.result) << c.what;
        EXPECT_EQ(player->action, c.action) << c.what;
        EXPECT_EQ(player->stats.sp, c.spAfter) << c.what;
        EXPECT_EQ(player->guardTimer, c.guard) << c.what;
        ReleaseAll();
        // After releasing every key, four frames clear the pads before the next case.
        for (int i = 0; i < 4; ++i)
            Frame();
    }
}

TEST_F(SkillStartTest, RingMenuSkillStartsOnTheGroundWithTheMenuShut)
{
    struct Case {
        const char* what;
        int32_t job, sp, selected, moveState, category;
        int32_t result, action, spAfter;
    };
    // The selected ring skill n starts action 14 + n, for example 17 for the magician at 5 SP.
    // Walking is allowed, but the air, an open menu (category 1), job 6, a missing slot and 9 SP
    // against a cost of 10 all give no command.
    const Case cases[] = {
        { "selected 0", 0, 40, 0, kMoveStanding, 0, kSkillStarted, 14, 32 },
        { "selected 1", 0, 40, 1, kMoveStanding, 0, kSkillStarted, 15, 25 },
        { "selected 2", 0, 40, 2, kMoveWalking, 0, kSkillStarted, 16, 30 },
        { "selected 3, sordman lacks it", 0, 40, 3, kMoveStanding, 0, kNoCommand, 10, 40 },
        { "selected 3, magician has it", 5, 40, 3, kMoveStanding, 0, kSkillStarted, 17, 35 },
        { "short of SP", 0, 9, 2, kMoveStanding, 0, kNoCommand, 10, 9 },
        { "in the air", 0, 40, 0, kMoveInAir, 0, kNoCommand, 10, 40 },
        { "menu open", 0, 40, 0, kMoveStanding, 1, kNoCommand, 10, 40 },
        { "novice never", 6, 40, 0, kMoveStanding, 0, kNoCommand, 10, 40 },
    };
    for (const Case& c : cases) {
        fieldtest::ResetField();
        fieldtest::EnterField(1, 0, 0);
        Place(c.job);
        player->stats.sp = c.sp;
        player->action = 10;
        player->moveState = c.moveState;
        player->ringMenu.selectedSkillNumber = c.selected;
        player->ringMenu.category = c.category;
        EXPECT_EQ(PushAndTry({}, DIK_V, kNeutral), c.result) << c.what;
        EXPECT_EQ(player->action, c.action) << c.what;
        EXPECT_EQ(player->stats.sp, c.spAfter) << c.what;
        ReleaseAll();
        for (int i = 0; i < 4; ++i)
            Frame();
    }
}

} // namespace
