// How much the desktop sound device takes of one write.
#pragma once

#include <algorithm>
#include <cstdint>

namespace desktop {

// As much audio as the console's two 8192-byte fragments hold, so the sound
// lags the picture no more there than here.
constexpr uint32_t kMaxQueuedBytes = 16384;

// Bytes of an offer of `offered` to take with `queued` bytes still waiting:
// whole 4-byte stereo frames, never past kMaxQueuedBytes.
inline int QueuedBytesAccepted(uint32_t queued, int offered) {
  if (offered <= 0 || queued >= kMaxQueuedBytes) return 0;
  const uint32_t take = std::min(kMaxQueuedBytes - queued, static_cast<uint32_t>(offered));
  return static_cast<int>(take & ~3u);
}

}  // namespace desktop
