#pragma once
#include <cstddef>
#include <memory>

// Cooperative fibers: each has its own stack and runs only when another fiber switches to it.
// Everything happens on one thread; a fiber never moves to another thread.
namespace plat::fiber {

using Entry = void (*)(void* arg);

class Fiber;

struct FiberDeleter {
    void operator()(Fiber* fiber) const;
};
using FiberPtr = std::unique_ptr<Fiber, FiberDeleter>;

// Stacks smaller than this are raised to it: the code a fiber runs calls the C library, whose
// functions (printf alone) need far more than a few kilobytes.
inline constexpr std::size_t kMinStackSize = 256 * 1024;

// A new fiber that will call entry(arg) the first time it is switched to. The entry must never
// return; it switches away instead. Null when the stack cannot be allocated.
FiberPtr create(std::size_t stack_size, Entry entry, void* arg);

// The fiber that stands for the calling thread itself, so that other fibers can switch back to
// it. Made once per thread; later calls return the same fiber.
Fiber* convert_thread();

// The fiber running now (null before convert_thread).
Fiber* current();

// Saves the running fiber and continues `to` where it last switched away (or at its entry).
void switch_to(Fiber* to);

} // namespace plat::fiber
