#include "platform/os/clock.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sched.h>

namespace plat::clock {
namespace {

    double real_now_ms()
    {
        timespec ts {};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Counted from the first reading so the doubles stay small and keep their fraction bits.
        static const timespec start = ts;
        return static_cast<double>(ts.tv_sec - start.tv_sec) * 1000.0
            + static_cast<double>(ts.tv_nsec - start.tv_nsec) / 1'000'000.0;
    }

    bool headless_at_start()
    {
        const char* value = std::getenv("TESSALY_HEADLESS");
        return value && std::strcmp(value, "1") == 0;
    }

    std::atomic<bool>& virtual_on()
    {
        static std::atomic<bool> on { headless_at_start() };
        return on;
    }

    std::atomic<double>& virtual_now()
    {
        static std::atomic<double> now { 0.0 };
        return now;
    }

    // Added to the real reading after a virtual stretch that ran ahead, so time never goes back.
    std::atomic<double>& real_offset()
    {
        static std::atomic<double> offset { 0.0 };
        return offset;
    }

    double real_ms() { return real_now_ms() + real_offset().load(); }

} // namespace

double now_ms() { return virtual_on() ? virtual_now().load() : real_ms(); }

void sleep_ms(double ms)
{
    if (virtual_on()) {
        advance_ms(ms);
        return;
    }
    if (!(ms > 0.0)) {
        sched_yield();
        return;
    }
    timespec left {};
    left.tv_sec = static_cast<time_t>(ms / 1000.0);
    left.tv_nsec = static_cast<long>((ms - static_cast<double>(left.tv_sec) * 1000.0) * 1'000'000.0);
    if (left.tv_nsec >= 1'000'000'000L)
        left.tv_nsec = 999'999'999L;
    while (nanosleep(&left, &left) == -1 && errno == EINTR) { }
}

void use_virtual(bool on)
{
    // Switching keeps time running on from where the other source was, never backwards.
    if (on && !virtual_on()) {
        virtual_now() = real_ms();
    } else if (!on && virtual_on()) {
        double behind = virtual_now().load() - real_ms();
        if (behind > 0.0)
            real_offset().fetch_add(behind);
    }
    virtual_on() = on;
}

bool is_virtual() { return virtual_on(); }

void advance_ms(double ms)
{
    if (!virtual_on() || !(ms > 0.0))
        return;
    virtual_now().fetch_add(ms);
}

} // namespace plat::clock
