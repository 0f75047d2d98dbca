// The grenade: lobbed over walls and objects to a target point, where it
// explodes after 120 ticks. It is never filed in the grid, so nothing can
// touch or hit it in flight.
#pragma once

#include <cstdint>

#include "game/world/game_object.h"

constexpr int kGrenadeFlightTicks = 120;
constexpr int kGrenadeShapePoints = 20;

struct GrenadePoint {
  int16_t x;  // 1/256 pixel
  int16_t y;
};

class CGrenade : public CGameObject {
 public:
  CGrenade(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY);
  ~CGrenade() override;

  void Reset() override;
  void Update() override;
  void Draw() override;
  void Kill(int killer) override;

  int32_t stepX;
  int32_t stepY;
  int32_t targetX;
  int32_t targetY;
  int32_t flightFrame = 0;
};

// Fills the grenade's scale and rotation tables; once at start-up.
void BuildGrenadeTable();
// The tables (tests compare against them).
int32_t GrenadeScale(int flightFrame);
const GrenadePoint* GrenadePointsRow(int flightFrame);
