// Undo and redo of the current map's tiles: up to 999 steps back.
#pragma once

#include <cstdint>
#include <vector>

#include "game/world/levels_file.h"

class UndoHistory {
 public:
  static constexpr int kSnapshots = 1000;

  UndoHistory();

  void Reset();
  void StoreCurrent(const uint8_t* tiles);
  // Adds a step only when the tiles differ from the snapshot in hand.
  void Record(const uint8_t* tiles);
  void Undo(uint8_t* tiles);
  void Redo(uint8_t* tiles);

  int Current() const { return current; }
  int Top() const { return top; }

 private:
  uint8_t* Snapshot(int index) { return snapshots.data() + index * kMapTiles; }

  int current = 0;
  int top = 0;
  // One block for all snapshots, allocated once.
  std::vector<uint8_t> snapshots;
};
