#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Fields place their enemies, NPCs, breakable objects and treasure through spawn requests: the
// loader queues one per map part, and a request becomes a live object once the view comes near.
struct SpawnRequest {
    int32_t used = 0;
    int32_t x = 0;
    int32_t height = 0; // kept, not used when spawning
    int32_t depth = 0;
    int32_t facing = 0; // 1 left
    int32_t type = 0;
};

inline constexpr int kSpawnQueueSize = 128;
extern std::array<SpawnRequest, kSpawnQueueSize> SpawnQueue;

// Takes the first free request, facing left; dropped when all 128 are used.
void QueueSpawn(int32_t type, float x, float y, float z);
// Spawns (and frees) every request within 410 pixels of the view's centre.
void SpawnFromQueue();
// Requests for enemies a field must be rid of (types 32..80).
int32_t CountQueuedEnemies();
// Kills every object of the enemy table, empties it and the queue.
void ClearEnemies();
