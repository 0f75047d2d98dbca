/*
 * Owns the list of objects in play and a grid of cells in which each placed object is filed under
 * every cell its 8 x 8 sprite touches. Alongside the grid it keeps per-cell kind masks, per-kind
 * row bitmaps of columns, per-kind cell counts and a mask of kinds present. SetCellKinds is the
 * only code that updates these. Objects enter the list by Add or placement, are filed once they
 * finish materialising, and are taken out of the grid by Kill or Destroy. UpdateAll ticks each
 * object, retires dead ones by nulling their slots and compacts afterwards, and CheckGrid counts
 * any disagreements between the list and the grid.
 */
#include "game/world/object_manager.h"

#include <cstdlib>
#include <unordered_set>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/effects/particle_system.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/world/game_object.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/random.h"

namespace {

constexpr int kColumns = CObjectManager::kColumns;
constexpr int kRows = CObjectManager::kRows;

// PlaceRandom keeps drawing while some floor cell is free of objects; after
// this many misses it checks once whether any such cell exists at all.
constexpr int kRandomTriesBeforeCheck = 64;
// PlaceNear's radius stops growing here: one wrap then still brings every
// offset back into the arena, and a larger radius reaches no new cell.
constexpr int kMaxNearRadius = 28;
// The number of random tries PlaceNear makes, four per radius step, before it falls back to
// scanning every cell.
constexpr int kNearAttemptsBeforeScan = 256;

int WrapColumn(int column) {
  // The cast to unsigned folds negative values into the same test, so in-arena values skip the
  // modulo; any other value wraps either way, with -1 becoming the last column.
  if (static_cast<unsigned>(column) < static_cast<unsigned>(kColumns)) return column;
  return (column % kColumns + kColumns) % kColumns;
}

int WrapRow(int row) {
  if (static_cast<unsigned>(row) < static_cast<unsigned>(kRows)) return row;
  return (row % kRows + kRows) % kRows;
}

}  // namespace

CObjectManager::CObjectManager() {
  objects.reserve(512);
}

void CObjectManager::Add(CGameObject* object) {
  // Only appends to the list. The object enters the grid later, when it finishes materialising, so
  // FirstOverlap cannot see it until then.
  objects.push_back(object);
}

int CObjectManager::CoveredCells(int32_t x, int32_t y, GridCell out[4]) {
  const int c0 = x >> 6;
  const int r0 = y >> 6;
  // Bits 0x38 are the pixel within the cell and bits 0..2 are sub-pixel, so an object at least one
  // pixel past a cell corner spans a second column. Example: x = 3 * 64 + 16 covers columns 3 and
  // 4, while x = 3 * 64 + 5 covers column 3 only.
  const int columns = (x & 0x38) != 0 ? 2 : 1;
  const int rows = (y & 0x38) != 0 ? 2 : 1;
  int n = 0;
  for (int dc = 0; dc < columns; ++dc) {
    for (int dr = 0; dr < rows; ++dr) {
      // Cells wrap, so an object in the last column that straddles also covers column 0.
      out[n].column = WrapColumn(c0 + dc);
      out[n].row = WrapRow(r0 + dr);
      ++n;
    }
  }
  return n;
}

bool CObjectManager::Overlap(const CGameObject* a, const CGameObject* b) {
  // A pixel distance of at most 7 on both axes means the two 8 x 8 sprites share at least one
  // pixel.
  return std::abs((a->x >> 3) - (b->x >> 3)) <= 7 && std::abs((a->y >> 3) - (b->y >> 3)) <= 7;
}

CGameObject* CObjectManager::FirstOverlap(const CGameObject* object) const {
  GridCell cells[4];
  const int n = CoveredCells(object->x, object->y, cells);
  for (int i = 0; i < n; ++i) {
    // Only the cells this object covers are searched, so only objects already filed can be found.
    // Hits come in cell order, then in each cell's own order.
    for (CGameObject* other : grid[cells[i].column][cells[i].row]) {
      if (other != object && !other->dead && !other->pendingPlacement && Overlap(object, other)) {
        return other;
      }
    }
  }
  return nullptr;
}

CGameObject* CObjectManager::FirstOverlapAnywhere(const CGameObject* object) const {
  for (CGameObject* other : objects) {
    // Scans the whole list rather than the grid, so objects still waiting for placement or still
    // materialising, which are not filed, also block.
    if (other != nullptr && other != object && !other->dead && Overlap(object, other)) {
      return other;
    }
  }
  return nullptr;
}

CGameObject* CObjectManager::FirstInCell(int column, int row) const {
  const CObjectSet& cell = grid[WrapColumn(column)][WrapRow(row)];
  // Returns the cell's first entry without skipping dead objects.
  return cell.Empty() ? nullptr : cell[0];
}

