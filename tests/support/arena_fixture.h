// An open arena with every service reset (support/services.h), no button
// held and Rand() seeded, and helpers that put objects straight into play (no placement, no
// materialising).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/effects/effect_manager.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/world/game_object.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"
#include "platform/input.h"
#include "support/services.h"

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameServices();
    CGameState* state = CGameState::Instance();
    state->tutorialMode = 0;
    state->frameCount = 1;
    objects = CObjectManager::Instance();
    levels = CLevelManager::Instance();
    levels->level = 0;
  }

  void TearDown() override {
    objects->Clear(true);
    ForgetPlayers();
    CEffectManager::Instance()->Clear();
    ReleaseStick();
  }

  static void ReleaseStick() {
    CInput* in = CInput::Instance();
    in->up = in->down = in->left = in->right = 0;
    in->upLeft = in->upRight = in->downLeft = in->downRight = 0;
    in->buttonA = in->buttonX = in->start = 0;
  }

  void Wall(int column, int row) { levels->cells[column * 29 + row] = 1; }
  void WallRow(int row) {
    for (int c = 0; c < 40; ++c) Wall(c, row);
  }

  // Puts an object at a cell corner, active, filed and in the list.
  template <typename T>
  T* Put(T* object, int column, int row, uint32_t dir) {
    object->Reset();
    return Place(object, column * 64, row * 64, dir);
  }

  // Puts an object at (x, y) in 1/8 pixel, active, filed and in the list.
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

  // The player at (x, y) in 1/8 pixel, active and no longer invulnerable;
  // listed once however often it is put somewhere.
  CPlayer* PutPlayer(int32_t x, int32_t y, uint32_t dir = 2) {
    CPlayer* player = GetPlayer(1);
    player->invulnerableTimer = 0;
    player->locatorTimer = 0;
    const auto& listed = objects->Objects();
    if (std::find(listed.begin(), listed.end(), player) != listed.end()) {
      objects->FileInGrid(player, true);
      player->x = player->prevX = x;
      player->y = player->prevY = y;
      player->dir = dir;
      objects->FileInGrid(player, false);
      return player;
    }
    return Place(player, x, y, dir);
  }

  // Live objects of a kind in the list.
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
