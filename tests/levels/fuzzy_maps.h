// maps.dat contents the editor would never write but a file may hold: stale
// ids beyond the count, counts above 8, invisible walls 5..255.
#pragma once

#include <cstdint>
#include <vector>

#include "game/world/levels_file.h"

inline std::vector<uint8_t> FuzzyMapsFile(int mapCount, uint32_t seed = 1) {
  static const uint8_t kCounts[] = {0, 3, 8, 9, 200, 255, 1};
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  std::vector<uint8_t> bytes(1 + mapCount * kMapRecordBytes);
  bytes[0] = static_cast<uint8_t>(mapCount);
  for (int m = 0; m < mapCount; ++m) {
    uint8_t* record = &bytes[1 + m * kMapRecordBytes];
    for (int i = 0; i < kMapRecordBytes; ++i) record[i] = next();
    record[2] = kCounts[m % 7];
    // Mostly floor and walls 1..4, as in a real map, with every value mixed in.
    for (int i = 11; i < kMapRecordBytes; ++i) {
      if (record[i] % 3 != 0) record[i] %= 5;
    }
  }
  return bytes;
}
