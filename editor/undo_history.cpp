/*
 * Keeps full copies of the map's tiles in one block. current indexes the copy that matches the
 * map, and top the newest copy Redo can reach. Reset leaves the old copy 0 in place, so
 * StoreCurrent must follow it before Record compares against it.
 */
#include "editor/undo_history.h"

#include <cstring>

UndoHistory::UndoHistory() : snapshots(static_cast<size_t>(kSnapshots) * kMapTiles, 0) {}

void UndoHistory::Reset() {
  current = 0;
  top = 0;
}

void UndoHistory::StoreCurrent(const uint8_t* tiles) {
  std::memcpy(Snapshot(current), tiles, kMapTiles);
}

void UndoHistory::Record(const uint8_t* tiles) {
  if (std::memcmp(Snapshot(current), tiles, kMapTiles) == 0) return;
  if (current < kSnapshots - 1) {
    ++current;
  } else {
    // Full: the oldest step is dropped so the newest still fits.
    std::memmove(Snapshot(0), Snapshot(1), static_cast<size_t>(kSnapshots - 1) * kMapTiles);
  }
  // Recording after some undos drops the steps that could have been redone.
  top = current;
  std::memcpy(Snapshot(current), tiles, kMapTiles);
}

void UndoHistory::Undo(uint8_t* tiles) {
  if (current <= 0) return;
  --current;
  std::memcpy(tiles, Snapshot(current), kMapTiles);
}

void UndoHistory::Redo(uint8_t* tiles) {
  if (current >= top) return;
  ++current;
  std::memcpy(tiles, Snapshot(current), kMapTiles);
}
