// What a player built into the playtest tool knows of the world at one poll:
// the walls and the objects, copied out of the game so that a player can act
// on a view taken earlier, and so that tests can hand a player a made-up one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/map_geometry.h"

class CPlayer;

constexpr int kViewCells = kMapColumns * kMapRows;

// The ship's own state, which a player always knows as it is now.
struct ShipState {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t dir = 0;
};

struct SeenObject {
  int32_t kind = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t dir = 0;
  bool arriving = false;  // placed but still materialising, or not yet placed
  // Where a grenade's blast centres, in arena units; the grenade's own place
  // when the view holds only what the screen shows (its target is not drawn).
  int32_t blastX = 0;
  int32_t blastY = 0;
};

struct WorldView {
  bool wall[kViewCells] = {};  // indexed column * kMapRows + row
  std::vector<SeenObject> objects;
};

// The world as the game holds it, but for the ship itself. With `screenOnly`
// only what the screen draws: no object still waiting for a free place, none
// hidden, and a grenade where it flies rather than where it will land.
WorldView SeeWorld(const CPlayer& ship, bool screenOnly);

ShipState ShipOf(const CPlayer& ship);

// The ship can be steered: alive, placed, materialised and not frozen.
bool ShipCanAct(const CPlayer* ship);
