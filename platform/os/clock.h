#pragma once

// Frame pacing needs a clock with real fraction bits: whole milliseconds turn 60 fps into 58.8.
// Headless runs use a virtual clock that only moves when told, so nothing waits on real time.
namespace plat::clock {

double now_ms(); // monotonic milliseconds with fraction bits
void sleep_ms(double ms); // real: sleeps; virtual: advances the clock instead
// Sleeps until now_ms() reads `deadline` or later: on the real clock a sleep to an absolute time
// on the monotonic clock, so a late wake-up or an interruption never adds to the wait and no
// time need be spun; on the virtual clock a jump to the deadline. Returns at once when past it.
void sleep_until_ms(double deadline);
void use_virtual(bool on); // headless runs and tests; virtual by default when TESSALY_HEADLESS=1
bool is_virtual();
void advance_ms(double ms); // virtual only

} // namespace plat::clock
