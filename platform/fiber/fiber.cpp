/*
 * Implements cooperative fibers with ucontext. create maps a stack with a guard page and prepares
 * a context that starts in trampoline. convert_thread wraps the calling thread's own stack as a
 * fiber. switch_to swaps contexts, while tls_current tracks which fiber runs. Under the address
 * sanitizer, each switch tells the sanitizer which stack runs next. The current pointer is per
 * thread, and switch_to does nothing until convert_thread has run.
 */
#include "platform/fiber/fiber.h"

#include <cstdlib>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define TESSALY_FIBER_ASAN 1
#endif

namespace plat::fiber {

class Fiber {
public:
    ucontext_t context {};
    Entry entry = nullptr;
    void* arg = nullptr;
    // The mapping holds a guard page below the stack, so an overflow faults at once instead of
    // overwriting whatever lies next to it.
    void* mapping = nullptr;
    std::size_t mapping_size = 0;
    // The usable stack, for the address sanitizer's bookkeeping.
    const void* stack_bottom = nullptr;
    std::size_t stack_size = 0;

    Fiber() = default;
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;
    ~Fiber()
    {
        if (mapping)
            munmap(mapping, mapping_size);
    }
};

namespace {

    // The fiber running on this thread. switch_to updates it before swapping, so trampoline and
    // current() both see the new fiber.
    thread_local Fiber* tls_current = nullptr;
    // Stands for the thread itself. Its mapping stays null, so destroying it never unmaps the
    // thread's stack.
    thread_local Fiber tls_thread_fiber;
    thread_local bool tls_converted = false;

    // Paired with the finish_switch that runs once control comes back. fake_stack carries the
    // sanitizer's saved state across the swap.
    void start_switch([[maybe_unused]] void** fake_stack, [[maybe_unused]] const Fiber* to)
    {
#ifdef TESSALY_FIBER_ASAN
        __sanitizer_start_switch_fiber(fake_stack, to->stack_bottom, to->stack_size);
#endif
    }

    void finish_switch([[maybe_unused]] void* fake_stack)
    {
#ifdef TESSALY_FIBER_ASAN
        const void* from_bottom = nullptr;
        std::size_t from_size = 0;
        __sanitizer_finish_switch_fiber(fake_stack, &from_bottom, &from_size);
#endif
    }

    void trampoline()
    {
        // A fiber's first run does not return from swapcontext, so the finish step happens here,
        // with no saved state to restore.
        finish_switch(nullptr);
        Fiber* self = tls_current;
        // switch_to set tls_current to this fiber just before the swap, which is how the entry
        // finds its own arg.
        self->entry(self->arg);
        // An entry that returns has nowhere to go: there is no fiber to resume by default.
        std::abort();
    }

    std::size_t page_size()
    {
        long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::size_t>(size) : 4096;
    }

} // namespace

void FiberDeleter::operator()(Fiber* fiber) const { std::default_delete<Fiber>()(fiber); }

FiberPtr create(std::size_t stack_size, Entry entry, void* arg)
{
    if (!entry)
        return nullptr;
    const std::size_t page = page_size();
    std::size_t size = stack_size < kMinStackSize ? kMinStackSize : stack_size;
    // Rounds up to whole pages. With 4096-byte pages, a 4096 request is first raised to 262144,
    // and 300000 becomes 303104.
    size = (size + page - 1) / page * page;

    // Owned by FiberPtr from here on, so each early return below unmaps and frees what was made.
    FiberPtr fiber(std::make_unique<Fiber>().release());
    fiber->mapping_size = size + page;
    void* mapping
        = mmap(nullptr, fiber->mapping_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    fiber->mapping = mapping;
    // The lowest page of the mapping becomes the guard, and the usable stack starts one page above
    // it.
    if (mprotect(mapping, page, PROT_NONE) != 0)
        return nullptr;

    fiber->entry = entry;
    fiber->arg = arg;
    fiber->stack_bottom = static_cast<char*>(mapping) + page;
    fiber->stack_size = size;
    if (getcontext(&fiber->context) != 0)
        return nullptr;
    fiber->context.uc_stack.ss_sp = const_cast<void*>(fiber->stack_bottom);
    fiber->context.uc_stack.ss_size = size;
    // There is no uc_link, because trampoline aborts instead of returning into another context.
    fiber->context.uc_link = nullptr;
    makecontext(&fiber->context, trampoline, 0);
    return fiber;
}

Fiber* convert_thread()
{
    if (!tls_converted) {
        // Set before the query, so a failed query is never retried and later calls return the same
        // fiber.
        tls_converted = true;
        pthread_attr_t attr;
        // If the stack bounds cannot be read they stay zero, which matters only for the
        // sanitizer's bookkeeping.
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* bottom = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attr, &bottom, &size) == 0) {
                tls_thread_fiber.stack_bottom = bottom;
                tls_thread_fiber.stack_size = size;
            }
            pthread_attr_destroy(&attr);
        }
        tls_current = &tls_thread_fiber;
    }
    return &tls_thread_fiber;
}

Fiber* current() { return tls_current; }

void switch_to(Fiber* to)
{
    Fiber* from = tls_current;
    // Switching with no current fiber, to null, or to the running fiber returns without doing
    // anything.
    if (!to || !from || to == from)
        return;
    tls_current = to;
    void* fake_stack = nullptr;
    start_switch(&fake_stack, to);
    // This call returns only when some fiber switches back here, and finish_switch then runs on
    // this stack.
    swapcontext(&from->context, &to->context);
    finish_switch(fake_stack);
}

} // namespace plat::fiber
