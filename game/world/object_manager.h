// Owns every live world object and runs them: one update pass per tick, one
// draw pass per displayed frame. Beside the list it keeps a grid of 40 x 29
// cells in which each active object is filed under the cells its sprite covers.
#pragma once

#include <cstdint>
#include <vector>

#include "game/world/game_object.h"
#include "game/world/object_set.h"
#include "platform/map_geometry.h"

class CGameObject;

// What a check of the list against the grid found. The grid is consistent
// when it holds only live, active objects of the list, each under exactly the
// cells its position covers, and every live object stands inside the arena.
// An active object filed nowhere is no fault: grenades are never filed, and
// new shots and converted zombies enter the grid on their first move.
struct GridCheck {
  int strayEntries = 0;    // cell entries that are no live, active object of the list
  int staleEntries = 0;    // entries under a cell the object's position does not cover
  int missingEntries = 0;  // covered cells lacking an object that is filed elsewhere
  int outsideArena = 0;    // live objects of the list whose cell is not in the arena
  int unfiled = 0;         // live, active objects filed nowhere (not a fault)
  bool Consistent() const {
    return strayEntries == 0 && staleEntries == 0 && missingEntries == 0 && outsideArena == 0;
  }
};

struct GridCell {
  int column;
  int row;
};

class CObjectManager {
 public:
  static constexpr int kColumns = kMapColumns;
  static constexpr int kRows = kMapRows;

  // Inline: a crowd's creatures ask for it thousands of times a frame.
  static CObjectManager* Instance() {
    static CObjectManager* instance = new CObjectManager();
    return instance;
  }

  void Add(CGameObject* object);
  void UpdateAll();
  void DrawAll();
  // Destroys every object except, when all is false, the player, and empties
  // the list and the grid.
  void Clear(bool all);

  // The 1, 2 or 4 cells an 8 x 8 sprite at (x, y) covers, column-major, with
  // wrap at the right and bottom edges. Returns how many.
  static int CoveredCells(int32_t x, int32_t y, GridCell out[4]);
  static bool Overlap(const CGameObject* a, const CGameObject* b);

  CGameObject* FirstOverlap(const CGameObject* object) const;
  CGameObject* FirstOverlapAnywhere(const CGameObject* object) const;
  // A column or row outside the grid wraps round, as the wall queries do.
  CGameObject* FirstInCell(int column, int row) const;
  void FileInGrid(CGameObject* object, int32_t x, int32_t y, bool remove);
  void FileInGrid(CGameObject* object, bool remove);
  int CollectCell(int column, int row, CObjectSet* result, bool clearFirst) const;
  int CollectArea(int column, int row, int radius, CObjectSet* result, bool clearFirst) const;
  // Of the live objects CollectArea would gather, the first in set order that
  // `accept` takes, or null: the same answer without building the set (a
  // crowd asks every tick). `accept` must refuse every kind whose KindBit is
  // not in `kinds`: cells holding none of those are not looked into.
  template <typename Accept>
  CGameObject* FirstInArea(int column, int row, int radius, uint32_t kinds, Accept accept) const;
  // One bit per kind 0..30; every other kind shares bit 31.
  static uint32_t KindBit(int32_t kind) {
    return 1u << (static_cast<uint32_t>(kind) < 31u ? static_cast<uint32_t>(kind) : 31u);
  }
  // The number of the lowest bit set in `bits` (not 0), without a library
  // call on the console's core, which has no instruction for it.
  static int LowestBit(uint32_t bits) {
    static constexpr uint8_t kPositions[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20,
                                               15, 25, 17, 4,  8,  31, 27, 13, 23, 21, 19,
                                               16, 7,  26, 12, 18, 6,  11, 5,  10, 9};
    return kPositions[((bits & (0u - bits)) * 0x077CB531u) >> 27];
  }
  // Puts the object on a random free cell nothing overlaps. On a map where no
  // such cell is found the object is destroyed and left out; returns whether
  // it was placed.
  bool PlaceRandom(CGameObject* object, bool add);
  // Puts the object near a cell (widening the search) and adds it; an object
  // for which no place is found is destroyed. Returns whether it was added.
  bool PlaceNear(int column, int row, int radius, CGameObject* object);
  void KillAll(bool keepDisks);
  // Only reads: for tests, the headless state and long unattended runs.
  GridCheck CheckGrid() const;

