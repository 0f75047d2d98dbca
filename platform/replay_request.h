// A recorded game the user asked a program to play back (`game --replay
// FILE`, `game-headless --replay FILE`), named by the back end before the
// program runs.
#pragma once

enum class ReplayMode {
  kNone,   // play as usual
  kCheck,  // re-run it as fast as the back end goes and report the result
  kWatch,  // show it with picture and sound until the user presses START
};

// Null or empty path: play as usual.
void RequestReplay(const char* path, ReplayMode mode);
ReplayMode RequestedReplayMode();
const char* RequestedReplayPath();
