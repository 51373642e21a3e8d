/*
 * Exercises enemy spawning, target choice, the per-type routines and the animation table by
 * placing players and enemies on a test field and stepping UpdateEnemies one frame at a time. The
 * fixture loads enemy data rows for types 32, 41 and 35 on top of a fresh field and clears them
 * afterwards. Looping tests call TearDown and SetUp themselves so each case starts from an empty
 * enemy table and queue. Routine tests watch action (10 standing, 11 attacking, 12 winding up, 13
 * hurt in these cases), moveState, height and facing until a case's condition holds or a frame
 * limit runs out.
 */
#include "game/field/actors/enemies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/field/actors/spawn_queue.h"
#include "game/field/records/enemy_anim_table.h"
#include "game/field/records/enemy_data.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::PlacePlayer;

// Every test here runs on field 1 with the three data rows below; types without a row spawn with
// default stats.
class EnemyTest : public fieldtest::FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        fieldtest::EnterField(1, 0, 0, 200);
        // A header line, then one row per type keyed by its first value; the spawn test reads hp
        // 40 and exp 12 back from the type-32 row.
        GetEnemyData().LoadText("id\n32,40,10,8,5,5,3,6,2,12,30,40,15,30\n41,148,19,17,9,7,7,6,3,48,30,40,15,30\n"
                                "35,76,13,11,6,8,6,9,5,24,30,40,15,30\n");
    }
    void TearDown() override
    {
        // Cleared so the rows do not carry into the next test or into the next in-test SetUp.
        GetEnemyData().Clear();
        FieldTest::TearDown();
    }
    // Runs frames until the object leaves the table or the limit is reached; the frames run.
    static int RunUntilGone(GameObject* object, int limit)
    {
        // Returns the zero-based index of the update after which active dropped to 0, so an object
        // gone on the first update gives 0; an object still active after limit updates gives
        // limit.
        for (int frame = 0; frame < limit; ++frame) {
            UpdateEnemies();
            if (object->active == 0)
                return frame;
        }
        return limit;
    }
};

// The fifth SpawnEnemy argument becomes facing here: passing 1 gives facing 1.
TEST_F(EnemyTest, SpawnTakesTheTableRowAndTheTypeRules)
{
    GameObject* hopper = SpawnEnemy(32, 500, 0, 300, 1, 0);
    ASSERT_NE(hopper, nullptr);
    EXPECT_EQ(EnemyObjects[0], hopper);
    EXPECT_EQ(hopper->stats.hp, 40);
    EXPECT_EQ(hopper->stats.exp, 12);
    EXPECT_EQ(hopper->action, 10);
    EXPECT_EQ(hopper->facing, 1);

    // Type 41's row carries hp 148, yet the type's own rule leaves it at 0, so type rules override
    // the table.
    GameObject* root = SpawnEnemy(41, 500, 0, 300, 1, 0);
    EXPECT_EQ(root->stats.hp, 0);
    // Type 35 is placed at height -100 on spawn even though it is asked for at y 0.
    EXPECT_EQ(SpawnEnemy(35, 500, 0, 300, 1, 0)->height, -100);

    // A type without a row is still a fightable object.
    GameObject* unknown = SpawnEnemy(57, 500, 0, 300, 1, 0);
    // Compared with a default-built StatBlock rather than a number, so the check follows any
    // change to its defaults.
    EXPECT_EQ(unknown->stats.hp, StatBlock().hp);
}

