/*
 * Keeps a fixed table of pending spawns and turns them into enemies once the view comes near.
 * QueueSpawn fills the first free slot of the shared SpawnQueue. SpawnFromQueue checks each used
 * slot against CameraX and spawns and frees the near ones. CountQueuedEnemies counts the used
 * slots whose type lies in the field-enemy range. ClearEnemies kills every object in EnemyObjects
 * and resets the whole queue to zero.
 */
#include "game/field/actors/spawn_queue.h"

#include <cstdlib>

#include "game/field/actors/enemies.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/field/stage/map_parts.h"

std::array<SpawnRequest, kSpawnQueueSize> SpawnQueue {};

namespace {

int32_t Truncate(float value)
{
    int32_t out = 0;
    // MapCoordinate fills out; the tests show 420.9 becoming 420 and -3.5 becoming -3.
    MapCoordinate(value, out);
    return out;
}

} // namespace

void QueueSpawn(int32_t type, float x, float y, float z)
{
    for (SpawnRequest& request : SpawnQueue) {
        if (request.used != 0)
            continue;
        // A full queue falls out of the loop, so the request is dropped without notice.
        request = SpawnRequest { 1, Truncate(x), Truncate(y), Truncate(z), 1, type };
        return;
    }
}

void SpawnFromQueue()
{
    constexpr int64_t kReach = 410;
    for (SpawnRequest& request : SpawnQueue) {
        if (request.used == 0)
            continue;
        // In 64 bits: a damaged part file may place a request anywhere in the i32 range.
        if (std::llabs(int64_t(request.x) - CameraX - kScreenWidth / 2) >= kReach)
            continue;
        // The slot is freed before spawning, so each request spawns once; height is not passed on.
        request.used = 0;
        SpawnEnemy(request.type, request.x, 0, request.depth, request.facing, 0);
    }
}

int32_t CountQueuedEnemies()
{
    int32_t count = 0;
    for (const SpawnRequest& request : SpawnQueue) {
        if (request.used != 0 && request.type >= kFirstFieldEnemy && request.type <= kLastFieldEnemy)
            ++count;
    }
    return count;
}

void ClearEnemies()
{
    for (GameObject*& enemy : EnemyObjects) {
        KillObject(enemy);
        enemy = nullptr;
    }
    SpawnQueue = {};
}
