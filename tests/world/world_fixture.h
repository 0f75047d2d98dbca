// A plain world object for tests, and a fixture that starts every test from
// an empty world on an all-floor map.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/effects/effect_manager.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/world/game_object.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"

class TestObject : public CGameObject {
 public:
  explicit TestObject(int32_t kindId = 2, int pixelX = 0, int pixelY = 0, bool* destroyed = nullptr)
      : destroyed(destroyed) {
    kind = kindId;
    pendingPlacement = 0;
    SetPixel(pixelX, pixelY);
  }
  ~TestObject() override {
    if (destroyed != nullptr) *destroyed = true;
  }
  void SetPixel(int pixelX, int pixelY) {
    x = prevX = pixelX * 8;
    y = prevY = pixelY * 8;
  }
  void Reset() override {}
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate(this);
  }

  int updates = 0;
  bool* destroyed;
  std::function<void(TestObject*)> onUpdate;
};

inline void FillMap(uint8_t tile) {
  CLevelManager* levels = CLevelManager::Instance();
  for (int32_t& cell : levels->cells) cell = tile;
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CObjectManager::Instance()->Clear(true);
    ForgetPlayers();
    CEffectManager::Instance()->Clear();
    CGameState* state = CGameState::Instance();
    state->paused = 0;
    state->gameOver = 0;
    state->tutorialMode = 0;
    state->frameCount = 0;
    state->highestLevel = 0;
    CLevelManager* levels = CLevelManager::Instance();
    levels->SetMaps(nullptr);
    levels->currentMap = nullptr;
    levels->level = 0;
    FillMap(0);
  }
  void TearDown() override {
    CObjectManager::Instance()->Clear(true);
    ForgetPlayers();
    CEffectManager::Instance()->Clear();
  }

  // Adds an active object filed in the grid.
  TestObject* AddActive(int pixelX, int pixelY, int32_t kindId = 2) {
    TestObject* object = new TestObject(kindId, pixelX, pixelY);
    CObjectManager::Instance()->Add(object);
    CObjectManager::Instance()->FileInGrid(object, false);
    return object;
  }

  static int LiveCount(int32_t kindId) {
    int n = 0;
    for (CGameObject* o : CObjectManager::Instance()->Objects()) {
      if (o != nullptr && !o->dead && o->kind == kindId) ++n;
    }
    return n;
  }
};