void CObjectManager::FileInGrid(CGameObject* object, int32_t x, int32_t y, bool remove) {
  GridCell cells[4];
  const int n = CoveredCells(x, y, cells);
  for (int i = 0; i < n; ++i) {
    const int column = cells[i].column, row = cells[i].row;
    CObjectSet& cell = grid[column][row];
    if (remove) {
      // Erasing an object from a cell that does not hold it changes nothing, so callers can remove
      // at both prevX/prevY and x/y without knowing where it was filed.
      if (!cell.Erase(object)) continue;
      // The kind mask is rebuilt from the entries that remain, because another object of the same
      // kind may still be in the cell.
      uint32_t kinds = 0;
      for (const CGameObject* other : cell) kinds |= KindBit(other->kind);
      SetCellKinds(column, row, kinds);
    } else {
      cell.Insert(object);
      SetCellKinds(column, row, cellKinds[column][row] | KindBit(object->kind));
    }
  }
}

void CObjectManager::SetCellKinds(int column, int row, uint32_t kinds) {
  const uint32_t old = cellKinds[column][row];
  cellKinds[column][row] = kinds;
  // kindRows[kind][row] holds one bit per column in which that kind is present.
  const uint64_t columnBit = 1ull << column;
  // Only the bits that differ are visited, and each step clears the lowest one. Example: old 0b101
  // and new 0b110 give changed 0b011, so kind 0 is counted down and kind 1 up.
  for (uint32_t changed = old ^ kinds; changed != 0; changed &= changed - 1) {
    const int kind = LowestBit(changed);
    const uint32_t bit = 1u << kind;
    if ((kinds & bit) != 0) {
      kindRows[kind][row] |= columnBit;
      // kindCells counts the cells that hold each kind, and presentKinds mirrors which of those
      // counts are non-zero.
      if (kindCells[kind]++ == 0) presentKinds |= bit;
    } else {
      kindRows[kind][row] &= ~columnBit;
      if (--kindCells[kind] == 0) presentKinds &= ~bit;
    }
  }
}

void CObjectManager::FileInGrid(CGameObject* object, bool remove) {
  FileInGrid(object, object->x, object->y, remove);
}

int CObjectManager::CollectCell(int column, int row, CObjectSet* result, bool clearFirst) const {
  // With clearFirst false, entries are added to whatever result already holds, and the returned
  // size includes those earlier entries.
  if (clearFirst) result->Clear();
  for (CGameObject* object : grid[WrapColumn(column)][WrapRow(row)]) {
    if (!object->dead) result->Insert(object);
  }
  return static_cast<int>(result->Size());
}

int CObjectManager::CollectArea(int column, int row, int radius, CObjectSet* result,
                                bool clearFirst) const {
  if (clearFirst) result->Clear();
  const Area area = ClampedArea(column, row, radius);
  for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
    for (int r = area.firstRow; r <= area.lastRow; ++r) CollectCell(c, r, result, false);
  }
  return static_cast<int>(result->Size());
}

bool CObjectManager::PlaceRandom(CGameObject* object, bool add) {
  // Saved so that an object already in the list can be put back where it was if no spot is found.
  const int32_t oldX = object->x, oldY = object->y;
  const int32_t oldPrevX = object->prevX, oldPrevY = object->prevY;
  CLevelManager* levels = CLevelManager::Instance();
  int misses = 0;
  bool placed = false;
  for (;;) {
    int column = 0, row = 0;
    if (!levels->RandomFreeCell(&column, &row)) break;
    // Candidates are cell corners, so a placed object covers exactly one cell.
    object->x = object->prevX = column * 64;
    object->y = object->prevY = row * 64;
    // Only filed objects block a spot; objects still materialising do not.
    if (FirstOverlap(object) == nullptr) {
      placed = true;
      break;
    }
    if (++misses == kRandomTriesBeforeCheck) {
      // Every floor cell may be covered; then no number of draws helps.
      bool anyFree = false;
      for (int c = 0; c < kColumns && !anyFree; ++c) {
        for (int r = 0; r < kRows && !anyFree; ++r) {
          if (!levels->IsFree(c, r)) continue;
          object->x = c * 64;
          object->y = r * 64;
          anyFree = FirstOverlap(object) == nullptr;
        }
      }
      // When a free cell does exist, random drawing continues rather than using the cell the scan
      // found.
      if (!anyFree) break;
    }
  }
  if (placed) {
    if (add) Add(object);
    return true;
  }
  // An object handed over for adding is left out of the world; one already
  // in the list (teleported) stays where it was and enters there again.
  if (add) {
    // After a false return with add set, the caller's pointer no longer refers to a live object.
    delete object;
  } else {
    object->x = oldX;
    object->y = oldY;
    object->prevX = oldPrevX;
    object->prevY = oldPrevY;
  }
  return false;
}

