// What in a maps.dat would break the game, found before a player does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/levels_file.h"

enum class MapsProblem {
  kNoMaps,                // empty file or a count of 0
  kFileShort,             // fewer bytes than the count says
  kFileLong,              // bytes after the last map
  kStartCellBlocked,      // (1, 1), where the player enters, is not floor
  kProtectedCellBlocked,  // (38, 1), (1, 27) or (38, 27) is not floor
  kCreatureCountAbove8,
  kUnknownCreatureId,  // an id in use that the game cannot create
  kNoFloor,
  kUnreachableFloor,      // floor the player cannot reach from the start cell
  kWallsBeyondOpenEdges,  // walls monsters walk into when they cross an open edge
};

struct MapsFinding {
  MapsProblem problem;
  int mapNumber;  // counted from 1, as the editor shows it; 0 for the file as a whole
  std::string text;
};

struct MapsReport {
  int mapCount = 0;  // the maps the game reads: the complete records
  std::vector<MapsFinding> findings;
};

// `bytes` is a whole maps.dat.
MapsReport CheckMapsData(const std::vector<uint8_t>& bytes);
// `bytes` is the start of a maps.dat of `fileSize` bytes, at least as much of
// it as 255 maps take (kMaxMapsFileBytes), or all of a shorter file: nothing
// after that can be a map.
MapsReport CheckMapsData(const std::vector<uint8_t>& bytes, uint64_t fileSize);

constexpr uint64_t kMaxMapsFileBytes = 1 + uint64_t(kMaxMaps) * kMapRecordBytes;

// The maps the game reads from `bytes` (the rules of ReadMaps).
MapList DecodeMapsData(const std::vector<uint8_t>& bytes);
