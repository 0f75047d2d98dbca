/*
 * Decides one poll of input for the built-in player. ReadWorld turns a WorldView into walls,
 * occupants and danger costs for each cell. FindPaths runs a cheapest-path search over the
 * wrapping grid, ChooseGoal picks a target cell from the costs it finds, and ChooseFire looks
 * along the four lanes for a monster to shoot. Choose combines these, preferring a shot unless the
 * ship's cell lies in a shot lane, and can also return the route. The cell arrays are member state
 * rewritten on every call, so ChooseFire, ChooseMove and ChooseGoal must run after ReadWorld
 * within the same Choose.
 */
#include "tools/playtest/autopilot.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <queue>
#include <utility>

#include "game/monsters/creature_kinds.h"
#include "game/player/player.h"
#include "game/world/kinds.h"
#include "game/world/object_manager.h"
#include "platform/input.h"

namespace {

constexpr int kColumns = kMapColumns;
constexpr int kRows = kMapRows;
// Direction d indexes these tables as 0 left, 1 up, 2 right, 3 down, so (d + 2) % 4 is the
// opposite direction.
constexpr int kStepColumn[4] = {-1, 0, 1, 0};
constexpr int kStepRow[4] = {0, -1, 0, 1};
constexpr int kStickFor[4] = {kStickLeft, kStickUp, kStickRight, kStickDown};

// Path costs of what a cell holds, in steps.
constexpr int kMonsterCost = 400;
// These costs are added to the single step whenever a path enters a cell; ReadWorld keeps the
// largest cost for each cell, so overlapping dangers never add up.
constexpr int kBesideMonsterCost = 25;
constexpr int kArrivingMonsterCost = 30;
constexpr int kShotLaneCost = 80;
constexpr int kBlastCost = 300;
// How far ahead of a shot its lane counts as dangerous, in cells.
constexpr int kShotReach = 7;
// A lane open end to end sends a missed shot round to its shooter; fire
// along one only at a monster this close.
constexpr int kWrapLaneRange = 5;

// Cells are numbered column by column: cell / kRows gives the column and cell % kRows gives the
// row.
int Index(int column, int row) {
  return column * kRows + row;
}
// Works for both negative and overflowing values: -1 becomes kColumns - 1, because the inner %
// keeps the sign and adding kColumns lifts it back into range.
int WrapColumn(int column) {
  return (column % kColumns + kColumns) % kColumns;
}
int WrapRow(int row) {
  return (row % kRows + kRows) % kRows;
}
bool IsMonster(int32_t kind) {
  return FindCreatureKind(kind) != nullptr;
}
bool IsShot(int32_t kind) {
  return kind == kKindBullet || kind == kKindSpit || kind == kKindTeleBolt || kind == kKindRocket;
}
// A coordinate >> 6 is its cell, so this is true only when the position within the cell is below 8
// of its 64 units.
bool PixelAligned(int32_t coordinate) {
  return ((coordinate >> 3) & 7) == 0;
}

}  // namespace

