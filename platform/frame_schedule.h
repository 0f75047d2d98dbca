// When a finished frame may be handed over. The console counts the frame
// period from the end of the previous hand-over, so whatever the hand-over
// costs is added to every frame; there it costs little and the rule is part of
// the game's timing. A desktop, where showing a frame takes long and varies,
// keeps an absolute schedule instead: one frame per period of wall time, the
// showing included.
#pragma once

#include <cstdint>

enum class FrameScheduleRule { FromLastHandOver, Absolute };

// The rule of this program's back end; the console's until a back end that
// wants the absolute schedule sets it when it opens.
FrameScheduleRule CurrentFrameScheduleRule();
void SetFrameScheduleRule(FrameScheduleRule rule);

// The schedule's arithmetic on counter readings (7,372,800 counts per second,
// wrapping at 2^32), free of any clock so it can be checked on a fake one.
class CFrameSchedule {
 public:
  // Units of 0.1 ms to wait, at counter reading `now`, before the next frame
  // of a `period`-unit schedule is handed over.
  uint32_t UnitsToWait(FrameScheduleRule rule, uint32_t now, uint32_t period);
  // The counter reading right after the hand-over.
  void HandedOver(FrameScheduleRule rule, uint32_t now, uint32_t period);

  // An absolute schedule more than this many periods behind forgets the
  // debt: a machine that cannot keep up runs as fast as it can instead of
  // sprinting later to make up the lost frames.
  static constexpr uint32_t kPeriodsOfDebtKept = 2;

 private:
  bool started = false;
  uint32_t lastHandOver = 0;  // FromLastHandOver: the end of the last one
  uint32_t due = 0;           // Absolute: when the next frame is due
};
