/*
 * Checks the queue's slot reuse and drop-when-full behaviour, the reach test against CameraX, its
 * 64-bit distance at the ends of the int32 range, the enemy count's type bounds and the reset done
 * by ClearEnemies.
 */
#include "game/field/actors/spawn_queue.h"

#include "tests/support/field/field_test_support.h"

#include <cstdint>

namespace {

using fieldtest::FieldTest;

TEST_F(FieldTest, RequestsTakeTheFirstFreeEntryFacingLeftAndAFullQueueDropsThem)
{
    QueueSpawn(32, 420.9f, -3.5f, 240.2f);
    EXPECT_EQ(SpawnQueue[0].used, 1);
    EXPECT_EQ(SpawnQueue[0].x, 420);
    EXPECT_EQ(SpawnQueue[0].height, -3);
    EXPECT_EQ(SpawnQueue[0].depth, 240);
    EXPECT_EQ(SpawnQueue[0].facing, 1);
    EXPECT_EQ(SpawnQueue[0].type, 32);

    // Slot 0 is already taken, so this fills the other 127 slots and leaves no free entry.
    for (int i = 1; i < kSpawnQueueSize; ++i)
        QueueSpawn(40, float(i), 0, 300);
    // Freeing a middle slot shows the search takes the first free slot, not the end.
    SpawnQueue[5].used = 0;
    QueueSpawn(41, 1, 2, 3);
    EXPECT_EQ(SpawnQueue[5].type, 41);
    // With every slot used again, type 42 must appear nowhere.
    QueueSpawn(42, 1, 2, 3);
    for (const SpawnRequest& request : SpawnQueue)
        EXPECT_NE(request.type, 42);
}

TEST_F(FieldTest, RequestsSpawnWithin410PixelsOfTheViewCentre)
{
    QueueSpawn(33, 900, 0, 300);
    QueueSpawn(33, 100, 0, 300);
    CameraX = 0;
    SpawnFromQueue();
    EXPECT_EQ(SpawnQueue[0].used, 1);
    EXPECT_EQ(SpawnQueue[1].used, 0) << "near the view: spawned at once";
    CameraX = 170;
    SpawnFromQueue();
    EXPECT_EQ(SpawnQueue[0].used, 1);
    // Moving the camera by one pixel carries x = 900 across the 410 boundary, so the comparison is
    // exact at its edge.
    CameraX = 171;
    SpawnFromQueue();
    EXPECT_EQ(SpawnQueue[0].used, 0);
}

TEST_F(FieldTest, RequestsAtTheEndsOfTheRangeStayQueuedFarFromTheView)
{
    struct Case {
        float x;
        int32_t camera;
    };
    // Request and camera sit at opposite ends of the range, where a 32-bit difference would
    // overflow.
    for (const Case& c : { Case { 2.0e9f, -2000000000 }, Case { -2.0e9f, 2000000000 }, Case { 1.0e12f, INT32_MIN },
             Case { -1.0e12f, INT32_MAX } }) {
        SpawnQueue = {};
        QueueSpawn(33, c.x, 0, 300);
        CameraX = c.camera;
        SpawnFromQueue();
        EXPECT_EQ(SpawnQueue[0].used, 1) << c.x << " " << c.camera;
    }
}

TEST_F(FieldTest, OnlyEnemiesAFieldMustBeRidOfAreCounted)
{
    // Slots 2, 3 and 6 (types 32, 80, 80) lie in the range and 28, 31, 81 and 1000 do not, giving
    // 3.
    for (int32_t type : { 28, 31, 32, 80, 81, 1000, 80 })
        QueueSpawn(type, 0, 0, 0);
    EXPECT_EQ(CountQueuedEnemies(), 3);
    SpawnQueue[2].used = 0;
    EXPECT_EQ(CountQueuedEnemies(), 2);
}

TEST_F(FieldTest, ClearingEnemiesKillsThemAndEmptiesTableAndQueue)
{
    GameObject* enemy = CreateObject(40, 0, 10, 300, 0, 300, 0, 0, 0, 0, -1);
    EnemyObjects[3] = enemy;
    QueueSpawn(40, 1, 1, 1);
    ClearEnemies();
    EXPECT_EQ(enemy->active, 0);
    EXPECT_EQ(EnemyObjects[3], nullptr);
    EXPECT_EQ(SpawnQueue[0].used, 0);
    // A type of 0 shows the slot was reset whole, not only marked unused.
    EXPECT_EQ(SpawnQueue[0].type, 0);
}

} // namespace
