// The desktop's stand-in for the console's free-running counter.
#pragma once

#include <cstdint>

namespace desktop {

// Counts of a 7,372,800 Hz counter in that many nanoseconds, wrapping at 2^32
// as the console's does. 7,372,800 / 10^9 = 576 / 78125; the split keeps the
// product from overflowing however long the program runs.
inline uint32_t CountsFromNanoseconds(uint64_t nanoseconds) {
  return static_cast<uint32_t>((nanoseconds / 78125) * 576 + (nanoseconds % 78125) * 576 / 78125);
}

}  // namespace desktop
