// The console operations that are the same on every back end: elapsed time
// is the counter's own arithmetic, and whole frames are cleared and copied in
// the console's blocks everywhere, so a frame costs the same instructions on
// each.
#include "platform/frame_blocks.h"
#include "platform/hardware.h"
#include "platform/ticks.h"

uint32_t TicksElapsed(uint32_t start) {
  return TicksBetween(start, ReadTicks());
}

void ClearFrame(uint16_t* frame) {
  ClearFrameBlocks(frame);
}

void CopyFrame(uint16_t* destination, const uint16_t* source) {
  CopyFrameBlocks(destination, source);
}
