// The headless console's sound device: it plays 22050 stereo frames of
// 16-bit samples per second of the counter's time out of a buffer of two
// 8192-byte fragments, and takes only what fits, never waiting.
#pragma once

#include <cstdint>

namespace headless {

constexpr uint32_t kSoundFramesPerSecond = 22050;
constexpr int kSoundBytesPerFrame = 4;
constexpr int kSoundBufferBytes = 2 * 8192;

class CVirtualSoundDevice {
 public:
  // Times are counts of the clock (CVirtualClock::Now).
  void Open(uint64_t now);
  void Close();
  bool IsOpen() const { return open; }

  // Takes min(bytes, free space) in whole frames; returns the bytes taken.
  int Write(uint64_t now, int bytes);
  int QueuedBytes(uint64_t now);
  uint64_t BytesAccepted() const { return accepted; }

 private:
  void Drain(uint64_t now);

  bool open = false;
  uint64_t openedAt = 0;
  uint64_t framesClocked = 0;  // frames the device has played or skipped since it opened
  uint64_t queuedFrames = 0;
  uint64_t accepted = 0;
};

}  // namespace headless
