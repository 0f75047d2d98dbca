// The headless console's counter. Virtually it moves only when the program
// waits, so a run takes as long as the CPU needs and no longer; in real-time
// mode it follows the monotonic clock and waits sleep.
#pragma once

#include <chrono>
#include <cstdint>

namespace headless {

constexpr uint32_t kVsyncCounts = 7372800 / 60;  // a 60 Hz display

// The counter reading, at least `start` + 1, at which TicksBetween(start, it)
// first reaches `units` as the counter counts up (through a wrap if need be);
// returns false when no reading within one turn of the counter gets there.
bool CounterReachingUnits(uint32_t start, uint32_t units, uint32_t* reading);

class CVirtualClock {
 public:
  CVirtualClock();

  void SetRealtime(bool realtime);
  bool IsRealtime() const { return realtime; }

  // Counts since the clock started, never wrapping: what the sound device
  // drains by and what the vertical sync is phased to.
  uint64_t Now();
  uint32_t ReadCounter() { return static_cast<uint32_t>(counterOffset + Now()); }
  void SetCounter(uint32_t counts);

  // The console's waits: same results, but the counter jumps (or sleeps) to
  // the first reading that ends the busy-wait.
  uint32_t WaitTicks(uint32_t units);
  void WaitVsync();

 private:
  void AdvanceTo(uint64_t target);

  bool realtime = false;
  uint64_t virtualNow = 0;
  uint64_t counterOffset = 0;
  std::chrono::steady_clock::time_point realStart;
};

}  // namespace headless
