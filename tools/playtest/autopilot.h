// A player built into the playtest tool, the steady one. Once per poll of the
// input it reads the world as the game holds it (the level manager's walls,
// the object manager's objects) and says which of the console's buttons to
// hold. It never touches the world itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/map_geometry.h"
#include "tools/playtest/world_view.h"

// What to do: the stick to push (-1: none; 0..3 left, up, right, down) and
// whether to fire. Firing without a push fires the way the ship faces.
struct PilotChoice {
  int stick = -1;
  bool fire = false;
  // When asked for: the cells of the way to the goal, from the one the ship
  // stands in or is heading for (a single cell: no goal).
  std::vector<int> route;
};

// The stick direction from a cell to its neighbour (wrapping at the edges),
// -1 when they are not neighbours; cells are column * kMapRows + row.
int StepBetween(int from, int to);
int CellOf(const ShipState& ship);
// On a cell exactly, not between two.
bool ShipAligned(const ShipState& ship);

// The buttons (bit numbers of platform/input.h) that carry out a choice.
std::vector<int> ButtonsFor(const PilotChoice& choice);

class CAutopilot {
 public:
  // The buttons to hold for this poll, from the world as it is now.
  std::vector<int> Decide();

  // The choice for a ship in a view of the world (walls, objects); with
  // `route`, a move also says the way to its goal.
  PilotChoice Choose(const ShipState& ship, const WorldView& view, bool route = false);

 private:
  static constexpr int kColumns = kMapColumns;
  static constexpr int kRows = kMapRows;
  static constexpr int kCells = kColumns * kRows;

  struct Step {
    int direction;  // -1: none
    bool fire;
  };

  void ReadWorld(const WorldView& view);
  Step ChooseFire(const ShipState& player) const;
  Step ChooseMove(const ShipState& player);
  // Distances (path costs) from a cell to every cell, and the first step of
  // the cheapest path to each.
  void FindPaths(int from);
  // The cell to head for, from the paths found from `here`; -1: none.
  int ChooseGoal(int here);
  std::vector<int> RouteFrom(int start);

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
  int parent[kCells] = {};
};
