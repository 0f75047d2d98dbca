// The sound output of a desktop without a sound card: it takes audio at the
// rate a card would play it and plays nothing, so the game's mixer runs
// exactly as it would with sound.
#pragma once

#include <cstdint>

namespace desktop {

class SilentOutput {
 public:
  static constexpr uint32_t kFramesPerSecond = 22050;
  static constexpr uint32_t kBytesPerFrame = 4;  // 16-bit stereo
  static constexpr uint32_t kCountsPerSecond = 7372800;

  // Bytes still waiting to be "played" at counter reading `now`.
  uint32_t Queued(uint32_t now) {
    if (!started) {
      last = now;
      started = true;
    }
    const uint64_t elapsed = now - last;  // the counter wraps at 2^32
    last = now;
    const uint64_t ticks = elapsed * kFramesPerSecond + remainder;
    const uint64_t played = ticks / kCountsPerSecond * kBytesPerFrame;
    remainder = ticks % kCountsPerSecond;
    queued = played >= queued ? 0 : queued - static_cast<uint32_t>(played);
    // An idle output saves up no time for later audio.
    if (queued == 0) remainder = 0;
    return queued;
  }

  void Add(uint32_t bytes) { queued += bytes; }

 private:
  bool started = false;
  uint32_t last = 0;
  uint64_t remainder = 0;
  uint32_t queued = 0;
};

}  // namespace desktop
