/*
 * Runs tasks cooperatively on 32 worker fibers and the main thread's own, in slots 0 to 32 chained
 * into a ring by each slot's next index. FiberSwitch times the current turn and passes control to
 * the next slot. A worker whose task ends clears it, relinks and passes the turn on. FiberFinalize
 * stops the run, lets remaining tasks end, then destroys the workers.
 */
#include "engine/core/fiber_set.h"
#include "engine/core/frame_link.h"

#include "platform/fiber/fiber.h"

#include <array>

namespace {

std::array<FiberSlot, kFiberWorkers + 1> g_slots {};
std::array<plat::fiber::FiberPtr, kFiberWorkers> g_workers;
uint32_t g_current = kFiberMainSlot;
bool g_running = false;

// The main slot always counts as busy: it is the thread itself.
void MainFiberMarker() { }

bool HasTask(const FiberSlot& slot) { return slot.task != nullptr; }

plat::fiber::Fiber* FiberOf(uint32_t index) { return static_cast<plat::fiber::Fiber*>(g_slots[index].fiber); }

void SwitchToCurrentsNext()
{
    FiberSlot& slot = g_slots[g_current];
    g_current = slot.next;
    plat::fiber::switch_to(FiberOf(g_current));
}

// Never returns; when the fiber is resumed with a new task set, the loop runs it.
void FiberProc(void* arg)
{
    auto* slot = static_cast<FiberSlot*>(arg);
    for (;;) {
        if (slot->task)
            slot->task();
        slot->timeShare = 0.0f;
        slot->task = nullptr;
        FiberRelink();
        SwitchToCurrentsNext();
        g_slots[g_current].turnStart = AppGetTime();
    }
}

} // namespace

void FiberInitialize()
{
    g_running = true;
    g_current = kFiberMainSlot;
    g_slots.fill(FiberSlot {});
    for (uint32_t i = 0; i < kFiberWorkers; ++i) {
        g_workers[i] = plat::fiber::create(kFiberStackSize, FiberProc, &g_slots[i]);
        g_slots[i].fiber = g_workers[i].get();
    }
    g_slots[kFiberMainSlot].fiber = plat::fiber::convert_thread();
    // The marker task keeps the main slot in the ring even when no worker holds a task.
    g_slots[kFiberMainSlot].task = MainFiberMarker;
    FiberRelink();
}

void FiberRelink()
{
    constexpr uint32_t count = kFiberWorkers + 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (!HasTask(g_slots[i]))
            continue;
        for (uint32_t step = 1; step <= count; ++step) {
            // Wraps past slot 32 to 0: with tasks at 3 and 7, main links to 3, 3 to 7, and 7 back
            // to main.
            const uint32_t candidate = (i + step) % count;
            if (HasTask(g_slots[candidate])) {
                g_slots[i].next = candidate;
                break;
            }
        }
    }
}

bool FiberSwitch()
{
    FiberSlot& slot = g_slots[g_current];
    // Percent of one time unit spent: 250 elapsed with a unit of 1000 gives 25.
    slot.timeShare = static_cast<float>(
        static_cast<double>(AppGetTime() - slot.turnStart) * 100.0 / static_cast<double>(AppGetTimeUnit()));
    if (slot.next != g_current && FiberOf(slot.next)) {
        SwitchToCurrentsNext();
        g_slots[g_current].turnStart = AppGetTime();
    }
    return g_running;
}

void FiberFinalize()
{
    g_running = false;
    // Let every worker that still holds a task run it to its end.
    while (g_slots[kFiberMainSlot].fiber && g_slots[kFiberMainSlot].next != kFiberMainSlot) {
        if (!FiberOf(g_slots[kFiberMainSlot].next))
            break;
        FiberSwitch();
    }
    // Only worker slots are cleared, so the main slot keeps its fiber.
    for (uint32_t i = 0; i < kFiberWorkers; ++i) {
        g_workers[i].reset();
        g_slots[i] = FiberSlot {};
    }
}

FiberSlot* FiberGetSlot(uint32_t index) { return index <= kFiberMainSlot ? &g_slots[index] : nullptr; }

uint32_t FiberGetCurrent() { return g_current; }

bool FiberIsRunning() { return g_running; }
