// An open arena with the world services reset, and helpers that put objects
// straight into play (no placement, no materialising).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/effects/effect_manager.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/world/game_object.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGameState* state = CGameState::Instance();
    state->tutorialMode = 0;
    state->paused = 0;
    state->frameCount = 1;
    objects = CObjectManager::Instance();
    objects->Clear(true);
    ForgetPlayers();
    CEffectManager::Instance()->Clear();
    levels = CLevelManager::Instance();
    levels->level = 0;
    for (int32_t& cell : levels->cells) cell = 0;
    srand(1);
  }

  void TearDown() override {
    objects->Clear(true);
    ForgetPlayers();
    CEffectManager::Instance()->Clear();
  }

  void Wall(int column, int row) { levels->cells[column * 29 + row] = 1; }

  // Puts an object at a cell corner, active, filed and in the list.
  template <typename T>
  T* Put(T* object, int column, int row, uint32_t dir) {
    object->Reset();
    return Place(object, column * 64, row * 64, dir);
  }

  template <typename T>
  T* Place(T* object, int32_t x, int32_t y, uint32_t dir) {
    object->x = object->prevX = x;
    object->y = object->prevY = y;
    object->dir = dir;
    object->pendingPlacement = 0;
    object->materialiseTimer = 0;
    objects->FileInGrid(object, false);
    objects->Add(object);
    return object;
  }

  // The player, active at a cell corner and no longer invulnerable.
  CPlayer* PutPlayer(int column, int row) {
    CPlayer* player = GetPlayer(1);
    player->invulnerableTimer = 0;
    return Place(player, column * 64, row * 64, 2);
  }

  int CountKind(int32_t kind) const {
    int n = 0;
    for (CGameObject* o : objects->Objects()) {
      if (o != nullptr && !o->dead && o->kind == kind) ++n;
    }
    return n;
  }

  bool InGrid(const CGameObject* object) const {
    for (int c = 0; c < CObjectManager::kColumns; ++c) {
      for (int r = 0; r < CObjectManager::kRows; ++r) {
        if (objects->Cell(c, r).Contains(object)) return true;
      }
    }
    return false;
  }

  CObjectManager* objects = nullptr;
  CLevelManager* levels = nullptr;
};
