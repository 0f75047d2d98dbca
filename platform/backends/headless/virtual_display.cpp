/*
 * Flip copies each frame into the toggled buffer, shows it, then switches buffers.
 */
#include "platform/backends/headless/virtual_display.h"

#include "platform/frame_blocks.h"

namespace headless {

void CVirtualDisplay::Flip(const uint16_t* frame) {
  CopyFrameBlocks(buffers[toggle], frame);
  shownBuffer = toggle;
  toggle ^= 1;
  ++framesShown;
}

}  // namespace headless
