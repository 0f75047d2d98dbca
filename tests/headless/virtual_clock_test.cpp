#include "platform/backends/headless/virtual_clock.h"

#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"
#include "platform/hardware.h"
#include "platform/ticks.h"

namespace headless {
namespace {

// A wait must end on the first counter reading that satisfies the busy-wait,
// so that virtual runs keep the console's timing to the count.
TEST(VirtualClockTest, WaitTicksEndsOnTheFirstReadingThatReachesTheUnits) {
  const uint32_t starts[] = {0,           12345,       0xFFFFFFFFu - 999, 0xFFFFFFFFu - 368,
                             0xFFFFFFFFu, 0x80000000u, 0xFFFF0000u};
  const uint32_t units[] = {1, 2, 130, 2000, 10000};
  for (uint32_t start : starts) {
    for (uint32_t wanted : units) {
      SCOPED_TRACE(testing::Message() << "start " << start << " units " << wanted);
      CVirtualClock clock;
      clock.SetCounter(start);
      const uint64_t before = clock.Now();
      EXPECT_EQ(wanted, clock.WaitTicks(wanted));
      const uint32_t reading = clock.ReadCounter();
      EXPECT_EQ(wanted, TicksBetween(start, reading));
      EXPECT_LT(TicksBetween(start, reading - 1), wanted);
      EXPECT_EQ(uint32_t(reading - start), clock.Now() - before);
    }
  }
}

TEST(VirtualClockTest, RoundingAndWrapMatchTheConsole) {
  CVirtualClock clock;
  clock.SetCounter(1000);
  clock.WaitTicks(1);
  EXPECT_EQ(1000u + 369, clock.ReadCounter());  // 368 counts still round to 0
  clock.SetCounter(5000);
  clock.WaitTicks(2);
  EXPECT_EQ(5000u + 737 + 369, clock.ReadCounter());

  // 1000 counts before the wrap, 2 units are reached 1000 counts after it:
  // across a wrap whole units of 736 counts are taken.
  const uint32_t start = 0u - 1000;
  clock.SetCounter(start);
  EXPECT_EQ(2u, clock.WaitTicks(2));
  EXPECT_EQ(472u, clock.ReadCounter());  // 1000 + 472 = 2 * 736
  EXPECT_EQ(2u, TicksBetween(start, 1000));
}

TEST(VirtualClockTest, OnlyWaitsMoveTheCounter) {
  CVirtualClock clock;
  clock.SetCounter(777);
  EXPECT_EQ(777u, clock.ReadCounter());
  EXPECT_EQ(777u, clock.ReadCounter());
  EXPECT_EQ(0u, clock.WaitTicks(0));
  EXPECT_EQ(777u, clock.ReadCounter());
}

TEST(VirtualClockTest, VsyncWaitsForTheNextSixtiethOfASecond) {
  CVirtualClock clock;
  clock.WaitVsync();  // already at the sync level at time 0
  EXPECT_EQ(0u, clock.Now());
  clock.WaitTicks(1);
  clock.WaitVsync();
  EXPECT_EQ(kVsyncCounts, clock.Now());
  clock.WaitTicks(170);  // just over one display period
  clock.WaitVsync();
  EXPECT_EQ(3u * kVsyncCounts, clock.Now());
  EXPECT_EQ(7372800u, 60 * kVsyncCounts);
}

TEST(VirtualClockTest, AWaitTheCounterCannotSatisfyStillEnds) {
  // No reading within one turn of the counter is 6,000,000 units from its
  // start; the console would spin forever.
  CVirtualClock clock;
  clock.SetCounter(100);
  uint32_t reading;
  EXPECT_FALSE(CounterReachingUnits(100, 6000000, &reading));
  EXPECT_EQ(6000000u, clock.WaitTicks(6000000));
  EXPECT_EQ(uint64_t{6000000} * kCountsPerUnit, clock.Now());
}

TEST(VirtualClockTest, HardwareOperationsUseTheVirtualCounter) {
  SetCounter(0u - 300);
  const uint32_t start = ReadTicks();
  EXPECT_EQ(0u, TicksElapsed(start));
  EXPECT_EQ(130u, WaitTicks(130));
  EXPECT_EQ(130u, TicksElapsed(start));
  EXPECT_EQ(Counter(), ReadTicks());
  EXPECT_LT(ReadTicks(), start);  // wrapped
}

}  // namespace
}  // namespace headless
