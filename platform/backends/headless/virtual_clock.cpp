#include "platform/backends/headless/virtual_clock.h"

#include <thread>

#include "platform/ticks.h"

namespace headless {

bool CounterReachingUnits(uint32_t start, uint32_t units, uint32_t* reading) {
  // Forward readings round to the nearest unit, so `units` needs 368 counts
  // less than units * 737.
  const uint64_t forward = uint64_t{units} * kCountsPerUnit - (units > 0 ? 368 : 0);
  const uint64_t firstForward = forward > 0 ? forward : 1;
  if (uint64_t{start} + firstForward <= UINT32_MAX) {
    *reading = static_cast<uint32_t>(start + firstForward);
    return true;
  }
  // Past the wrap a reading counts whole units of 736 counts from start.
  const int64_t quarters = int64_t{units} * 184 - (int64_t{0x40000000} - int64_t{start >> 2});
  const uint64_t wrapped = quarters > 0 ? uint64_t(quarters) * 4 : 0;
  if (wrapped >= start) return false;
  *reading = static_cast<uint32_t>(wrapped);
  return true;
}

CVirtualClock::CVirtualClock() : realStart(std::chrono::steady_clock::now()) {}

void CVirtualClock::SetRealtime(bool on) {
  const uint32_t counter = ReadCounter();
  realtime = on;
  if (on) {
    realStart = std::chrono::steady_clock::now();
    virtualNow = 0;
  }
  SetCounter(counter);
}

uint64_t CVirtualClock::Now() {
  if (!realtime) return virtualNow;
  const uint64_t ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                std::chrono::steady_clock::now() - realStart)
                                                .count());
  // Split so the product cannot overflow in any realistic run length.
  const uint64_t perSecond = 1000000000;
  return ns / perSecond * kCountsPerSecond + ns % perSecond * kCountsPerSecond / perSecond;
}

void CVirtualClock::SetCounter(uint32_t counts) {
  counterOffset = uint64_t{counts} - Now();
}

void CVirtualClock::AdvanceTo(uint64_t target) {
  if (!realtime) {
    if (target > virtualNow) virtualNow = target;
    return;
  }
  const uint64_t perSecond = 1000000000;
  // Round up, so that after the sleep Now() is at least the target.
  const uint64_t ns =
      target / kCountsPerSecond * perSecond +
      (target % kCountsPerSecond * perSecond + kCountsPerSecond - 1) / kCountsPerSecond;
  std::this_thread::sleep_until(realStart + std::chrono::nanoseconds(ns));
  while (Now() < target) std::this_thread::yield();
}

uint32_t CVirtualClock::WaitTicks(uint32_t units) {
  const uint64_t now = Now();
  const uint32_t start = static_cast<uint32_t>(counterOffset + now);
  if (units == 0) return 0;
  uint32_t reading;
  if (!CounterReachingUnits(start, units, &reading)) {
    // The console would wait forever (no reading within one turn of the
    // counter gets that far); here the wait lasts the time asked for.
    AdvanceTo(now + uint64_t{units} * kCountsPerUnit);
    return units;
  }
  AdvanceTo(now + static_cast<uint32_t>(reading - start));
  return TicksBetween(start, ReadCounter());
}

void CVirtualClock::WaitVsync() {
  const uint64_t now = Now();
  if (now % kVsyncCounts == 0) return;  // already at the sync level
  AdvanceTo((now / kVsyncCounts + 1) * kVsyncCounts);
}

}  // namespace headless
