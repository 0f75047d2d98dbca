// The console counter's arithmetic, shared by every back end so that time
// means the same everywhere: 737 counts are one unit of 0.1 ms.
#pragma once

#include <cstdint>

constexpr uint32_t kCountsPerSecond = 7372800;
constexpr uint32_t kCountsPerUnit = 737;

// Units from start to now. Forward readings round to the nearest unit; a
// reading behind the start means the counter wrapped, and then whole units of
// 736 counts are taken (the console's own shortcut, kept for equal timing).
inline uint32_t TicksBetween(uint32_t start, uint32_t now) {
  if (now > start) return (now - start + 368) / 737;
  if (now < start) return ((now >> 2) - (start >> 2) + 0x40000000u) / 184;
  return 0;
}
