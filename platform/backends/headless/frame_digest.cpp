/*
 * Hashes frames with FNV-1a and writes one digest line per presented frame through a
 * CReplacingFile. Once any write fails, Append does nothing more, and Finish then discards the
 * file instead of committing it.
 */
#include "platform/backends/headless/frame_digest.h"

#include <cinttypes>
#include <cstdio>

namespace headless {

uint64_t FrameDigest(const uint16_t* pixels, int count) {
  uint64_t hash = 0xCBF29CE484222325u;
  constexpr uint64_t kPrime = 0x100000001B3u;
  int i = 0;
  for (; i + 1 < count; i += 2) {
    // Pixels 0x1234 and 0xABCD make the word 0xABCD1234.
    hash = (hash ^ (uint32_t{pixels[i]} | uint32_t{pixels[i + 1]} << 16)) * kPrime;
  }
  if (i < count) hash = (hash ^ pixels[i]) * kPrime;
  return hash;
}

bool CDigestWriter::Open(const std::string& path) {
  opened = out.Open(path);
  failed = false;
  return opened;
}

void CDigestWriter::Append(uint32_t frameNumber, const uint16_t* pixels, int count) {
  if (!opened || failed) return;
  failed = std::fprintf(out.File(), "%06" PRIu32 " %016" PRIx64 "\n", frameNumber,
                        FrameDigest(pixels, count)) < 0;
}

bool CDigestWriter::Finish() {
  if (!opened) return false;
  opened = false;
  if (failed) {
    out.Abandon();
    return false;
  }
  return out.Commit();
}

}  // namespace headless