  // Objects in the list, in list order (entries of objects removed during
  // the running pass are null until the pass ends).
  const std::vector<CGameObject*>& Objects() const { return objects; }
  const CObjectSet& Cell(int column, int row) const { return grid[column][row]; }

  int32_t monsterCount = 0;

 private:
  // The cells within `radius` of a cell, cut off at the grid's edges (areas
  // do not wrap).
  struct Area {
    int firstColumn, lastColumn, firstRow, lastRow;
  };
  static Area ClampedArea(int column, int row, int radius) {
    return {column - radius < 0 ? 0 : column - radius,
            column + radius > kColumns - 1 ? kColumns - 1 : column + radius,
            row - radius < 0 ? 0 : row - radius,
            row + radius > kRows - 1 ? kRows - 1 : row + radius};
  }

  CObjectManager();
  // Sets what a cell holds, keeping kindRows, kindCells and presentKinds.
  void SetCellKinds(int column, int row, uint32_t kinds);
  void Destroy(CGameObject* object);
  void Compact();

  CObjectSet grid[kColumns][kRows];
  // The kinds each cell holds, as KindBit bits (an object's kind is fixed at
  // creation, before it is filed). Lets an area search pass over cells that
  // hold nothing it wants without looking at their objects.
  uint32_t cellKinds[kColumns][kRows] = {};
  // The same by kind: for each KindBit, the cells of each row holding it, a
  // bit per column; how many cells hold it; the kinds held anywhere. An area
  // search reads a row of its area in one word per kind it wants.
  uint64_t kindRows[32][kRows] = {};
  int32_t kindCells[32] = {};
  uint32_t presentKinds = 0;
  std::vector<CGameObject*> objects;
  bool inPass = false;
  bool holes = false;
  bool clearedInPass = false;
};

template <typename Accept>
CGameObject* CObjectManager::FirstInArea(int column, int row, int radius, uint32_t kinds,
                                         Accept accept) const {
  const uint32_t wanted = kinds & presentKinds;
  if (wanted == 0) return nullptr;
  const Area area = ClampedArea(column, row, radius);
  const int width = area.lastColumn - area.firstColumn + 1;
  const uint64_t areaColumns = (width >= 64 ? ~0ull : (1ull << width) - 1) << area.firstColumn;
  // The answer is the first in set order of all that is accepted, so the
  // cells may be visited in any order: row by row, only those holding a
  // wanted kind.
  uint64_t rowCells[kRows];
  uint32_t bits = wanted;
  const uint64_t* rows = kindRows[LowestBit(bits)];
  for (int r = area.firstRow; r <= area.lastRow; ++r) rowCells[r] = rows[r];
  for (bits &= bits - 1; bits != 0; bits &= bits - 1) {
    rows = kindRows[LowestBit(bits)];
    for (int r = area.firstRow; r <= area.lastRow; ++r) rowCells[r] |= rows[r];
  }
  CGameObject* first = nullptr;
  for (int r = area.firstRow; r <= area.lastRow; ++r) {
    uint64_t cells = rowCells[r];
    cells = (cells & areaColumns) >> area.firstColumn;
    for (int c = area.firstColumn; cells != 0; ++c, cells >>= 1) {
      if ((cells & 1u) == 0) continue;
      for (CGameObject* object : grid[c][r]) {
        // A cell is in set order: nothing after this one can come first.
        if (first != nullptr && !CObjectSet::Before(object, first)) break;
        if (!object->dead && accept(object)) first = object;
      }
    }
  }
  return first;
}
