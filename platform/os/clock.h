#pragma once

// Frame pacing needs a clock with real fraction bits: whole milliseconds turn 60 fps into 58.8.
// Headless runs use a virtual clock that only moves when told, so nothing waits on real time.
namespace plat::clock {

double now_ms(); // monotonic milliseconds with fraction bits
void sleep_ms(double ms); // real: sleeps; virtual: advances the clock instead
void use_virtual(bool on); // headless runs and tests; virtual by default when TESSALY_HEADLESS=1
bool is_virtual();
void advance_ms(double ms); // virtual only

} // namespace plat::clock