// Every slot is filled with a non-enemy object first, so SpawnEnemy has nowhere to go.
TEST_F(EnemyTest, AFullTableDropsFurtherSpawns)
{
    for (size_t i = 0; i < kEnemySlots; ++i)
        EnemyObjects[i] = CreateObject(40, 0, 10, 0, 0, 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(SpawnEnemy(32, 500, 0, 300, 1, 0), nullptr);
    QueueSpawn(32, 400, 0, 300);
    SpawnFromQueue();
    // The queued entry is used up even though its spawn failed, so a full table drops it rather
    // than keeping it for later.
    EXPECT_EQ(CountQueuedEnemies(), 0);
}

// The queued enemy sits at x 900; CameraX 170 is the last camera position that leaves it out of
// reach and 171 the first that brings it in.
TEST_F(EnemyTest, RequestsSpawnWithin410PixelsOfTheViewCentre)
{
    QueueSpawn(32, 900, 0, 300);
    CameraX = 170;
    SpawnFromQueue();
    EXPECT_EQ(EnemyObjects[0], nullptr);
    CameraX = 171;
    // The first call left the entry queued, so the same entry spawns now, at its queued x.
    SpawnFromQueue();
    ASSERT_NE(EnemyObjects[0], nullptr);
    EXPECT_EQ(EnemyObjects[0]->x, 900);
}

// Each case lays out up to four players around an enemy at x 500, depth 300, and names the slot
// ChooseTarget should write.
TEST_F(EnemyTest, ChooseTargetPicksTheNearestFightablePlayer)
{
    struct Case {
        const char* name;
        std::array<int32_t, 4> x; // -1: no player
        std::array<int32_t, 4> hp;
        std::array<int32_t, 4> exit;
        std::array<int32_t, 4> guard; // thief guard timers
        int32_t expected;
    };
    // Dead players (hp 0), empty slots and thieves with a running guard timer are passed over even
    // when nearer; a player standing in an exit is still chosen when alone.
    const Case cases[] = {
        { "alone", { 100, -1, -1, -1 }, { 10, 0, 0, 0 }, { -1, -1, -1, -1 }, { 0, 0, 0, 0 }, 0 },
        { "alone in an exit", { 490, -1, -1, -1 }, { 10, 0, 0, 0 }, { 3, -1, -1, -1 }, { 0, 0, 0, 0 }, 0 },
        { "nearer second", { 100, 450, -1, -1 }, { 10, 10, 0, 0 }, { -1, -1, -1, -1 }, { 0, 0, 0, 0 }, 1 },
        { "nearest of three", { 100, 300, 480, -1 }, { 10, 10, 10, 0 }, { -1, -1, -1, -1 }, { 0, 0, 0, 0 }, 2 },
        { "dead first", { 499, 100, -1, -1 }, { 0, 10, 0, 0 }, { -1, -1, -1, -1 }, { 0, 0, 0, 0 }, 1 },
        { "dead nearer", { 100, 499, -1, -1 }, { 10, 0, 0, 0 }, { -1, -1, -1, -1 }, { 0, 0, 0, 0 }, 0 },
        { "guarding thief", { 100, 499, -1, -1 }, { 10, 10, 0, 0 }, { -1, -1, -1, -1 }, { 0, 5, 0, 0 }, 0 },
        { "empty first", { -1, -1, 400, -1 }, { 0, 0, 10, 0 }, { -1, -1, -1, -1 }, { 0, 0, 0, 0 }, 2 },
    };
    for (const Case& c : cases) {
        // Resets the field per case so players from the previous case do not stay in their slots.
        fieldtest::ResetField();
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (c.x[size_t(slot)] < 0)
                continue;
            // A guarding player is placed with the last argument 2, the others with 0; the guard
            // timer is set on top of that.
            GameObject* p = PlacePlayer(slot, c.x[size_t(slot)], 300, c.guard[size_t(slot)] > 0 ? 2 : 0);
            p->stats.hp = c.hp[size_t(slot)];
            p->exitTarget = c.exit[size_t(slot)];
            p->guardTimer = c.guard[size_t(slot)];
        }
        GameObject enemy;
        enemy.x = 500;
        enemy.depth = 300;
        int32_t index = -1;
        // index starts at -1, so a case that chose nobody would fail every expectation here.
        ChooseTarget(&index, &enemy);
        EXPECT_EQ(index, c.expected) << c.name;
    }
}

