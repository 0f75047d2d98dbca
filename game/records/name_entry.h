// The three letters of a new high score, chosen with the stick: UP and DOWN
// change the letter under the cursor (held, they repeat), LEFT and RIGHT
// move the cursor, A or START confirms. Drawn in the game-over panel, in
// place of the game-over menu until confirmed.
#pragma once

#include <cstdint>

class CNameEntry {
 public:
  void Start();
  // Once per displayed frame; true on the frame the letters are confirmed.
  bool Run(int rank, uint16_t* buffer);
  const char* Letters() const { return letters; }

 private:
  // One press and the repeats of a held direction.
  bool Repeats(bool held, int32_t* heldFrames);

  char letters[4] = "AAA";
  int cursor = 0;
  bool started = false;
  bool confirmHeld = true;
  int32_t upFrames = 0, downFrames = 0, leftFrames = 0, rightFrames = 0;
  int32_t pulse = 31;
  int32_t pulseStep = -1;
};
