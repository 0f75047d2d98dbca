/*
 * Decodes maps.dat bytes into map records and checks the file and each map, collecting findings
 * that carry a map number counted from 1, or 0 for the file as a whole. CheckMapsData decodes
 * first, then compares the file size with the size the count byte implies, then runs CheckMap on
 * each complete map. CheckMap looks at the start and corner cells, the creature count and ids,
 * whether all floor can be reached, and walls beside open edges, in that order.
 */
#include "tools/levels/maps_check.h"

#include <algorithm>
#include <functional>

#include "game/monsters/creature_kinds.h"

namespace {

struct Cell {
  int column, row;
};

// The start cell is the top-left inner corner; the other three inner corners are kept free as
// well.
constexpr Cell kStartCell{1, 1};
constexpr Cell kOtherProtectedCells[] = {{38, 1}, {1, 27}, {38, 27}};

std::string CellText(Cell cell) {
  return "(column " + std::to_string(cell.column) + ", row " + std::to_string(cell.row) + ")";
}

std::string TileText(uint8_t tile) {
  // Only non-floor tiles are passed in: 1..4 are drawn walls, and every other value is called an
  // invisible wall.
  if (tile >= 1 && tile <= 4) return "a wall of kind " + std::to_string(tile);
  return "an invisible wall (value " + std::to_string(tile) + ")";
}

bool IsFloor(const MapRecord& map, Cell cell) {
  return map.tiles[TileIndex(cell.column, cell.row)] == 0;
}

// Ships move cell to cell in four directions, and the arena wraps at its
// edges, so a corridor leaving column 39 goes on in column 0.
int CountUnreachableFloor(const MapRecord& map, Cell& example) {
  // Depth-first flood fill with an explicit stack; the start cell is marked seen without a check,
  // so callers must first make sure it is floor.
  std::vector<bool> seen(kMapTiles, false);
  std::vector<Cell> todo{kStartCell};
  seen[TileIndex(kStartCell.column, kStartCell.row)] = true;
  while (!todo.empty()) {
    Cell cell = todo.back();
    todo.pop_back();
    // Neighbours wrap: column 0 going left gives (0 + 40 - 1) % 40 = 39, and row 28 going down
    // gives 29 % 29 = 0.
    const Cell next[4] = {{(cell.column + kMapColumns - 1) % kMapColumns, cell.row},
                          {cell.column, (cell.row + kMapRows - 1) % kMapRows},
                          {(cell.column + 1) % kMapColumns, cell.row},
                          {cell.column, (cell.row + 1) % kMapRows}};
    for (Cell n : next) {
      int index = TileIndex(n.column, n.row);
      if (seen[index] || map.tiles[index] != 0) continue;
      seen[index] = true;
      todo.push_back(n);
    }
  }
  int unreachable = 0;
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      if (seen[TileIndex(c, r)] || !IsFloor(map, {c, r})) continue;
      // The example is the first unreachable floor cell in row-major order; the post-increment
      // sets it only once.
      if (unreachable++ == 0) example = {c, r};
    }
  }
  return unreachable;
}

// A monster crossing an open edge looks only at the border cell on the other
// side, then walks on to the next cell without looking: from column 39 to
// column 1, from column 0 to column 38, from row 28 to row 1 and from row 0
// to row 27. A wall there, beside open border cells, is walked into.
std::vector<Cell> WallsBeyondOpenEdges(const MapRecord& map) {
  constexpr int kLastColumn = kMapColumns - 1;
  constexpr int kLastRow = kMapRows - 1;
  std::vector<Cell> walls;
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      if (IsFloor(map, {c, r})) continue;
      // Both inner columns are checked whenever both border cells of the row are floor: on row 5,
      // with (0,5) and (39,5) floor, a wall at (1,5) or (38,5) is reported.
      const bool acrossColumns = (c == 1 || c == kLastColumn - 1) && IsFloor(map, {0, r}) &&
                                 IsFloor(map, {kLastColumn, r});
      const bool acrossRows =
          (r == 1 || r == kLastRow - 1) && IsFloor(map, {c, 0}) && IsFloor(map, {c, kLastRow});
      if (acrossColumns || acrossRows) walls.push_back({c, r});
    }
  }
  return walls;
}

void CheckOpenEdges(const MapRecord& map,
                    const std::function<void(MapsProblem, const std::string&)>& add) {
  // All such walls go into one finding for the map.
  const std::vector<Cell> walls = WallsBeyondOpenEdges(map);
  if (walls.empty()) return;
  std::string cells;
  for (const Cell& cell : walls) cells += (cells.empty() ? "" : ", ") + CellText(cell);
  add(MapsProblem::kWallsBeyondOpenEdges,
      std::string("monsters crossing an open edge walk into the wall") +
          (walls.size() == 1 ? " at " : "s at ") + cells +
          "; they step from column 39 to column 1, from column 0 to column 38, from row 28 to "
          "row 1 and from row 0 to row 27 looking only at the border cell between (clear " +
          (walls.size() == 1 ? "that cell" : "those cells") + " or wall the border beside " +
          (walls.size() == 1 ? "it" : "them") + ")");
}