// With nobody to target, every routine stands where it spawned: nothing walks, hops or attacks.
TEST_F(EnemyTest, WithoutAnyPlayerNoRoutineMovesOrAttacks)
{
    // Each listed type is spawned alone on a freshly reset field and watched for 600 frames.
    for (int32_t type : { 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 54, 55, 56, 57,
             58, 59, 60, 61, 62, 63, 64 }) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        GameObject* enemy = SpawnEnemy(type, 500, 0, 300, 1, 0);
        ASSERT_NE(enemy, nullptr);
        for (int frame = 0; frame < 600; ++frame) {
            UpdateEnemies();
            ASSERT_EQ(enemy->x, 500) << frame;
            ASSERT_EQ(enemy->depth, 300) << frame;
            ASSERT_EQ(enemy->action, 10) << frame;
            ASSERT_EQ(enemy->moveState, 0) << frame; // its first frame starts it standing
        }
    }
}

// The player stands 200 pixels to the lower-x side; the hopper starts facing 0 and must turn to 1,
// hop (negative height) and finally attack.
TEST_F(EnemyTest, HopperHopsTowardsAndAttacksANearPlayer)
{
    GameObject* player = PlacePlayer(0, 300, 300);
    GameObject* hopper = SpawnEnemy(32, 500, 0, 300, 0, 0);
    bool hopped = false;
    bool attacked = false;
    // The loop stops on the first attacking frame so facing and x are read at that moment.
    for (int frame = 0; frame < 3000 && !attacked; ++frame) {
        UpdateEnemies();
        hopped = hopped || hopper->height < 0;
        attacked = hopper->action == 11;
    }
    EXPECT_TRUE(hopped);
    EXPECT_TRUE(attacked);
    EXPECT_EQ(hopper->facing, 1);
    EXPECT_LT(hopper->x, 500);
    (void)player;
}

// Sets up a dead hopper 200 above the ground by hand, in its hurt row at frame 0, with no vertical
// speed.
TEST_F(EnemyTest, HopperKilledInTheAirHoldsItsHurtFrameUntilItLands)
{
    GameObject* hopper = SpawnEnemy(32, 500, 0, 300, 0, 0);
    UpdateEnemies(); // shows its first cell
    hopper->stats.hp = 0;
    hopper->action = 13;
    hopper->animRow = 13;
    hopper->moveTime = hopper->actionTime = hopper->frameIndex = 0;
    hopper->height = -200;
    hopper->vheight = 0;
    int frames = 0;
    // While airborne the hurt row must not advance past frame 0; the 500-frame cap only guards
    // against a hopper that never lands.
    while (hopper->height < 0 && frames < 500) {
        UpdateEnemies();
        EXPECT_EQ(hopper->frameIndex, 0);
        ++frames;
    }
    ASSERT_LT(frames, 500);
    // Then the six hurt frames run out and it is gone, its slot freed.
    const int32_t* row = EnemyAnimRow(32, 13);
    // Sums the durations of frames 0 to 5 of the type-32 hurt row, the longest the rest of the row
    // may take before the hopper is removed.
    int rest = 0;
    for (int f = 0; f <= 5; ++f)
        rest += row[f];
    EXPECT_LE(RunUntilGone(hopper, 1000), rest);
    // Removal also empties the hopper's entry in EnemyObjects, so a later spawn can reuse it.
    EXPECT_EQ(EnemyObjects[0], nullptr);
}

// Type 36 has no routine here: it keeps action 10 and only its velocity moves it.
TEST_F(EnemyTest, AnEnemyWithoutARoutineOnlyMovesByItsVelocity)
{
    PlacePlayer(0, 300, 300);
    GameObject* odd = SpawnEnemy(36, 500, 0, 300, 0, 0);
    odd->vx = 2;
    for (int frame = 0; frame < 10; ++frame)
        UpdateEnemies();
    // vx 2 over 10 updates moves it from 500 to 520, one vx per frame.
    EXPECT_EQ(odd->x, 520);
    EXPECT_EQ(odd->action, 10);
    EXPECT_GT(odd->moveTime, 0);
}

TEST_F(EnemyTest, NothingMovesInTown)
{
    // Field 0 is the town; entering it again replaces the fixture's field 1.
    fieldtest::EnterField(0, 0, 0, 200);
    PlacePlayer(0, 300, 300);
    GameObject* hopper = SpawnEnemy(32, 400, 0, 300, 0, 0);
    for (int frame = 0; frame < 600; ++frame)
        UpdateEnemies();
    EXPECT_EQ(hopper->x, 400);
    EXPECT_EQ(hopper->depth, 300);
}

