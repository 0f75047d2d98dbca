/*
 * Simulates the sound device's fill level without holding any samples: only frame counts are kept.
 * Write and QueuedBytes first call Drain, which turns the clock time since Open into frames played
 * and takes them off the queue; Write then queues whole frames up to the buffer's 4096-frame
 * capacity.
 */
#include "platform/backends/headless/virtual_sound_device.h"

#include <algorithm>

#include "platform/ticks.h"

namespace headless {

void CVirtualSoundDevice::Open(uint64_t now) {
  open = true;
  openedAt = now;
  framesClocked = 0;
  queuedFrames = 0;
  accepted = 0;
}

void CVirtualSoundDevice::Close() {
  open = false;
  queuedFrames = 0;
}

void CVirtualSoundDevice::Drain(uint64_t now) {
  const uint64_t elapsed = now > openedAt ? now - openedAt : 0;
  // Whole seconds and the remainder are scaled apart so the multiplication cannot overflow on long
  // runs.
  const uint64_t clocked = elapsed / kCountsPerSecond * kSoundFramesPerSecond +
                           elapsed % kCountsPerSecond * kSoundFramesPerSecond / kCountsPerSecond;
  // An empty device does not bank the time it stood idle.
  queuedFrames -= std::min(queuedFrames, clocked - framesClocked);
  framesClocked = clocked;
}

int CVirtualSoundDevice::QueuedBytes(uint64_t now) {
  Drain(now);
  return static_cast<int>(queuedFrames) * kSoundBytesPerFrame;
}

int CVirtualSoundDevice::Write(uint64_t now, int bytes) {
  if (!open) return -1;
  if (bytes <= 0) return 0;
  Drain(now);
  const uint64_t freeFrames = kSoundBufferBytes / kSoundBytesPerFrame - queuedFrames;
  const uint64_t frames = std::min<uint64_t>(freeFrames, uint64_t(bytes) / kSoundBytesPerFrame);
  queuedFrames += frames;
  const int taken = static_cast<int>(frames) * kSoundBytesPerFrame;
  accepted += uint64_t(taken);
  return taken;
}

}  // namespace headless
