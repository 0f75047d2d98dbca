// The volume shown over the picture while the volume buttons change it.
#include "platform/backends/sdl/volume_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/hardware.h"

namespace {

constexpr uint16_t kGround = 0x1234;
constexpr uint16_t kBarFull = 0x87F0;

// The pixels of the lit bar on one of its rows.
int LitBarPixels(const std::vector<uint16_t>& picture) {
  const uint16_t* row = picture.data() + 31 * kScreenWidth;
  return static_cast<int>(std::count(row, row + kScreenWidth, kBarFull));
}

TEST(VolumeOverlay, TheBarFollowsTheVolumeAndTheRestOfThePictureStays) {
  const struct {
    int volume, lit;
  } cases[] = {{256, 112}, {128, 56}, {1, 0}, {0, 0}, {300, 112}, {-5, 0}};
  for (const auto& c : cases) {
    desktop::VolumeOverlay overlay;
    overlay.Show(c.volume, 0);
    std::vector<uint16_t> picture(kScreenPixels, kGround);
    overlay.Draw(picture.data());
    EXPECT_EQ(LitBarPixels(picture), c.lit) << "volume " << c.volume;
    // Only the panel at the top is drawn over; the arena below is the game's.
    EXPECT_TRUE(std::all_of(picture.begin() + 40 * kScreenWidth, picture.end(),
                            [](uint16_t p) { return p == kGround; }));
  }
}

TEST(VolumeOverlay, ShownForASecondAndAHalfAfterTheLastChange) {
  desktop::VolumeOverlay overlay;
  EXPECT_FALSE(overlay.Visible(0));
  const uint32_t changed = 0xFFFFFF00u;  // SDL's millisecond count wraps
  overlay.Show(100, changed);
  EXPECT_TRUE(overlay.Visible(changed));
  EXPECT_TRUE(overlay.Visible(changed + desktop::kVolumeShownMs - 1));
  EXPECT_FALSE(overlay.Visible(changed + desktop::kVolumeShownMs));
  overlay.Show(101, changed + 1000);  // held: still showing
  EXPECT_TRUE(overlay.Visible(changed + desktop::kVolumeShownMs + 400));
}

}  // namespace