// Each row holds kAnimFrames durations followed by kAnimFrames cells, and the first negative cell
// is the row's end marker.
TEST(EnemyAnimTable, RowsFollowTheirRules)
{
    // Types 1000 to 1003 are checked along with every enemy type from 32 to 65.
    std::vector<int32_t> types { 1000, 1001, 1002, 1003 };
    for (int32_t type = 32; type <= 65; ++type)
        types.push_back(type);
    for (int32_t type : types) {
        for (int32_t r = 0; r < kEnemyAnimRows; ++r) {
            const int32_t* row = EnemyAnimRow(type, r);
            ASSERT_NE(row, nullptr);
            int32_t marker = 0;
            int32_t f = 0;
            for (; f < kAnimFrames; ++f) {
                // Cells and durations before the marker must both be at least 1.
                const int32_t cell = row[kAnimFrames + f];
                if (cell < 0) {
                    marker = cell;
                    break;
                }
                EXPECT_GE(cell, 1) << type << " " << r;
                EXPECT_GE(row[f], 1) << type << " " << r;
            }
            EXPECT_LT(f, kAnimFrames) << "every row ends in a marker: " << type << " " << r;
            // Rows 0 to 5 loop, rows 11 and 12 end, and row 13 ends for every type except 36,
            // which holds.
            if (r <= 5) {
                EXPECT_EQ(marker, kAnimLoop) << type << " " << r;
            }
            if (r == 11 || r == 12) {
                EXPECT_EQ(marker, kAnimEnd) << type << " " << r;
            }
            if (r == 13) {
                EXPECT_EQ(marker, type == 36 ? kAnimHold : kAnimEnd) << type;
            }
            if ((r >= 6 && r <= 10) || r == 14) {
                // No routine plays these: cell 1 for 10 frames, then start over.
                EXPECT_EQ(f, 1) << type << " " << r;
                EXPECT_EQ(row[0], 10) << type << " " << r;
                EXPECT_EQ(row[kAnimFrames], 1) << type << " " << r;
                EXPECT_EQ(marker, kAnimLoop) << type << " " << r;
            }
        }
    }
    // The hopper's jump frame shows the cell its attack window opens on.
    EXPECT_EQ(EnemyAnimRow(32, 11)[kAnimFrames + 1], 10);
    // Types outside the table and rows past 14 give no row at all.
    EXPECT_EQ(EnemyAnimRow(25, 0), nullptr);
    EXPECT_EQ(EnemyAnimRow(90, 0), nullptr);
    EXPECT_EQ(EnemyAnimRow(32, 15), nullptr);
}

