// The overall volume, shown over the presented picture while the volume
// buttons change it. Drawn on a copy of the frame: the game's own frame stays
// as the rules draw it.
#pragma once

#include <cstdint>

namespace desktop {

// How long the volume stays on screen after the last change.
constexpr uint32_t kVolumeShownMs = 1500;

class VolumeOverlay {
 public:
  // The volume (0..256) was changed at `nowMs`.
  void Show(int volume, uint32_t nowMs);
  bool Visible(uint32_t nowMs) const;
  // Draws the panel into a 320 x 240 RGB565 picture.
  void Draw(uint16_t* picture) const;

 private:
  bool shown = false;
  int volume = 0;
  uint32_t shownAt = 0;
};

}  // namespace desktop
