#include "platform/backends/sdl/keys_overlay.h"

#include "platform/draw.h"

namespace desktop {
namespace {

constexpr int kPanelX = 160;
constexpr int kPanelY = (kKeysPanelTop + kKeysPanelBottom) / 2;
constexpr int kPanelWidth = 250;
constexpr int kPanelHeight = kKeysPanelBottom - kKeysPanelTop;
constexpr uint16_t kKeyText = 0xFFE0;  // yellow: legible on the panel

// The font has letters, digits and . " : , only: the volume keys are named
// in words.
constexpr const char* kLines[] = {
    "ARROWS: STEER     SPACE: FIRE",
    "X: LOCATOR ARROWS   ENTER: MENU",
    "PLUS, MINUS: VOLUME   F11: FULL SCREEN",
};

}  // namespace

void KeysOverlay::Start(uint32_t nowMs) {
  if (started) return;
  started = true;
  startedAt = nowMs;
}

bool KeysOverlay::Visible(uint32_t nowMs) const {
  // Unsigned difference: SDL's millisecond count wraps after 49 days.
  return started && nowMs - startedAt < kKeysShownMs;
}

void KeysOverlay::Draw(uint16_t* picture) const {
  DrawPanel(kPanelX, kPanelY, kPanelWidth, kPanelHeight, kPanelEdge, kPanelFill, picture);
  int y = kKeysPanelTop + 6;
  for (const char* line : kLines) {
    DrawTextCentred(line, kPanelX, y, kKeyText, picture, 256);
    y += 9;
  }
}

}  // namespace desktop
