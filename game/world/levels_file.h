// maps.dat: a count byte N and N map records of 1171 bytes. The game reads it;
// the editor and the level tools read and write it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kMapTiles = 1160;      // 40 columns x 29 rows, column-major
constexpr int kMapRecordBytes = 1171;
constexpr int kCreatureSlots = 8;
constexpr int kMaxMaps = 255;

struct MapRecord {
  uint8_t tiles[kMapTiles] = {};
  uint8_t creatureIds[kCreatureSlots] = {};
  uint8_t creatureCount = 0;
  uint8_t minimumCreatures = 0;
  uint8_t startingCreatures = 0;

  // The number of creature ids in use: a count above 8 stands for all 8.
  int UsedCreatureCount() const { return creatureCount > kCreatureSlots ? kCreatureSlots : creatureCount; }
};

using MapList = std::vector<std::unique_ptr<MapRecord>>;

// Replaces the list's contents with the maps of the file. Returns false only
// when the file cannot be opened; the list is then untouched.
bool ReadMaps(MapList& list, const char* fileName);

// Writes the list (at most 255 maps) in the layout above, through a temporary
// file renamed over the old one. Returns false, and leaves the old file as it
// was, when anything fails.
bool WriteMaps(const MapList& list, const char* fileName);