void CheckMap(const MapRecord& map, int number, std::vector<MapsFinding>& findings) {
  // Every finding of this map carries its number, in the order the checks run.
  auto add = [&](MapsProblem problem, const std::string& text) {
    findings.push_back({problem, number, text});
  };
  // A blocked start skips the reachability check, since the flood fill starts from that cell.
  bool startFree = IsFloor(map, kStartCell);
  if (!startFree) {
    add(MapsProblem::kStartCellBlocked,
        "the player's start cell " + CellText(kStartCell) + " is " +
            TileText(map.tiles[TileIndex(kStartCell.column, kStartCell.row)]) +
            "; the player cannot enter the level");
  }
  for (Cell cell : kOtherProtectedCells) {
    if (IsFloor(map, cell)) continue;
    add(MapsProblem::kProtectedCellBlocked,
        "protected cell " + CellText(cell) + " is " +
            TileText(map.tiles[TileIndex(cell.column, cell.row)]) +
            "; the editor keeps these four corner cells free and cannot clear it");
  }
  if (map.creatureCount > kCreatureSlots) {
    add(MapsProblem::kCreatureCountAbove8,
        "creature count is " + std::to_string(map.creatureCount) +
            " but a map has 8 creature ids; the game uses the 8");
  }
  // Only the ids in use are checked; stale ids beyond the count are ignored.
  for (int i = 0; i < map.UsedCreatureCount(); ++i) {
    int id = map.creatureIds[i];
    if (CreatureName(id)) continue;
    add(MapsProblem::kUnknownCreatureId,
        "creature id " + std::to_string(i + 1) + " of " + std::to_string(map.UsedCreatureCount()) +
            " is " + std::to_string(id) +
            ", which the game cannot create (it knows 0..15 and 22); that share of every "
            "wave never arrives");
  }
  int floor = static_cast<int>(std::count(map.tiles, map.tiles + kMapTiles, 0));
  // With no floor at all the reachability check is skipped; that finding already says the level
  // cannot be played.
  if (floor == 0) {
    add(MapsProblem::kNoFloor,
        "no floor cell at all: disks and creatures can never be placed and the level "
        "can never be completed");
  } else if (startFree) {
    Cell example{0, 0};
    int unreachable = CountUnreachableFloor(map, example);
    if (unreachable > 0) {
      add(MapsProblem::kUnreachableFloor,
          std::to_string(unreachable) + " floor cell" + (unreachable == 1 ? "" : "s") +
              " cannot be reached from the start cell, for example " + CellText(example) +
              "; disks placed there cannot be collected");
    }
  }
  CheckOpenEdges(map, add);
}

}  // namespace

MapList DecodeMapsData(const std::vector<uint8_t>& bytes) {
  MapList maps;
  // The count byte and the number of whole records after it both limit the maps: a count of 3 with
  // bytes for 2.5 records decodes 2, and trailing bytes are ignored.
  std::size_t count = bytes.empty() ? 0 : bytes[0];
  std::size_t complete = bytes.empty() ? 0 : (bytes.size() - 1) / kMapRecordBytes;
  for (std::size_t i = 0; i < std::min(count, complete); ++i) {
    auto map = std::make_unique<MapRecord>();
    DecodeMapRecord(bytes.data() + 1 + i * kMapRecordBytes, *map);
    maps.push_back(std::move(map));
  }
  return maps;
}

// Treats the bytes as the whole file.
MapsReport CheckMapsData(const std::vector<uint8_t>& bytes) {
  return CheckMapsData(bytes, bytes.size());
}

// `fileSize` may exceed `bytes.size()` when the caller read only the start of a large file, so
// size findings use it rather than the vector.
MapsReport CheckMapsData(const std::vector<uint8_t>& bytes, uint64_t fileSize) {
  MapsReport report;
  MapList maps = DecodeMapsData(bytes);
  report.mapCount = static_cast<int>(maps.size());
  auto fileFinding = [&](MapsProblem problem, const std::string& text) {
    report.findings.push_back({problem, 0, text});
  };

  // An empty file gives this single file finding and no maps to check.
  if (fileSize == 0 || bytes.empty()) {
    fileFinding(MapsProblem::kNoMaps, "the file is empty; the game plays its tutorial arena");
  } else {
    const uint64_t count = bytes[0];
    const uint64_t expected = 1 + count * kMapRecordBytes;
    // A count of 0 can also draw a too-long finding when bytes follow the count.
    if (count == 0) {
      fileFinding(MapsProblem::kNoMaps,
                  "the file holds no maps; the game plays its tutorial arena");
    }
    if (fileSize < expected) {
      fileFinding(MapsProblem::kFileShort,
                  "the file is " + std::to_string(fileSize) + " bytes but its " +
                      std::to_string(count) + " maps need " + std::to_string(expected) +
                      "; the game reads only the " + std::to_string(maps.size()) + " complete map" +
                      (maps.size() == 1 ? "" : "s"));
    } else if (fileSize > expected) {
      fileFinding(MapsProblem::kFileLong,
                  "the file has " + std::to_string(fileSize - expected) + " bytes after its " +
                      std::to_string(count) +
                      " maps; the game ignores them and the editor drops them when it saves");
    }
  }
  // Only complete maps are checked, so mapCount can be below the count byte.
  for (std::size_t i = 0; i < maps.size(); ++i) {
    CheckMap(*maps[i], static_cast<int>(i) + 1, report.findings);
  }
  return report;
}
