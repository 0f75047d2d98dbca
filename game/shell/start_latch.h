// START while playing: the pause menu opens on the release, not on the press,
// so a held START never counts twice and the menu does not see the press
// that opened it.
#pragma once

class CStartLatch {
 public:
  // Once per pass of the frame loop, with START's held flag of that pass.
  void Step(bool startHeld);
  // The START now down has been used for something else (going on to the
  // next level): it opens nothing, and the latch waits for its release.
  void Consume();

  bool armed = false;
  bool spent = false;
};
