// The status strip below the arena: score, lives, shields, level and disks.
#include <cstdio>

#include "game/player/player.h"
#include "game/world/level_manager.h"
#include "platform/draw.h"
#include "platform/graphics.h"

namespace {

constexpr int kHudRow = 232;
constexpr uint16_t kHudScale = 256;

// Shared by every pulsing value, advanced once per displayed frame.
int32_t pulseLevel = 0;
int32_t pulseStep = 1;

void DrawItem(const char* label, int labelX, uint16_t labelColour, const char* format,
              int32_t value, int valueX, bool pulsing, uint16_t pulseColour, uint16_t* buffer) {
  char text[16];
  std::snprintf(text, sizeof(text), format, value);
  DrawText(label, labelX, kHudRow, labelColour, buffer, kHudScale);
  DrawText(text, valueX, kHudRow, pulsing ? pulseColour : 0xFFFF, buffer, kHudScale);
}

}  // namespace

void CPlayer::DrawHud() {
  const int32_t next = pulseLevel + pulseStep;
  if (static_cast<uint32_t>(next - 1) > 29) pulseStep = -pulseStep;
  pulseLevel = next;
  const uint32_t g = static_cast<uint32_t>(pulseLevel);
  const uint16_t pulseColour = static_cast<uint16_t>(g | g << 6 | g << 11);

  const CLevelManager* levels = CLevelManager::Instance();
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  const bool scorePulses = score % 20000 > 18000 && !levels->extraLifeGiven;
  DrawItem("SCORE", 0, 0x7FEF, "%08d", score, 36, scorePulses, pulseColour, buffer);
  if (extraLifeFlash > 0) {
    // An extra life: LIVES and its count blink in a lit box, eight frames on
    // and eight off, so the new life is seen as well as heard.
    --extraLifeFlash;
    if ((extraLifeFlash >> 3) % 2 == 0) {
      FillRect(88, kHudRow, 46, 8, 0xFFE0, buffer);
      DrawItem("LIVES", 90, 0x0000, "%d", lives, 126, true, 0x0000, buffer);
    } else {
      DrawItem("LIVES", 90, 0xFFE0, "%d", lives, 126, true, 0xFFE0, buffer);
    }
  } else {
    DrawItem("LIVES", 90, 0xFDEF, "%d", lives, 126, lives == 1, pulseColour, buffer);
  }
  DrawItem("SHIELDS", 164, 0x7DFF, "%d", hp, 212, hp == 1, pulseColour, buffer);
  DrawItem("LEVEL", 224, 0xFFEF, "%02d", levels->level + 1, 260, false, pulseColour, buffer);
  DrawItem("DISKS", 278, 0xFDFF, "%d", static_cast<int32_t>(disks), 314, disks == 4, pulseColour,
           buffer);
}
