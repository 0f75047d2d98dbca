// The frame schedule's arithmetic on a fake counter: the console's period
// from the end of the last hand-over, and the desktop's absolute schedule
// that counts the hand-over in and falls behind gracefully.
#include "platform/frame_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ticks.h"

namespace {

constexpr uint32_t kPeriod = 130;  // 13.0 ms
constexpr uint32_t kPeriodCounts = kPeriod * kCountsPerUnit;

// A program loop on a fake counter: each frame takes `work` counts before
// Present, waits what the schedule says and then `handOver` counts to show.
struct FakeLoop {
  FrameScheduleRule rule;
  uint32_t now;
  CFrameSchedule schedule;
  std::vector<uint32_t> shownAt;

  void Frame(uint32_t work, uint32_t handOver) {
    now += work;
    now += schedule.UnitsToWait(rule, now, kPeriod) * kCountsPerUnit;
    shownAt.push_back(now);
    now += handOver;
    schedule.HandedOver(rule, now, kPeriod);
  }
  // Counts between the first and the last frame shown, per frame.
  double MeanPeriod() const {
    return static_cast<double>(shownAt.back() - shownAt.front()) / (shownAt.size() - 1);
  }
};

TEST(FrameSchedule, TheConsoleCountsThePeriodFromTheEndOfTheHandOver) {
  FakeLoop loop{FrameScheduleRule::FromLastHandOver, 1000, {}, {}};
  for (int i = 0; i < 20; ++i) loop.Frame(10 * kCountsPerUnit, 40 * kCountsPerUnit);
  // 13.0 ms plus the 4 ms hand-over, every frame.
  EXPECT_NEAR(loop.MeanPeriod(), kPeriodCounts + 40 * kCountsPerUnit, kCountsPerUnit);
}

TEST(FrameSchedule, TheDesktopKeepsOneFramePerPeriodWhateverShowingCosts) {
  // Work and hand-over of 1 + 0, 5 + 4 and 2 + 10.5 ms: all fit in 13 ms.
  const uint32_t costs[][2] = {{10, 0}, {50, 40}, {20, 105}};
  for (const auto& cost : costs) {
    // Start just before the counter wraps: the schedule must not notice.
    FakeLoop loop{FrameScheduleRule::Absolute, 0xFFFF0000u, {}, {}};
    for (int i = 0; i < 200; ++i) loop.Frame(cost[0] * kCountsPerUnit, cost[1] * kCountsPerUnit);
    EXPECT_NEAR(loop.MeanPeriod(), kPeriodCounts, kCountsPerUnit / 10)
        << cost[0] << " + " << cost[1] << " units";
    // No frame comes early on the schedule.
    for (size_t i = 1; i < loop.shownAt.size(); ++i) {
      EXPECT_GE(loop.shownAt[i] - loop.shownAt[0] + kCountsPerUnit / 2, i * kPeriodCounts) << i;
    }
  }
}

TEST(FrameSchedule, OneSlowFrameIsMadeUpAndTheRateHolds) {
  FakeLoop loop{FrameScheduleRule::Absolute, 0, {}, {}};
  for (int i = 0; i < 10; ++i) loop.Frame(20 * kCountsPerUnit, 20 * kCountsPerUnit);
  loop.Frame(200 * kCountsPerUnit, 20 * kCountsPerUnit);  // a 20 ms hiccup
  for (int i = 0; i < 10; ++i) loop.Frame(20 * kCountsPerUnit, 20 * kCountsPerUnit);
  // 21 frames in 20 periods, as if nothing had happened.
  EXPECT_NEAR(loop.shownAt.back() - loop.shownAt.front(), 20.0 * kPeriodCounts, kCountsPerUnit);
}

TEST(FrameSchedule, AMachineThatCannotKeepUpRunsAsFastAsItCanAndDoesNotSprintLater) {
  FakeLoop loop{FrameScheduleRule::Absolute, 0, {}, {}};
  // 20 ms a frame for a while: no waiting at all.
  for (int i = 0; i < 50; ++i) loop.Frame(100 * kCountsPerUnit, 100 * kCountsPerUnit);
  EXPECT_NEAR(loop.MeanPeriod(), 200.0 * kCountsPerUnit, kCountsPerUnit);
  // Fast again: back to one frame per period at once, with no burst of
  // frames to make up the lost time (at most the debt kept, two periods).
  const size_t before = loop.shownAt.size();
  for (int i = 0; i < 50; ++i) loop.Frame(10 * kCountsPerUnit, 10 * kCountsPerUnit);
  int quick = 0;
  for (size_t i = before; i < loop.shownAt.size(); ++i) {
    if (loop.shownAt[i] - loop.shownAt[i - 1] < kPeriodCounts - kCountsPerUnit) ++quick;
  }
  EXPECT_LE(quick, 3);
  const uint32_t span = loop.shownAt.back() - loop.shownAt[before + 5];
  EXPECT_NEAR(span, 44.0 * kPeriodCounts, kCountsPerUnit);
}

}  // namespace
