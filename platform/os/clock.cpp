/*
 * Gives the program one millisecond clock as a double, either the monotonic system clock counted
 * from its first reading plus an offset, or a virtual value that moves only when advanced. All
 * state lives in function-local statics, so the first use fixes the start reading and reads the
 * environment once to choose the starting mode. use_virtual carries the current time across each
 * switch, seeding the virtual value from the real one or raising the real offset. sleep_ms and
 * sleep_until_ms sleep in real mode and advance the virtual value instead.
 */
#include "platform/os/clock.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sched.h>

namespace plat::clock {
namespace {

    // Readings are counted from the first, so the doubles stay small and keep their fraction bits.
    const timespec& first_reading()
    {
        static const timespec start = [] {
            timespec ts {};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            return ts;
        }();
        return start;
    }

    double real_now_ms()
    {
        const timespec& start = first_reading();
        timespec ts {};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // The nanosecond part may be negative: 2 s 100 ns read against a start of 1 s 900 ns gives
        // 1000 ms plus -0.0008 ms, which is 999.9992 ms, the right difference.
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
    // Written as !(ms > 0) so that NaN takes the yield path along with zero and negative waits.
    if (!(ms > 0.0)) {
        sched_yield();
        return;
    }
    timespec left {};
    left.tv_sec = static_cast<time_t>(ms / 1000.0);
    // Example: 1500.5 ms gives tv_sec 1 and tv_nsec 500500000; the clamp below stops rounding from
    // reaching a full second, which nanosleep rejects.
    left.tv_nsec = static_cast<long>((ms - static_cast<double>(left.tv_sec) * 1000.0) * 1'000'000.0);
    if (left.tv_nsec >= 1'000'000'000L)
        left.tv_nsec = 999'999'999L;
    // On EINTR nanosleep stores the time still to go in left, so each retry sleeps only the
    // remainder.
    while (nanosleep(&left, &left) == -1 && errno == EINTR) { }
}

void sleep_until_ms(double deadline)
{
    if (virtual_on()) {
        advance_ms(deadline - virtual_now().load());
        return;
    }
    // The monotonic time at which real_ms() reads the deadline, rounded up to the nanosecond.
    const double from_start = deadline - real_offset().load();
    // A deadline already reached, or NaN, returns without sleeping.
    if (!(from_start > real_now_ms()))
        return;
    const timespec& start = first_reading();
    const auto whole_ms = static_cast<int64_t>(from_start);
    // Example: from_start 2500.25 with a start tv_nsec of 900000000 gives ns = 900000000 +
    // 500000000 + 250000 = 1400250000, so one second carries into tv_sec and tv_nsec is 400250000.
    int64_t ns = static_cast<int64_t>(start.tv_nsec) + (whole_ms % 1000) * 1'000'000
        + static_cast<int64_t>(std::ceil((from_start - static_cast<double>(whole_ms)) * 1'000'000.0));
    timespec at {};
    at.tv_sec = start.tv_sec + static_cast<time_t>(whole_ms / 1000) + static_cast<time_t>(ns / 1'000'000'000);
    at.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) { }
}

void use_virtual(bool on)
{
    // Switching keeps time running on from where the other source was, never backwards.
    if (on && !virtual_on()) {
        virtual_now() = real_ms();
    } else if (!on && virtual_on()) {
        // Only virtual time that ran ahead raises the offset; if real time has passed it, the
        // clock jumps forward instead.
        double behind = virtual_now().load() - real_ms();
        if (behind > 0.0)
            real_offset().fetch_add(behind);
    }
    virtual_on() = on;
}

bool is_virtual() { return virtual_on(); }

void advance_ms(double ms)
{
    // Zero, negative and NaN steps are ignored, and so is any step in real mode.
    if (!virtual_on() || !(ms > 0.0))
        return;
    virtual_now().fetch_add(ms);
}

} // namespace plat::clock
