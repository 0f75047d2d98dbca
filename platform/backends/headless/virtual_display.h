// The headless console's two display buffers and the flip toggle that
// alternates between them, as on the console.
#pragma once

#include <cstdint>

#include "platform/hardware.h"

namespace headless {

class CVirtualDisplay {
 public:
  // Copies the frame into the buffer the toggle selects and shows it.
  void Flip(const uint16_t* frame);

  uint32_t FramesShown() const { return framesShown; }
  // The last frame shown (all zero before the first flip).
  const uint16_t* Shown() const { return buffers[shownBuffer]; }
  int ShownBuffer() const { return shownBuffer; }

 private:
  alignas(32) uint16_t buffers[2][kScreenPixels] = {};  // block moves need words
  int toggle = 0;                                       // 0: the next frame goes to buffer A
  int shownBuffer = 0;
  uint32_t framesShown = 0;
};

}  // namespace headless
