// RGB565 widened to 8 bits per channel, each channel's high bits repeated
// below, so 0 stays 0 and full white stays white.
#pragma once

#include <cstdint>

inline uint32_t Rgb565ToXrgb8888(uint16_t colour) {
  const uint32_t r = (colour >> 11) & 0x1F;
  const uint32_t g = (colour >> 5) & 0x3F;
  const uint32_t b = colour & 0x1F;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}
