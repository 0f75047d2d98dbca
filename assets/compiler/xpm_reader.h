// Reads XPM3 pictures as paint programs write them, into RGB565 pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // row-major, width * height
};

// Parses the XPM text of `name` (used in messages as "name:line: ..."). On
// failure returns false with one message in *error. Every colour must be an
// opaque #RRGGBB value: the game's images have no transparent colour.
bool ParseXpm(const std::string& text, const std::string& name, Picture* picture,
              std::string* error);

// Reads and parses the file at `path`.
bool ReadXpmFile(const std::string& path, Picture* picture, std::string* error);

// 8-bit channels to RGB565 by truncation, the inverse of the bit replication
// the PNG writer uses.
uint16_t ToRgb565(unsigned red, unsigned green, unsigned blue);
