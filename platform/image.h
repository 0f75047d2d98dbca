// One built-in picture: width x height RGB565 pixels, row-major.
#pragma once

#include <cstdint>

struct Image {
  int32_t width;
  int32_t height;
  const uint16_t* pixels;
};

constexpr int kImageCount = 117;

// The constant image table, indices 0..116, built from the sources in assets/.
extern const Image* const kImageTable[kImageCount];
