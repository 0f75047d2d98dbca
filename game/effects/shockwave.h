// The ring every explosion shows: it grows from 2 pixels to its reach and,
// over the second half of its growth, fades from its colour toward black.
#pragma once

#include <cstdint>

#include "game/effects/effect.h"

class CEShockwave : public CEffect {
 public:
  // Centre in pixels, reach in pixels, speed in 1/8 pixel per effect frame.
  CEShockwave(int32_t x, int32_t y, int32_t reach, int32_t speed, uint32_t colour);

  void Update() override;
  void Draw(uint16_t* buffer) override;

  int32_t x;
  int32_t y;
  int32_t speed;
  uint32_t maximumRadius;  // 1/8 pixel
  uint32_t radius = 16;    // 1/8 pixel
  uint32_t colour;         // the colour last drawn
  uint32_t fadeStart;
  int32_t redStep;
  int32_t greenStep;
  int32_t blueStep;
  uint32_t red;  // channels scaled as TintPixel takes them
  uint32_t green;
  uint32_t blue;
};