bool CObjectManager::PlaceNear(int column, int row, int radius, CGameObject* object) {
  CLevelManager* levels = CLevelManager::Instance();
  // The radius is kept in 1..28 so that Rand() % (2 * radius) always has a non-zero divisor.
  if (radius < 1) radius = 1;
  if (radius > kMaxNearRadius) radius = kMaxNearRadius;
  for (int attempts = 0; attempts < kNearAttemptsBeforeScan;) {
    for (int i = 0; i < 4; ++i, ++attempts) {
      // Offsets run from -radius to radius - 1 cells; radius 3 gives -3..2.
      const int32_t x = (column + (Rand() % (2 * radius)) - radius) * 64;
      const int32_t y = (row + (Rand() % (2 * radius)) - radius) * 64;
      object->x = object->prevX = x;
      object->y = object->prevY = y;
      // Wrapping, or the tutorial clamp, happens before the wall test, so the cell tested is the
      // one the object will actually occupy.
      object->WrapOrClamp();
      if (levels->IsFree(object->x >> 6, object->y >> 6) &&
          FirstOverlapAnywhere(object) == nullptr) {
        Add(object);
        return true;
      }
    }
    // After four tries the ring widens by two cells, up to the cap, so the 256 attempts span 64
    // radius steps.
    radius += 2;
    if (radius > kMaxNearRadius) radius = kMaxNearRadius;
  }
  // Luck has run out on a crowded or nearly walled-in map: take the nearest
  // spot there is, or leave the object out when there is none.
  int bestDistance = kColumns + kRows;
  // bestDistance starts above any wrapped distance, so the first free cell found sets it.
  int bestColumn = -1, bestRow = -1;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      // Distances wrap: columns 1 and 38 are 3 apart, not 37. The cell distance is the larger of
      // the two axis distances.
      int dc = std::abs(c - column) % kColumns;
      int dr = std::abs(r - row) % kRows;
      if (kColumns - dc < dc) dc = kColumns - dc;
      if (kRows - dr < dr) dr = kRows - dr;
      const int distance = dc > dr ? dc : dr;
      // Only strictly nearer cells are tested, so among equally near free cells the first one in
      // column-major order wins.
      if (distance >= bestDistance) continue;
      object->x = object->prevX = c * 64;
      object->y = object->prevY = r * 64;
      object->WrapOrClamp();
      if (levels->IsFree(object->x >> 6, object->y >> 6) &&
          FirstOverlapAnywhere(object) == nullptr) {
        bestDistance = distance;
        bestColumn = c;
        bestRow = r;
      }
    }
  }
  if (bestColumn < 0) {
    // The object is freed here as well, so PlaceNear always takes ownership: the object either
    // ends up in the list or is deleted.
    delete object;
    return false;
  }
  object->x = object->prevX = bestColumn * 64;
  object->y = object->prevY = bestRow * 64;
  object->WrapOrClamp();
  Add(object);
  return true;
}

void CObjectManager::KillAll(bool keepDisks) {
  // Disks dropped by the dying are appended and killed in the same sweep.
  for (size_t i = 0; i < objects.size(); ++i) {
    CGameObject* object = objects[i];
    if (object == nullptr) continue;
    // With its disks zeroed, Kill drops none; Kill(0) awards no score.
    if (!keepDisks) object->disks = 0;
    object->Kill(0);
  }
}

void CObjectManager::UpdateAll() {
  // Counts the monsters ticked in this pass, including any that died during their own Update.
  monsterCount = 0;
  // If an Update calls Clear, inPass lets Clear flag that the list was emptied mid-pass.
  inPass = true;
  clearedInPass = false;
  CGameState* state = CGameState::Instance();
  // Indexing rather than iterators: updates append shots and disks, which
  // this same pass then visits.
  for (size_t i = 0; i < objects.size(); ++i) {
    CGameObject* object = objects[i];
    if (object == nullptr) continue;
    if (object->pendingPlacement) {
      // A pending object waits while a filed object covers its spot. Once the spot is clear, it
      // starts a 120-tick materialisation and does nothing more this tick.
      if (FirstOverlap(object) != nullptr) continue;
      object->pendingPlacement = 0;
      SpawnBurst((object->x >> 3) + 4, (object->y >> 3) + 4, 2, true, object->burstColours);
      CSoundManager::Instance()->PlayAt(kSoundMaterialise, object->x >> 6, object->y >> 6,
                                        kPrioritySmall);
      object->materialiseTimer = 120;
      continue;
    }
    if (!object->dead) {
      object->Update();
      // Clear has deleted the objects and emptied the list, so nothing more of this pass may be
      // touched.
      if (clearedInPass) break;
      if (CountsAsMonster(object->kind)) ++monsterCount;
    }
    // An object killed by an earlier slot in this pass is retired when its own slot comes up; one
    // whose slot was already passed waits until the next pass.
    if (!object->dead) continue;
    if (object->kind == kKindPlayer) {
      CPlayer* player = static_cast<CPlayer*>(object);
      // A player is never deleted here. With lives left it respawns and keeps its slot; with none
      // it only leaves the list and ends the game.
      player->lives -= 1;
      if (player->lives > 0) {
        player->Respawn(true);
        continue;
      }
      objects[i] = nullptr;
      holes = true;
      state->gameOver = 1;
    } else {
      objects[i] = nullptr;
      holes = true;
      Destroy(object);
    }
  }
  inPass = false;
  // Slots are nulled during the pass, not erased, so indices stay valid; the gaps are closed here
  // afterwards.
  if (holes) Compact();
}