// Every per-cell array and every list is reset first, so nothing from the previous view is carried
// over.
void CAutopilot::ReadWorld(const WorldView& view) {
  std::copy(view.wall, view.wall + kCells, wall);
  std::fill(occupant, occupant + kCells, 0);
  std::fill(danger, danger + kCells, 0);
  std::fill(shotLane, shotLane + kCells, false);
  diskCells.clear();
  lateDiskCells.clear();
  monsterCells.clear();

  auto addDanger = [this](int column, int row, int amount) {
    int& d = danger[Index(WrapColumn(column), WrapRow(row))];
    d = std::max(d, amount);
  };
  auto addArea = [&](int column, int row, int radius, int amount) {
    for (int c = column - radius; c <= column + radius; ++c) {
      for (int r = row - radius; r <= row + radius; ++r) {
        // Cells off the grid are dropped instead of wrapped.
        if (c < 0 || c >= kColumns || r < 0 || r >= kRows) continue;  // blasts do not wrap
        addDanger(c, r, amount);
      }
    }
  };

  for (const SeenObject& seen : view.objects) {
    const SeenObject* object = &seen;
    GridCell covered[4];
    const int count = CObjectManager::CoveredCells(object->x, object->y, covered);
    const int32_t kind = object->kind;
    if (kind == kKindDisk) {
      // The disk's goal cell comes from its position rounded down. Only a disk that has fully
      // arrived marks the cells it covers as something that stops a shot.
      const int cell = Index(object->x >> 6, object->y >> 6);
      (!object->arriving ? diskCells : lateDiskCells).push_back(cell);
      if (!object->arriving) {
        for (int i = 0; i < count; ++i) occupant[Index(covered[i].column, covered[i].row)] = 2;
      }
    } else if (IsMonster(kind)) {
      // A monster that is still arriving only raises the cost of its own cell: it is not a target
      // and it stops no shots yet.
      if (object->arriving) {
        addDanger(object->x >> 6, object->y >> 6, kArrivingMonsterCost);
        continue;
      }
      for (int i = 0; i < count; ++i) {
        const int cell = Index(covered[i].column, covered[i].row);
        occupant[cell] = 1;
        occupantFacing[cell] = static_cast<int8_t>(object->dir & 3);
        occupantKind[cell] = static_cast<int8_t>(kind);
        monsterCells.push_back(cell);
        // The four neighbours of each covered cell get the smaller cost, wrapping at the edges.
        for (int d = 0; d < 4; ++d) {
          addDanger(covered[i].column + kStepColumn[d], covered[i].row + kStepRow[d],
                    kBesideMonsterCost);
        }
      }
    } else if (kind == kKindEgg) {
      for (int i = 0; i < count; ++i) occupant[Index(covered[i].column, covered[i].row)] = 2;
      addArea(object->x >> 6, object->y >> 6, 2, kBlastCost);
    } else if (kind == kKindGrenade) {
      // Adding 32, half a cell, rounds the blast point to the nearest cell; the 5x5 area around it
      // is marked.
      addArea((object->blastX + 32) >> 6, (object->blastY + 32) >> 6, 2, kBlastCost);
    } else if (IsShot(kind)) {
      const int d = static_cast<int>(object->dir & 3);
      for (int i = 0; i < count; ++i) {
        int c = covered[i].column;
        int r = covered[i].row;
        // Walks up to kShotReach + 1 cells ahead and stops at a wall. The cost falls by 6 for each
        // cell: 80 in the shot's own cell and 38 seven cells on.
        for (int k = 0; k <= kShotReach; ++k) {
          if (wall[Index(c, r)]) break;
          shotLane[Index(c, r)] = true;
          addDanger(c, r, kShotLaneCost - 6 * k);
          c = WrapColumn(c + kStepColumn[d]);
          r = WrapRow(r + kStepRow[d]);
        }
      }
    }
  }
  // Set last so that monster cells cost exactly 400, whatever shots or neighbours wrote into them
  // earlier.
  for (int cell : monsterCells) danger[cell] = kMonsterCost;
}

// A Dijkstra search using a min-heap. Entering a cell costs 1 plus its danger, walls are never
// entered, and unreachable cells keep INT_MAX. firstStep passes the first move's direction from
// `from` down to every later cell, and parent lets a route be walked back.
void CAutopilot::FindPaths(int from) {
  std::fill(cost, cost + kCells, INT_MAX);
  std::fill(firstStep, firstStep + kCells, static_cast<int8_t>(-1));
  std::fill(parent, parent + kCells, -1);
  using Entry = std::pair<int, int>;  // cost, cell
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  cost[from] = 0;
  open.push({0, from});
  while (!open.empty()) {
    const auto [c0, cell] = open.top();
    open.pop();
    // Skips stale heap entries that were pushed before a cheaper cost was found.
    if (c0 != cost[cell]) continue;
    const int column = cell / kRows;
    const int row = cell % kRows;
    for (int d = 0; d < 4; ++d) {
      const int next = Index(WrapColumn(column + kStepColumn[d]), WrapRow(row + kStepRow[d]));
      if (wall[next]) continue;
      const int c1 = c0 + 1 + danger[next];
      if (c1 >= cost[next]) continue;
      cost[next] = c1;
      firstStep[next] = static_cast<int8_t>(cell == from ? d : firstStep[cell]);
      parent[next] = cell;
      open.push({c1, next});
    }
  }
}

