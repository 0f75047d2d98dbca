/*
 * An explosion ring: its radius, in eighths of a pixel, grows by speed each effect frame after any
 * delay, from 16 to reach × 8. Past fadeStart each channel drops by a fixed step, and Draw packs
 * the channels back into a 565 colour before drawing a two-pixel ring.
 */
#include "game/effects/shockwave.h"

#include "platform/draw.h"

CEShockwave::CEShockwave(int32_t x, int32_t y, int32_t reach, int32_t speed, uint32_t colour)
    : x(x),
      y(y),
      speed(speed),
      maximumRadius(static_cast<uint32_t>(reach) * 8),
      colour(colour),
      red((colour >> 11) << 5),
      green(colour & 0x7E0),
      blue((colour & 0x1F) << 5) {
  // Reach 40: maximumRadius 320, half 152, fadeStart 168; speed 4 with red 992 gives redStep 4 ×
  // (992 / 152) = 24.
  const uint32_t half = (static_cast<uint32_t>(reach) * 8 - 16) >> 1;
  // A reach of two pixels leaves nothing to fade over; such a ring keeps its
  // colour instead of dividing by zero.
  const uint32_t s = static_cast<uint32_t>(speed);
  redStep = half == 0 ? 0 : static_cast<int32_t>(s * (red / half));
  greenStep = half == 0 ? 0 : static_cast<int32_t>(s * (green / half));
  blueStep = half == 0 ? 0 : static_cast<int32_t>(s * (blue / half));
  fadeStart = half + 16;
}

void CEShockwave::Update() {
  if (delay != 0) {
    --delay;
    return;
  }
  radius += static_cast<uint32_t>(speed);
  if (radius > fadeStart) {
    red -= static_cast<uint32_t>(redStep);
    green -= static_cast<uint32_t>(greenStep);
    blue -= static_cast<uint32_t>(blueStep);
  }
  if (radius >= maximumRadius) done = 1;
}

void CEShockwave::Draw(uint16_t* buffer) {
  colour = (green & ~0x1Fu) | ((red >> 5) << 11) | (blue >> 5);
  const uint16_t c = static_cast<uint16_t>(colour);
  const int r = static_cast<int>(radius >> 3);
  DrawCircle(x, y, r, c, buffer);
  DrawCircle(x, y, r + 1, c, buffer);
}
