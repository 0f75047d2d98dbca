// The desktop's keys named over the picture for the game's first seconds.
#include "platform/backends/sdl/keys_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/hardware.h"

namespace {

constexpr uint16_t kGround = 0x1234;

TEST(KeysOverlay, ShownFromTheFirstFrameForEightSecondsOnly) {
  desktop::KeysOverlay overlay;
  EXPECT_FALSE(overlay.Visible(0));
  const uint32_t first = 0xFFFFF000u;  // SDL's millisecond count wraps
  overlay.Start(first);
  overlay.Start(first + 5000);  // later frames do not start it again
  EXPECT_TRUE(overlay.Visible(first));
  EXPECT_TRUE(overlay.Visible(first + desktop::kKeysShownMs - 1));
  EXPECT_FALSE(overlay.Visible(first + desktop::kKeysShownMs));
}

TEST(KeysOverlay, DrawsItsPanelOverTheCorridorAndNothingElse) {
  desktop::KeysOverlay overlay;
  overlay.Start(0);
  std::vector<uint16_t> picture(kScreenPixels, kGround);
  overlay.Draw(picture.data());
  int changedInside = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool changed = picture[y * kScreenWidth + x] != kGround;
      if (y < desktop::kKeysPanelTop || y > desktop::kKeysPanelBottom) {
        ASSERT_FALSE(changed) << x << ", " << y;
      }
      changedInside += changed;
    }
  }
  // The panel and its three lines of text.
  EXPECT_GT(changedInside, 200 * 30);
  EXPECT_GT(std::count(picture.begin(), picture.end(), uint16_t{0xFFE0}), 300);
}

}  // namespace
