// The desktop's stand-in for the console's free-running counter.
#pragma once

#include <algorithm>
#include <cstdint>

namespace desktop {

// Counts of a 7,372,800 Hz counter in that many nanoseconds, wrapping at 2^32
// as the console's does. 7,372,800 / 10^9 = 576 / 78125; the split keeps the
// product from overflowing however long the program runs.
inline uint32_t CountsFromNanoseconds(uint64_t nanoseconds) {
  return static_cast<uint32_t>((nanoseconds / 78125) * 576 + (nanoseconds % 78125) * 576 / 78125);
}

// A wait sleeps through all but its last kSpinUnits (0.2 ms), which it spins,
// because a sleep may overrun by about that much; so any wait of a
// millisecond or more sleeps. No sleep is longer than kLongestSleepUnits, so
// the window answers during long waits.
//
// While nothing shown depends on the moment a wait ends (the window
// minimised, a still menu shown at its lower rate) a wait is not `exact`: it
// spins not at all, since a late wake-up costs nothing there and a spin costs
// a core's time, and sleeps up to a frame period in one piece, since the
// polls between frames handle the window's events anyway.
constexpr uint32_t kSpinUnits = 2;
constexpr uint32_t kLongestSleepUnits = 50;
constexpr uint32_t kLongestIdleSleepUnits = 130;

// Units (0.1 ms) to sleep with `left` units of a wait still to go; 0: spin.
inline uint32_t SleepUnits(uint32_t left, bool exact = true) {
  if (!exact) return std::min(left, kLongestIdleSleepUnits);
  return left > kSpinUnits ? std::min(left - kSpinUnits, kLongestSleepUnits) : 0;
}

}  // namespace desktop
