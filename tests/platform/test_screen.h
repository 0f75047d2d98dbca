// A 320 x 240 drawing target with guard areas before and after it, so that a
// primitive writing outside the screen is caught, and helpers to read back
// what was drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/hardware.h"

class TestScreen {
 public:
  static constexpr uint16_t kGuard = 0x5A5A;

  explicit TestScreen(uint16_t background = 0)
      : memory(3 * kScreenPixels, kGuard), background(background) {
    Fill(background);
  }

  uint16_t* Pixels() { return memory.data() + kScreenPixels; }
  uint16_t At(int x, int y) const { return memory[kScreenPixels + y * kScreenWidth + x]; }

  void Fill(uint16_t colour) {
    background = colour;
    std::fill(memory.begin() + kScreenPixels, memory.begin() + 2 * kScreenPixels, colour);
  }

  bool GuardsIntact() const {
    for (int i = 0; i < kScreenPixels; ++i) {
      if (memory[i] != kGuard || memory[2 * kScreenPixels + i] != kGuard) return false;
    }
    return true;
  }

  // Every pixel that differs from the background, by (x, y).
  std::map<std::pair<int, int>, uint16_t> Changed() const {
    std::map<std::pair<int, int>, uint16_t> changed;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (At(x, y) != background) changed[{x, y}] = At(x, y);
      }
    }
    return changed;
  }

  // FNV-1a over the screen, for compact golden images.
  uint64_t Hash() const {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < kScreenPixels; ++i) {
      const uint16_t pixel = memory[kScreenPixels + i];
      hash = (hash ^ (pixel & 0xFFu)) * 1099511628211ull;
      hash = (hash ^ (pixel >> 8)) * 1099511628211ull;
    }
    return hash;
  }

  bool operator==(const TestScreen& other) const {
    return std::equal(memory.begin() + kScreenPixels, memory.begin() + 2 * kScreenPixels,
                      other.memory.begin() + kScreenPixels);
  }

 private:
  std::vector<uint16_t> memory;
  uint16_t background;
};

// The same pixels all in one colour, for drawings that use only the plain colour.
inline std::map<std::pair<int, int>, uint16_t> Plain(const std::vector<std::pair<int, int>>& points,
                                                     uint16_t colour) {
  std::map<std::pair<int, int>, uint16_t> pixels;
  for (const auto& point : points) pixels[point] = colour;
  return pixels;
}
