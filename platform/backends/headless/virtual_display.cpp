#include "platform/backends/headless/virtual_display.h"

#include <cstring>

namespace headless {

void CVirtualDisplay::Flip(const uint16_t* frame) {
  std::memcpy(buffers[toggle], frame, sizeof buffers[toggle]);
  shownBuffer = toggle;
  toggle ^= 1;
  ++framesShown;
}

}  // namespace headless
