#include "platform/backends/sdl/volume_overlay.h"

#include <algorithm>

#include "platform/draw.h"

namespace desktop {
namespace {

constexpr int kPanelX = 160;
constexpr int kPanelY = 24;
constexpr int kBarLeft = 104;
constexpr int kBarWidth = 112;  // 0..256 in steps of about 2.3
constexpr int kBarTop = 30;
constexpr int kBarHeight = 4;
constexpr uint16_t kBarEmpty = 0x8410;
constexpr uint16_t kBarFull = 0x87F0;
constexpr uint16_t kMutedText = 0xFFE0;  // yellow: legible on the panel

}  // namespace

void VolumeOverlay::Show(int newVolume, uint32_t nowMs) {
  volume = std::clamp(newVolume, 0, 256);
  shownAt = nowMs;
  shown = true;
}

bool VolumeOverlay::Visible(uint32_t nowMs) const {
  // Unsigned difference: SDL's millisecond count wraps after 49 days.
  return shown && nowMs - shownAt < kVolumeShownMs;
}

void VolumeOverlay::Draw(uint16_t* picture) const {
  DrawPanel(kPanelX, kPanelY, 136, 30, kPanelEdge, kPanelFill, picture);
  // At 0 the game is silent for good until VOL UP: say so.
  const bool off = volume == 0;
  DrawTextCentred(off ? "VOLUME OFF" : "VOLUME", kPanelX, kPanelY - 6, off ? kMutedText : kWhite,
                  picture, 256);
  FillRect(kBarLeft, kBarTop, kBarWidth, kBarHeight, kBarEmpty, picture);
  const int filled = volume * kBarWidth / 256;
  if (filled > 0) FillRect(kBarLeft, kBarTop, filled, kBarHeight, kBarFull, picture);
}

}  // namespace desktop
