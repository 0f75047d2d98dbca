// Reads a PNG back for the tests: 8-bit RGB, row-major.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
  int width = 0;
  int height = 0;
  bool fileIsRgb8 = false;  // stored as 8-bit RGB, no alpha, no palette
  std::vector<uint8_t> rgb;
};

bool ReadPng(const std::string& path, PngPicture* picture);

// The 8-bit channels of a pixel read back, narrowed to RGB565 by truncation.
uint16_t Rgb565At(const PngPicture& picture, int x, int y);