// One case per routine: an enemy placed against a player reaches the state the case looks for
// within the frame limit (the draws decide when, not whether), or never does.
TEST_F(EnemyTest, RoutinesReachTheirStatesAgainstAPlayer)
{
    // Each case spawns one enemy of the given type at enemyX and enemyDepth against a single
    // player at playerX, depth 300.
    struct Case {
        const char* name;
        int32_t type;
        int32_t enemyX, enemyDepth, playerX;
        int32_t limit;
        // Checked after every update; the first frame it holds ends the case.
        bool (*reached)(const GameObject& enemy);
        // Only the idle-turret case sets this to false, so for it the state must never appear
        // within its limit.
        bool reaches = true;
    };
    const Case cases[] = {
        { "walker in reach jumps at the player", 37, 320, 300, 300, 2000,
            [](const GameObject& e) { return e.action == 11 && e.height < 0; } },
        { "far walker walks towards the player", 38, 600, 300, 300, 3000,
            [](const GameObject& e) { return e.moveState == 1 && e.x < 600; } },
        { "slow walker in reach stabs standing still", 45, 320, 300, 300, 2000,
            [](const GameObject& e) { return e.action == 11 && e.vx == 0 && e.vdepth == 0; } },
        { "charger in reach winds up at once", 46, 380, 300, 300, 1,
            [](const GameObject& e) { return e.action == 12; } },
        { "charger's wind-up turns into the rush", 56, 380, 300, 300, 200,
            [](const GameObject& e) { return e.action == 11; } },
        { "far charger walks in", 46, 700, 300, 300, 3000, [](const GameObject& e) { return e.x < 690; } },
        { "turret in reach attacks at once", 40, 450, 300, 300, 1, [](const GameObject& e) { return e.action == 11; } },
        { "turret out of reach stays idle", 62, 700, 300, 300, 500, [](const GameObject& e) { return e.action != 10; },
            false },
        { "shooter at range shoots at once", 47, 550, 300, 300, 1, [](const GameObject& e) { return e.action == 11; } },
        { "shooter too near walks away", 47, 380, 300, 300, 3000,
            [](const GameObject& e) { return e.x > 400 && e.facing == 0; } },
        { "jumper beside the player strikes at once", 58, 330, 300, 300, 2,
            [](const GameObject& e) { return e.action == 11; } },
        { "far jumper leaps towards the player", 61, 600, 300, 300, 3000,
            [](const GameObject& e) { return e.height < 0 && e.vx < 0 && e.facing == 1; } },
        { "small hopper in reach bites in the air", 33, 320, 300, 300, 100,
            [](const GameObject& e) { return e.action == 11 && e.height < 0; } },
        { "far small hopper hops in", 34, 600, 300, 300, 3000,
            [](const GameObject& e) { return e.moveState == 1 && e.height < 0 && e.x < 600; } },
        { "burrower tunnels up to the player and bites", 51, 500, 330, 300, 5000,
            [](const GameObject& e) { return e.action == 11 && e.x < 390; } },
        { "diver above the player dives", 35, 310, 300, 300, 40,
            [](const GameObject& e) { return e.action == 11 && e.height > -100; } },
        { "flyer swoops on the player", 44, 600, 300, 300, 5000,
            [](const GameObject& e) { return e.action == 11 && e.vheight > 0; } },
        { "floater in reach lunges", 49, 350, 300, 300, 3000,
            [](const GameObject& e) { return e.action == 11 && e.vx == -5 && e.height == -20; } },
    };
    // A limit of 1 or 2 frames means the enemy must act on its first update or two, with no
    // walking first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the field so no enemy or player from the previous case stays behind.
        TearDown();
        SetUp();
        PlacePlayer(0, c.playerX, 300);
        GameObject* enemy = SpawnEnemy(c.type, c.enemyX, 0, c.enemyDepth, 0, 0);
        ASSERT_NE(enemy, nullptr);
        bool reached = false;
        for (int frame = 0; frame < c.limit && !reached; ++frame) {
            UpdateEnemies();
            reached = c.reached(*enemy);
        }
        EXPECT_EQ(reached, c.reaches);
    }
}

// A stab that a hit cuts short must not leave its mark in the player's hit list: the slow
// walker's next stab hits again once it recovers, and so does a new enemy that takes the record
// of one killed in the middle of its stab.
TEST_F(EnemyTest, AStabCutShortLeavesNoHitBehind)
{
    // Runs once with the walker only hurt and once with it killed and replaced by a new spawn.
    for (bool killed : { false, true }) {
        SCOPED_TRACE(killed ? "killed mid-stab" : "hurt mid-stab");
        TearDown();
        SetUp();
        GameObject* player = PlacePlayer(0, 300, 300);
        // Large HP keeps the player alive through every stab of both runs.
        player->stats.hp = player->stats.maxHp = 100000;
        const auto spawnWalker = [] {
            GameObject* walker = SpawnEnemy(45, 280, 0, 300, 0, 0);
            walker->stats.hp = walker->stats.maxHp = 100;
            return walker;
        };
        // Whether the player loses HP before the walker's next stab is over.
        const auto hitBeforeTheNextStabEnds = [player](const GameObject* walker) {
            // The player's action and blink timer are reset before each watch, so the watch starts
            // from a standing player.
            player->action = 10;
            player->blinkTimer = 0;
            const int32_t hp = player->stats.hp;
            bool stabbing = false;
            for (int frame = 0; frame < 3000; ++frame) {
                UpdateEnemies();
                if (player->stats.hp != hp)
                    return true;
                // A stab that started and ended with the HP unchanged counts as a miss.
                if (stabbing && walker->action != 11)
                    return false;
                stabbing = stabbing || walker->action == 11;
            }
            return false;
        };
        GameObject* walker = spawnWalker();
        // The first watch must see a hit while action is still 11, so the hurt set below lands in
        // the middle of that stab.
        ASSERT_TRUE(hitBeforeTheNextStabEnds(walker));
        ASSERT_EQ(walker->action, 11) << "the hit lands while the stab goes on";
        // The player's answer: the walker reels (or falls) before its stab is over.
        walker->stats.hp = killed ? 0 : 5;
        // Puts the walker straight into its hurt row at frame 0, the state a hit leaves it in.
        walker->action = 13;
        walker->animRow = 13;
        walker->actionTime = walker->frameIndex = 0;
        if (killed) {
            // The killed walker must leave the table within 500 frames so its record is free for
            // the next spawn.
            ASSERT_LT(RunUntilGone(walker, 500), 500);
            GameObject* next = spawnWalker();
            // The replacement gets the very same record, so any hit left in that record would
            // carry over.
            ASSERT_EQ(next, walker) << "the new walker takes the freed record";
            walker = next;
        }
        EXPECT_TRUE(hitBeforeTheNextStabEnds(walker));
    }
}