// Fires at a monster in line when the player can: facing it (or able to turn
// to it this tick), level with it, nothing in between, and the shot cannot
// come round the arena back to the player.
CAutopilot::Step CAutopilot::ChooseFire(const ShipState& player) const {
  const bool alignedX = PixelAligned(player.x);
  const bool alignedY = PixelAligned(player.y);
  const int column = player.x >> 6;
  const int row = player.y >> 6;
  Step best{-1, false};
  int bestDistance = INT_MAX;
  for (int d = 0; d < 4; ++d) {
    const bool horizontal = d == 0 || d == 2;
    // A horizontal shot needs y aligned and a vertical shot needs x aligned.
    if (horizontal ? !alignedY : !alignedX) continue;
    // The first cell past the player's own.
    int c = column;
    int r = row;
    const bool alignedAlong = horizontal ? alignedX : alignedY;
    // For a ship at column 4 that is aligned, the left scan starts at 3 and the right scan at 5.
    // Between cells, the left scan starts at 4 and the right scan at 6.
    if (d == 0 || d == 1) {
      if (alignedAlong) c += kStepColumn[d], r += kStepRow[d];
    } else {
      c += kStepColumn[d] * (alignedAlong ? 1 : 2);
      r += kStepRow[d] * (alignedAlong ? 1 : 2);
    }
    const int length = horizontal ? kColumns : kRows;
    int found = -1;
    bool laneBlocked = false;
    // Scans at most one full lap. After the first target is found, the scan goes on only to learn
    // whether a wall closes the lane.
    for (int k = 0; k < length; ++k) {
      const int cell = Index(WrapColumn(c), WrapRow(r));
      if (wall[cell]) {
        laneBlocked = true;
        break;
      }
      if (found < 0 && occupant[cell] != 0) {
        if (occupant[cell] != 1) break;  // a disk or an egg stops the shot
        // The armoured bug turns back every shot that does not meet its face.
        if (occupantKind[cell] == kKindLBug && occupantFacing[cell] != (d + 2) % 4) break;
        found = k;
      }
      c += kStepColumn[d];
      r += kStepRow[d];
    }
    if (found < 0) continue;
    // With no wall anywhere in the lap, a missed shot wraps around, so only targets at k up to
    // kWrapLaneRange count; a monster at k = 6 on such a lane is ignored.
    if (!laneBlocked && found > kWrapLaneRange) continue;
    // The nearest target over all directions wins, and on a tie the lower direction number is
    // kept.
    if (found < bestDistance) {
      bestDistance = found;
      best = {d, true};
    }
  }
  return best;
}

CAutopilot::Step CAutopilot::ChooseMove(const ShipState& player) {
  int d = static_cast<int>(player.dir & 3);
  const bool alignedX = PixelAligned(player.x);
  const bool alignedY = PixelAligned(player.y);
  const int column = player.x >> 6;
  const int row = player.y >> 6;
  // Between cells the ship can only go on or turn back, so no path search is run.
  if (!alignedX || !alignedY) {
    // Between two cells: go on, unless the cell ahead is much worse than the
    // one behind.
    const bool horizontal = !alignedX;
    // A facing that runs across the ship's axis is replaced by right or down along it.
    if (horizontal != (d == 0 || d == 2)) d = horizontal ? 2 : 3;
    const int low = Index(column, row);
    const int high = Index(WrapColumn(column + horizontal), WrapRow(row + !horizontal));
    const int ahead = (d == 2 || d == 3) ? high : low;
    const int behind = (d == 2 || d == 3) ? low : high;
    // Turns back only when the cell ahead costs more than 40 above the cell behind, for example a
    // shot lane of 80 ahead against 25 behind.
    if (danger[ahead] > danger[behind] + 40) return {(d + 2) % 4, false};
    return {d, false};
  }
  const int here = Index(column, row);
  FindPaths(here);
  const int goal = ChooseGoal(here);
  if (goal < 0 || goal == here) return {-1, false};
  // FindPaths stored the first direction of the cheapest path into firstStep[goal].
  return {firstStep[goal], false};
}