void CObjectManager::DrawAll() {
  for (size_t i = 0; i < objects.size(); ++i) {
    // List order is draw order, so later objects are drawn over earlier ones.
    if (objects[i] != nullptr) objects[i]->Draw();
  }
}

void CObjectManager::Clear(bool all) {
  for (CGameObject* object : objects) {
    if (object == nullptr) continue;
    // With all false, player objects stay allocated but leave the list, so the caller must add
    // them back.
    if (!all && object->kind == kKindPlayer) continue;
    delete object;
  }
  objects.clear();
  holes = false;
  for (auto& column : grid) {
    for (CObjectSet& cell : column) cell.Clear();
  }
  for (auto& column : cellKinds) {
    for (uint32_t& kinds : column) kinds = 0;
  }
  for (auto& kind : kindRows) {
    for (uint64_t& cells : kind) cells = 0;
  }
  for (int32_t& cells : kindCells) cells = 0;
  presentKinds = 0;
  if (inPass) clearedInPass = true;
}

void CObjectManager::Destroy(CGameObject* object) {
  // Kill has taken it out of the grid already; a subclass that moved it
  // after that must not leave a dangling reference behind.
  FileInGrid(object, object->prevX, object->prevY, true);
  FileInGrid(object, object->x, object->y, true);
  delete object;
}

void CObjectManager::Compact() {
  size_t kept = 0;
  for (CGameObject* object : objects) {
    // Surviving objects keep their relative order, which the update and draw order depend on.
    if (object != nullptr) objects[kept++] = object;
  }
  objects.resize(kept);
  holes = false;
}

GridCheck CObjectManager::CheckGrid() const {
  GridCheck check;
  // Membership only, so the result never depends on where objects live.
  std::unordered_set<const CGameObject*> listed, filed;
  for (const CGameObject* object : objects) {
    if (object != nullptr) listed.insert(object);
  }
  auto active = [](const CGameObject* object) {
    // Only an object that is alive, placed and done materialising should be filed.
    return !object->dead && !object->pendingPlacement && object->materialiseTimer == 0;
  };
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      for (const CGameObject* entry : grid[c][r]) {
        // An entry not in the list may be gone: it is never looked into.
        if (listed.count(entry) == 0 || !active(entry)) {
          // A stray entry is one for an object that is no longer listed or is not active; such an
          // object is never dereferenced.
          ++check.strayEntries;
          continue;
        }
        filed.insert(entry);
        GridCell cells[4];
        const int n = CoveredCells(entry->x, entry->y, cells);
        bool covered = false;
        for (int i = 0; i < n; ++i) covered |= cells[i].column == c && cells[i].row == r;
        // A stale entry is one filed in a cell that the object's position no longer covers.
        if (!covered) ++check.staleEntries;
      }
    }
  }
  for (const CGameObject* object : listed) {
    if (object->dead) continue;
    // Being outside the arena is counted even for an object that is not active.
    if (object->x < 0 || object->y < 0 || (object->x >> 6) >= kColumns ||
        (object->y >> 6) >= kRows) {
      ++check.outsideArena;
    }
    if (!active(object)) continue;
    if (filed.count(object) == 0) {
      // An unfiled object is active but in no cell; a missing entry, counted below, is a covered
      // cell that lacks an object filed elsewhere.
      ++check.unfiled;
      continue;
    }
    GridCell cells[4];
    const int n = CoveredCells(object->x, object->y, cells);
    for (int i = 0; i < n; ++i) {
      if (!grid[cells[i].column][cells[i].row].Contains(object)) ++check.missingEntries;
    }
  }
  return check;
}
