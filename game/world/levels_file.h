// maps.dat: a count byte N and N map records of 1171 bytes. The game reads it;
// the editor and the level tools read and write it.
//
// Damaged files are read so that the game never plays a half-loaded map and
// whatever is read in full is written back unchanged:
// - A file shorter than its count says: only the complete records become
//   maps; a record cut short by the end of the file, and those after it, are
//   left out. An empty file is a file of 0 maps.
// - Bytes after the last record are ignored.
// - Only a regular file (or a link to one) is a levels file: a FIFO, a device
//   or a folder cannot be read.
// - A creature count above 8 is kept as read, so the file is written back byte
//   for byte, and counts as 8 wherever ids are picked (UsedCreatureCount).
// - Tile values 5..255 (invisible walls) and ids beyond the count are kept.
// - An error while reading (not the end of the file) counts as unreadable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/map_geometry.h"

struct SaveError;

constexpr int kMapTiles = kMapCells;  // 40 columns x 29 rows, column-major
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
  int UsedCreatureCount() const {
    return creatureCount > kCreatureSlots ? kCreatureSlots : creatureCount;
  }
};

using MapList = std::vector<std::unique_ptr<MapRecord>>;

constexpr int TileIndex(int column, int row) {
  return column * kMapRows + row;
}

// What a read found wrong with a file it could still read, so that whoever
// writes the maps back can say what the file will lose.
struct MapsFileDamage {
  int mapsCounted = 0;      // the count byte
  int mapsRead = 0;         // complete records read
  bool bytesAfter = false;  // the file goes on after its last record

  bool Damaged() const { return mapsRead < mapsCounted || bytesAfter; }
};

// Replaces the list's contents with the maps of the file. Returns false only
// when the file cannot be opened or read; the list is then untouched.
bool ReadMaps(MapList& list, const char* fileName, MapsFileDamage* damage = nullptr);

// Writes the list in the layout above with WriteFileSafely (platform/
// safe_file.h). Returns false, and leaves the old file as it was, when
// anything fails, with `error` (when given) saying why; a list of more than
// 255 maps (or holding no map where one should be) is refused rather than
// cut short.
bool WriteMaps(const MapList& list, const char* fileName, SaveError* error = nullptr);

// One record in its on-disk field order; `bytes` holds kMapRecordBytes.
void DecodeMapRecord(const uint8_t* bytes, MapRecord& map);
void EncodeMapRecord(const MapRecord& map, uint8_t* bytes);

// The whole file as WriteMaps writes it; empty when the list cannot be written.
std::vector<uint8_t> EncodeMaps(const MapList& list);
