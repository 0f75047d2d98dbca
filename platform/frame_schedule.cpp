/*
 * Keeps the back end's schedule rule and the pacing arithmetic. UnitsToWait is asked before each
 * hand-over and HandedOver after it, and the first UnitsToWait seeds the schedule from its
 * reading.
 */
#include "platform/frame_schedule.h"

#include "platform/ticks.h"

namespace {

FrameScheduleRule rule = FrameScheduleRule::FromLastHandOver;

}  // namespace

FrameScheduleRule CurrentFrameScheduleRule() {
  return rule;
}

void SetFrameScheduleRule(FrameScheduleRule newRule) {
  rule = newRule;
}

uint32_t CFrameSchedule::UnitsToWait(FrameScheduleRule rule, uint32_t now, uint32_t period) {
  if (rule == FrameScheduleRule::FromLastHandOver) {
    if (!started) {
      lastHandOver = now;
      started = true;
    }
    const uint32_t elapsed = TicksBetween(lastHandOver, now);
    return elapsed < period ? period - elapsed : 0;
  }
  const uint32_t periodCounts = period * kCountsPerUnit;
  if (!started) {
    due = now;
    started = true;
  }
  // Counter readings wrap; the difference taken as signed says which is first.
  const int32_t early = static_cast<int32_t>(due - now);
  // Rounds up, so being one count early still waits a whole unit and never hands over early.
  if (early > 0) return (static_cast<uint32_t>(early) + kCountsPerUnit - 1) / kCountsPerUnit;
  // Negated in 64 bits so the most negative difference cannot overflow.
  if (static_cast<uint32_t>(-static_cast<int64_t>(early)) > kPeriodsOfDebtKept * periodCounts) {
    due = now;  // too far behind: start the schedule afresh from now
  }
  return 0;
}

void CFrameSchedule::HandedOver(FrameScheduleRule rule, uint32_t now, uint32_t period) {
  if (rule == FrameScheduleRule::FromLastHandOver) {
    lastHandOver = now;
  } else {
    // Advances from the due time, not from now, so a late frame shortens the next wait.
    due += period * kCountsPerUnit;
  }
}
