// The contact sheet: every built-in image enlarged and labelled with its
// index, for reviewing the art in one picture.
#pragma once

#include <cstdint>
#include <vector>

struct Sheet {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // RGB565, row-major
};

// Small images enlarged `zoom` times in a grid, the title picture 1:1 below.
Sheet BuildContactSheet(int zoom = 3);
