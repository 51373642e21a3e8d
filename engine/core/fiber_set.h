#pragma once
#include <cstdint>

// The engine's cooperative fiber set: 32 worker fibers plus the main thread's own, set up with
// the window and torn down when it closes. A worker runs a task when one is given to its slot;
// the engine itself gives none, so in a normal run no worker is ever switched to.

using FiberTask = void (*)();

struct FiberSlot {
    FiberTask task = nullptr; // null = idle
    void* fiber = nullptr; // plat::fiber::Fiber*
    uint32_t next = 0;
    uint64_t turnStart = 0; // AppGetTime units
    float timeShare = 0.0f; // percent of a second used in the last turn
};

inline constexpr uint32_t kFiberWorkers = 32;
inline constexpr uint32_t kFiberMainSlot = 32;
inline constexpr uint32_t kFiberStackSize = 4096;

void FiberInitialize();
void FiberRelink();
bool FiberSwitch();
void FiberFinalize();

// The slot table (the main slot is kFiberMainSlot), the current slot and the running flag.
FiberSlot* FiberGetSlot(uint32_t index);
uint32_t FiberGetCurrent();
bool FiberIsRunning();
