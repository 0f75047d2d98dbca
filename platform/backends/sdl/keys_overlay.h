// The desktop's keys, named over the presented picture for the first seconds
// of the game: the title screen speaks of the console's joystick and
// buttons, and a desktop player needs to know which keys those are. Drawn on
// a copy of the frame: the game's own frame stays as the rules draw it.
#pragma once

#include <cstdint>

namespace desktop {

// How long the keys stay on screen after the game's first frame is shown.
constexpr uint32_t kKeysShownMs = 8000;

class KeysOverlay {
 public:
  // The first frame is shown at `nowMs`; later calls change nothing.
  void Start(uint32_t nowMs);
  bool Visible(uint32_t nowMs) const;
  // Draws the panel into a 320 x 240 RGB565 picture, inside rows
  // kKeysPanelTop .. kKeysPanelBottom.
  void Draw(uint16_t* picture) const;

 private:
  bool started = false;
  uint32_t startedAt = 0;
};

// Over the tutorial corridor, below the title picture's guide and above the
// PRESS "START" prompt.
constexpr int kKeysPanelTop = 166;
constexpr int kKeysPanelBottom = 202;

}  // namespace desktop
