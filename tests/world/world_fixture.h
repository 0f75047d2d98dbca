// A plain world object for tests, and a fixture that starts every test from
// an empty world on an all-floor map.
#pragma once

#include <functional>

#include "game/shell/game_state.h"
#include "game/world/game_object.h"
#include "game/world/level_manager.h"
#include "support/arena_fixture.h"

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

// The arena's reset, with the frame count at zero.
class WorldTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    CGameState::Instance()->frameCount = 0;
  }

  // Adds an active object filed in the grid.
  TestObject* AddActive(int pixelX, int pixelY, int32_t kindId = 2) {
    TestObject* object = new TestObject(kindId, pixelX, pixelY);
    objects->Add(object);
    objects->FileInGrid(object, false);
    return object;
  }
};
