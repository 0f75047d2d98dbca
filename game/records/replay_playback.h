// Plays a recorded game's buttons back through the input poll, in place of
// the buttons the player holds, and measures the result where the recording
// measured it: at the first poll past the recorded ones, or at the game's
// own end (QUIT, NEW GAME).
#pragma once

#include <cstddef>

#include "game/records/replay_file.h"
#include "platform/input.h"

class CReplayPlayback : public CPollTap {
 public:
  // `watch`: a person is watching, whose START (pressed and let go) leaves.
  CReplayPlayback(const Replay& replay, bool watch) : replay(replay), watch(watch) {}

  uint32_t Polled(uint32_t held) override;

  // The recorded game's own end came before its polls ran out.
  void MeasureNow();
  // The recorded polls are used up or the game ended: the result is known.
  bool Measured() const { return measured; }
  // The recorded window close: the poll just given was the last, and the
  // window was closed in its pass.
  bool Closes() const { return lastGiven && replay.shell.closedAtEnd; }
  // Whether the program should stop playing now.
  bool Ends() const { return leave || (measured && !watch); }
  // The viewer pressed START to leave.
  bool Left() const { return leave; }

  int32_t score = 0;
  int32_t level = 0;
  bool gameOver = false;

 private:
  const Replay& replay;
  bool watch;
  size_t step = 0;
  uint32_t pollsInStep = 0;
  bool measured = false;
  bool lastGiven = false;
  bool viewerStart = false;
  bool leave = false;
};
