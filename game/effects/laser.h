// A two-pixel beam shown briefly where a laser was fired; the damage is dealt
// by the shooter at once, so this is only a picture.
#pragma once

#include <cstdint>

#include "game/effects/effect.h"

class CLaser : public CEffect {
 public:
  // The creator sets x, y, width and height before handing it over.
  explicit CLaser(int32_t colour) : colour(colour) {}

  void Update() override;
  void Draw(uint16_t* buffer) override;

  int32_t lifetime = 10;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;   // may be negative: the beam runs left of x
  int32_t height = 0;  // 2 marks a horizontal beam
  int32_t colour;
};