// Type 39 starts 20 pixels from the player and is stepped until its jump starts.
TEST_F(EnemyTest, WalkerLandsFromItsJumpAndStandsAgain)
{
    PlacePlayer(0, 300, 300);
    GameObject* walker = SpawnEnemy(39, 320, 0, 300, 0, 0);
    int frame = 0;
    for (; frame < 2000 && walker->action != 11; ++frame)
        UpdateEnemies();
    ASSERT_EQ(walker->action, 11);
    int air = 0;
    for (; air < 200 && walker->action == 11; ++air)
        UpdateEnemies();
    EXPECT_LT(air, 200);
    // At least six airborne frames, and the attack ends with height back at 0.
    EXPECT_GT(air, 5) << "the jump is cut short by landing, not by the row";
    EXPECT_EQ(walker->height, 0);
}

// One round is the summed durations of frames 0 to 12 of the turret's attack row, which holds 13
// cells.
TEST_F(EnemyTest, TurretRepeatsItsRoundWhileTheTargetStaysInReach)
{
    GameObject* player = PlacePlayer(0, 300, 300);
    GameObject* turret = SpawnEnemy(40, 450, 0, 300, 0, 0);
    const int32_t* row = EnemyAnimRow(40, 11);
    int round = 0;
    for (int f = 0; f <= 12; ++f)
        round += row[f];
    // Three whole rounds in a row stay in action 11 while the player stays 150 pixels away.
    for (int frame = 0; frame < 3 * round; ++frame) {
        UpdateEnemies();
        ASSERT_EQ(turret->action, 11) << frame;
    }
    EXPECT_EQ(turret->facing, 1);
    // Moving the player out of reach lets the turret return to 10 within one more round.
    player->x = 1000;
    for (int frame = 0; frame < round && turret->action == 11; ++frame)
        UpdateEnemies();
    EXPECT_EQ(turret->action, 10);
}

// Players stand at 300 and 560; the root at 500 is nearer the second, 60 pixels against 200.
TEST_F(EnemyTest, RootsFaceTheNearestPlayerAndNeverAct)
{
    PlacePlayer(0, 300, 300);
    PlacePlayer(1, 560, 300);
    GameObject* root = SpawnEnemy(63, 500, 0, 300, 1, 0);
    bool grew = false;
    for (int frame = 0; frame < 100; ++frame) {
        UpdateEnemies();
        ASSERT_EQ(root->action, 10);
        ASSERT_EQ(root->moveState, 0);
        // Cell 6 is the last cell of the root's row 0, so reaching it shows the row plays while
        // the root never acts.
        grew = grew || root->cell == 6;
    }
    EXPECT_TRUE(grew);
    // Facing 0 goes with the nearer player on the higher-x side.
    EXPECT_EQ(root->facing, 0);
    EXPECT_EQ(root->x, 500);
}

