// A player built into the playtest tool. Once per poll of the input it reads
// the world as the game holds it (the level manager's walls, the object
// manager's objects) and says which of the console's buttons to hold. It
// never touches the world itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/map_geometry.h"

class CPlayer;

class CAutopilot {
 public:
  // The buttons (bit numbers of platform/input.h) to hold for this poll.
  std::vector<int> Decide();

 private:
  static constexpr int kColumns = kMapColumns;
  static constexpr int kRows = kMapRows;
  static constexpr int kCells = kColumns * kRows;

  struct Step {
    int direction;  // -1: none
    bool fire;
  };

  void ReadWorld(const CPlayer& player);
  Step ChooseFire(const CPlayer& player) const;
  Step ChooseMove(const CPlayer& player);
  // Distances (path costs) from a cell to every cell, and the first step of
  // the cheapest path to each.
  void FindPaths(int from);

  bool wall[kCells] = {};
  // What lies in each cell for shooting: 0 nothing, 1 a monster, 2 something
  // that stops a shot (disk, egg).
  uint8_t occupant[kCells] = {};
  // The occupant's facing, for the armoured bug that turns shots back.
  int8_t occupantFacing[kCells] = {};
  int8_t occupantKind[kCells] = {};
  // What entering a cell costs beyond the step itself.
  int danger[kCells] = {};
  // Projectile lanes only: where standing now means being hit soon.
  bool shotLane[kCells] = {};
  std::vector<int> diskCells;
  std::vector<int> lateDiskCells;  // disks still materialising
  std::vector<int> monsterCells;

  int cost[kCells] = {};
  int8_t firstStep[kCells] = {};
};
