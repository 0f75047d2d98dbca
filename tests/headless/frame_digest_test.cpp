#include "platform/backends/headless/frame_digest.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/hardware.h"

namespace {

using headless::FrameDigest;

// One changed pixel anywhere, even one bit of it, changes the digest; so
// does the order of two pixels and the pixel that stands alone at the end of
// an odd count.
TEST(FrameDigestTest, EveryPixelAndItsPlaceCounts) {
  std::vector<uint16_t> frame(kScreenPixels);
  for (int i = 0; i < kScreenPixels; ++i) frame[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  std::set<uint64_t> seen = {FrameDigest(frame.data(), kScreenPixels)};
  for (int at : {0, 1, 2, 319, 320, kScreenPixels / 2, kScreenPixels - 2, kScreenPixels - 1}) {
    for (uint16_t bit : {uint16_t{1}, uint16_t{0x8000}}) {
      frame[at] ^= bit;
      EXPECT_TRUE(seen.insert(FrameDigest(frame.data(), kScreenPixels)).second) << at;
      frame[at] ^= bit;
    }
  }
  std::swap(frame[10], frame[11]);
  EXPECT_TRUE(seen.insert(FrameDigest(frame.data(), kScreenPixels)).second);
  const uint16_t odd[3] = {1, 2, 3};
  const uint16_t oddChanged[3] = {1, 2, 4};
  EXPECT_NE(FrameDigest(odd, 3), FrameDigest(oddChanged, 3));
  EXPECT_NE(FrameDigest(odd, 3), FrameDigest(odd, 2));
  // A black frame is not the empty digest.
  const std::vector<uint16_t> black(kScreenPixels, 0);
  EXPECT_NE(FrameDigest(black.data(), kScreenPixels), FrameDigest(black.data(), 0));
}

}  // namespace