// Hurt: alive it stands again after its recovery frame; dead it is gone at the end of its death
// frame, not before.
TEST_F(EnemyTest, RoutinesRecoverOrDieOnTheirFrames)
{
    // recoverFrame and deathFrame are the hurt-row frame indices on which a living enemy stands
    // again or a dead one disappears.
    struct Case {
        int32_t type;
        int32_t recoverFrame, deathFrame;
    };
    // For example type 37 alive must leave the hurt row after row[0] frames, and dead after row[0]
    // plus row[1].
    const Case cases[] = { { 37, 0, 1 }, { 45, 0, 2 }, { 46, 1, 2 }, { 52, 1, 2 }, { 40, 0, 2 }, { 47, 0, 3 },
        { 58, 0, 2 }, { 61, 0, 2 }, { 33, 0, 1 }, { 51, 0, 4 }, { 35, 0, 1 }, { 44, 0, 1 }, { 49, 0, 5 } };
    for (const Case& c : cases) {
        for (bool dead : { false, true }) {
            SCOPED_TRACE(::testing::Message() << c.type << (dead ? " dead" : " alive"));
            TearDown();
            SetUp();
            // The player is 600 pixels away so the enemy's routine does not pull it out of the
            // hurt row early.
            PlacePlayer(0, 100, 300);
            GameObject* enemy = SpawnEnemy(c.type, 700, 0, 300, 0, 0);
            // One update first so the enemy has run its first frame before the hurt state is
            // forced on it.
            UpdateEnemies();
            enemy->height = enemy->vheight = 0; // on the ground, where the hurt row can end
            enemy->stats.hp = dead ? 0 : 5;
            enemy->action = 13;
            enemy->animRow = 13;
            enemy->actionTime = enemy->frameIndex = 0;
            const int32_t* row = EnemyAnimRow(c.type, 13);
            int expected = 0;
            // Sums the durations of every frame up to and including the chosen one.
            for (int f = 0; f <= (dead ? c.deathFrame : c.recoverFrame); ++f)
                expected += row[f];
            int frame = 0;
            // Stops when the enemy leaves the table or leaves action 13, whichever comes first.
            for (; frame < 500 && enemy->active != 0 && enemy->action == 13; ++frame)
                UpdateEnemies();
            EXPECT_EQ(frame, expected);
            if (dead)
                EXPECT_EQ(EnemyObjects[0], nullptr);
            else
                EXPECT_EQ(enemy->action, 10);
        }
    }
}

// Type 48 spawns at y -100 directly over the player, where it dives at once.
TEST_F(EnemyTest, DiverClimbsBackAfterItsDive)
{
    PlacePlayer(0, 300, 300);
    GameObject* diver = SpawnEnemy(48, 300, -100, 300, 0, 0);
    int frame = 0;
    for (; frame < 100 && diver->action != 11; ++frame)
        UpdateEnemies();
    ASSERT_EQ(diver->action, 11);
    for (; frame < 200 && diver->action == 11; ++frame)
        UpdateEnemies();
    // After the dive the diver switches to moveState 4, and it stays there until it is back above
    // height -100.
    EXPECT_EQ(diver->moveState, 4);
    for (; frame < 400 && diver->moveState == 4; ++frame)
        UpdateEnemies();
    EXPECT_EQ(diver->moveState, 0);
    EXPECT_LT(diver->height, -100);
}

// Counts only changes into action 11, so a long dive is one dive, not many.
TEST_F(EnemyTest, DiverDivesAgainOnceBackAtItsHoverHeight)
{
    PlacePlayer(0, 300, 300);
    GameObject* diver = SpawnEnemy(48, 300, -100, 300, 0, 0);
    int dives = 0;
    int32_t previous = diver->action;
    for (int frame = 0; frame < 1500 && dives < 2; ++frame) {
        UpdateEnemies();
        dives += diver->action == 11 && previous != 11 ? 1 : 0;
        previous = diver->action;
        // The player stays under it, as a player waiting for the dive would.
        PartyObjects[0]->x = diver->x;
        PartyObjects[0]->depth = diver->depth;
    }
    EXPECT_EQ(dives, 2);
}

