// A world object that walks the corridors the way monsters do: step, turn at
// walls, collide, refile in the grid.
#pragma once

#include "game/world/game_object.h"
#include "game/world/object_manager.h"

class Walker : public CGameObject {
 public:
  Walker(int column, int row, uint32_t facing) {
    kind = 2;
    pendingPlacement = 0;
    x = prevX = column * 64;
    y = prevY = row * 64;
    dir = facing;
    speed = 4;
  }
  void Reset() override {}
  void Update() override {
    prevX = x;
    prevY = y;
    if (!StepForward()) {
      dir = (dir + 1) & 3;
      return;
    }
    if ((x >> 3) == (prevX >> 3) && (y >> 3) == (prevY >> 3)) return;
    if (CheckCollision() != nullptr) {
      x = prevX;
      y = prevY;
      dir = (dir + 2) & 3;
      return;
    }
    if (NeedsRefile()) {
      CObjectManager* manager = CObjectManager::Instance();
      manager->FileInGrid(this, prevX, prevY, true);
      manager->FileInGrid(this, x, y, false);
    }
  }
};
