// The game's one menu, immediate-mode: the caller draws the panel and calls
// Run once per displayed frame; -1 means nothing has been chosen yet.
#pragma once

#include <cstdint>

class CMenu {
 public:
  static CMenu* Instance();

  // Mode 0 pause, 1 game over, 3 title. Returns the chosen item's index or -1.
  int Run(int mode);

  int32_t selected = 0;
  int32_t pulse = 31;
  int32_t pulseStep = -1;
  int32_t pendingAction = 0;
  int32_t repeatCount = 0;
  uint8_t inSettings = 0;
  uint8_t buttonHeld = 0;
  int32_t chosenLevel = 0;

 private:
  CMenu() = default;
};