int CAutopilot::ChooseGoal(int here) {
  int goal = -1;
  // Escaping comes first: the goal is the cheapest cell outside every shot lane. Cells at INT_MAX
  // fail the cost test, so only reachable cells can win.
  if (shotLane[here]) {
    // Out of the lane of a shot first: the nearest cell no shot is heading for.
    int best = INT_MAX;
    for (int cell = 0; cell < kCells; ++cell) {
      if (cell == here || wall[cell] || shotLane[cell] || cost[cell] >= best) continue;
      best = cost[cell];
      goal = cell;
    }
  }
  // Compares against the running best across calls, so a later list only wins if it is cheaper;
  // unreachable cells are skipped.
  auto nearest = [this](const std::vector<int>& cells, int extra, int* bestCost, int* bestCell) {
    for (int cell : cells) {
      if (cost[cell] == INT_MAX) continue;
      if (cost[cell] + extra < *bestCost) {
        *bestCost = cost[cell] + extra;
        *bestCell = cell;
      }
    }
  };
  if (goal < 0) {
    int best = INT_MAX;
    nearest(diskCells, 0, &best, &goal);
    // An arriving disk must be more than 40 cheaper than a disk that is ready before it is chosen.
    nearest(lateDiskCells, 40, &best, &goal);
  }
  if (goal < 0) {
    // No disk to take: go where a monster is in line, a few cells off, to
    // shoot it (a killed monster drops the disks it carries).
    std::vector<int> stands;
    for (int cell : monsterCells) {
      for (int dir = 0; dir < 4; ++dir) {
        int c = cell / kRows;
        int r = cell % kRows;
        // Standing cells are 3 to 8 cells from a monster along a line with no wall, so the ship
        // can shoot without being next to it.
        for (int k = 1; k <= 8; ++k) {
          c = WrapColumn(c + kStepColumn[dir]);
          r = WrapRow(r + kStepRow[dir]);
          if (wall[Index(c, r)]) break;
          if (k >= 3) stands.push_back(Index(c, r));
        }
      }
    }
    int best = INT_MAX;
    nearest(stands, 0, &best, &goal);
  }
  return goal;
}

// Runs the search again from `start` and overwrites cost, firstStep and parent. It then follows
// parent from the goal back to start and reverses the result; with no goal the route is just the
// start cell.
std::vector<int> CAutopilot::RouteFrom(int start) {
  FindPaths(start);
  std::vector<int> route;
  const int goal = ChooseGoal(start);
  if (goal < 0) return {start};
  for (int cell = goal; cell != start; cell = parent[cell]) route.push_back(cell);
  route.push_back(start);
  std::reverse(route.begin(), route.end());
  return route;
}

std::vector<int> ButtonsFor(const PilotChoice& choice) {
  std::vector<int> buttons;
  if (choice.stick >= 0) buttons.push_back(kStickFor[choice.stick]);
  if (choice.fire) buttons.push_back(kButtonA);
  return buttons;
}

std::vector<int> CAutopilot::Decide() {
  const CPlayer* player = FindPlayer(1);
  // Returns no buttons when ShipCanAct says the ship cannot act.
  if (!ShipCanAct(player)) return {};
  return ButtonsFor(Choose(ShipOf(*player), SeeWorld(*player, false)));
}

PilotChoice CAutopilot::Choose(const ShipState& player, const WorldView& view, bool route) {
  ReadWorld(view);
  const int here = Index(player.x >> 6, player.y >> 6);
  const Step fire = ChooseFire(player);
  // A shot on its way comes first, unless a monster stands right in line.
  const bool threatened = shotLane[here];
  // The stick is pushed only when the ship must turn to face the target, because firing without a
  // push fires the way the ship already faces.
  if (fire.fire && !threatened) {
    const bool turn = static_cast<int>(player.dir & 3) != fire.direction;
    return {turn ? fire.direction : -1, true, {}};
  }
  const Step move = ChooseMove(player);
  // While moving, the ship also fires when its target lies in the direction of the move.
  PilotChoice choice{move.direction, fire.fire && fire.direction == move.direction, {}};
  if (route) {
    // Between two cells the route starts at the one the ship is heading for.
    int start = here;
    // The ship is between cells. Moving right or down, it is heading for the next cell; moving
    // left or up, it is heading for its rounded-down cell, here.
    if (move.direction >= 0 && (!PixelAligned(player.x) || !PixelAligned(player.y))) {
      const bool horizontal = move.direction == 0 || move.direction == 2;
      const bool forward = move.direction == 2 || move.direction == 3;
      start = forward ? Index(WrapColumn((player.x >> 6) + horizontal),
                              WrapRow((player.y >> 6) + !horizontal))
                      : here;
    }
    choice.route = RouteFrom(start);
  }
  return choice;
}

int StepBetween(int from, int to) {
  // Tries the four neighbours in direction order, wrapping at the edges.
  for (int d = 0; d < 4; ++d) {
    if (Index(WrapColumn(from / kRows + kStepColumn[d]), WrapRow(from % kRows + kStepRow[d])) ==
        to) {
      return d;
    }
  }
  return -1;
}

int CellOf(const ShipState& ship) {
  return Index(ship.x >> 6, ship.y >> 6);
}

bool ShipAligned(const ShipState& ship) {
  return PixelAligned(ship.x) && PixelAligned(ship.y);
}