// The player is placed far off so no dive starts while the diver settles.
TEST_F(EnemyTest, DiverThrownAboveItsHoverHeightComesBackDown)
{
    PlacePlayer(0, 900, 300);
    GameObject* diver = SpawnEnemy(35, 300, -100, 300, 0, 0);
    // As a hit in the air leaves it once its hurt has ended before it landed.
    diver->height = -245;
    // moveState 3 with action 10 at height -245 is the state under test; the diver must return to
    // exactly -100 and leave state 3.
    diver->moveState = 3;
    diver->action = 10;
    for (int frame = 0; frame < 200; ++frame)
        UpdateEnemies();
    EXPECT_EQ(diver->height, -100);
    EXPECT_NE(diver->moveState, 3);
}

// The floater must sit at height -20 every frame; the flyer, while moving in state 1 with action
// 10, stays between -130 and -80.
TEST_F(EnemyTest, FlyersAndFloatersHoldTheirHeights)
{
    PlacePlayer(0, 300, 300);
    GameObject* flyer = SpawnEnemy(60, 700, 0, 300, 0, 0);
    GameObject* floater = SpawnEnemy(49, 900, 0, 200, 0, 0);
    for (int frame = 0; frame < 2000; ++frame) {
        UpdateEnemies();
        ASSERT_EQ(floater->height, -20);
        if (flyer->action == 10 && flyer->moveState == 1) {
            ASSERT_GE(flyer->height, -130);
            ASSERT_LE(flyer->height, -80);
        }
        // Negative height is up, so the flyer never sinks below the ground in any state.
        ASSERT_LE(flyer->height, 0);
    }
}

TEST(EnemyAnimTable, AttackWindowsShowTheirCells)
{
    // Collects a row's cells up to its end marker, leaving out the durations.
    auto cells = [](int32_t type, int32_t r) {
        std::vector<int32_t> out;
        const int32_t* row = EnemyAnimRow(type, r);
        for (int f = 0; f < kAnimFrames && row[kAnimFrames + f] > 0; ++f)
            out.push_back(row[kAnimFrames + f]);
        return out;
    };
    // For types 45, 54 and 55 the rush opens on cell 8 without staying on it, and the wind-up
    // never shows cell 8.
    for (int32_t type : { 45, 54, 55 }) {
        const auto rush = cells(type, 11);
        EXPECT_EQ(rush.front(), 8) << type;
        EXPECT_NE(std::count(rush.begin(), rush.end(), 8), int(rush.size())) << type;
        const auto windUp = cells(type, 12);
        EXPECT_EQ(std::count(windUp.begin(), windUp.end(), 8), 0) << type;
    }
    for (int32_t type : { 46, 56, 57 }) {
        const auto rush = cells(type, 11);
        EXPECT_GT(std::count(rush.begin(), rush.end(), 14), 0) << type;
        EXPECT_GT(std::count(rush.begin(), rush.end(), 15), 0) << type;
    }
    // The row must have at least 5 cells so a shot fired on frame 4 has a cell to show.
    EXPECT_GE(cells(52, 11).size(), 5u) << "type 52 fires on frame 4";
    for (int32_t type : { 40, 62 })
        EXPECT_EQ(cells(type, 11).size(), 13u) << type;
    for (int32_t type : { 41, 63 })
        EXPECT_EQ(cells(type, 0), (std::vector<int32_t> { 1, 2, 3, 4, 5, 6 })) << type;
    for (int32_t type : { 58, 61 }) {
        const auto swing = cells(type, 11);
        EXPECT_NE(std::find(swing.begin(), swing.end(), 8), swing.end()) << type;
    }
    for (int32_t type : { 33, 34 })
        EXPECT_EQ(cells(type, 11)[1], 2) << type;
    const auto bite = cells(51, 11);
    EXPECT_NE(std::find(bite.begin(), bite.end(), 11), bite.end());
    // The shooter's shot tick (frame 3, tick 3) lies inside its frame.
    EXPECT_GT(EnemyAnimRow(47, 11)[3], 3);
}

} // namespace
