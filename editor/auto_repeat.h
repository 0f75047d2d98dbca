// The repeat rate of the cursor and of the picker's highlight: a step on the
// first frame of a push, then one every sixth frame while it is held.
#pragma once

constexpr int kRepeatFrames = 6;

// Advances the counter (-1 = nothing held) and says whether to step now.
inline bool RepeatStep(int& counter, bool held) {
  if (!held) {
    counter = -1;
    return false;
  }
  // Kept within one period so a button held for months cannot overflow it.
  counter = (counter + 1) % kRepeatFrames;
  return counter == 0;
}

// Wraps a cursor coordinate that stepped one past either end.
inline int WrapStep(int value, int count) {
  if (value < 0) return count - 1;
  if (value >= count) return 0;
  return value;
}
