// A smoke-test aid: ZV_SMOKE_EVENTS=FILE names a script of window events to
// push through SDL's own event queue at given shown frames, so the tests
// drive the desktop programs as a user would without a real display. One
// step per line, "FRAME ACTION [ARGUMENT]", "#" starts a comment:
//   down KEY, up KEY, tap KEY   a key by its SDL name ("Escape", "Return",
//                               "Left Alt", "Down"); a tap is pressed and
//                               released before the next poll
//   focus-lost, minimise        the window loses the focus / is minimised
//   state FILE                  appends the program's state summary to FILE
//   time FILE                   appends the frame number, the monotonic clock
//                               and the program's CPU time in milliseconds
//                               (for benchmarks)
#pragma once

#include <cstdint>

namespace desktop {

// Reads the script named by ZV_SMOKE_EVENTS, if any. False, after one line on
// stderr, when it cannot be read or a line is not understood.
bool LoadSmokeScript(const char* programName);
// Runs the steps due at this shown frame (counted from 1).
void RunSmokeSteps(long frame, uint32_t windowId);

}  // namespace desktop
