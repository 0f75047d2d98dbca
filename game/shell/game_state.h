// The flags and counters the whole game consults.
#pragma once

#include <cstdint>

class CGameState {
 public:
  static CGameState* Instance();
  // Back to the state of a new instance: the one reset tests start from.
  void Reinitialise() { *this = CGameState(); }

  uint8_t paused = 0;
  uint8_t gameOver = 0;
  uint8_t tutorialMode = 1;
  uint32_t frameCount = 0;  // displayed frames of the current level
  int32_t highestLevel = 0;

 private:
  CGameState() = default;
};
