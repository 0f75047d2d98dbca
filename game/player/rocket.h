// The rocketeer's rocket: flies like a shot and explodes on contact.
#pragma once

#include <cstdint>

#include "game/player/bullets.h"

class CRocket : public CBaseBullet {
 public:
  CRocket(int32_t x, int32_t y, uint32_t facing, int32_t speed);
  ~CRocket() override;
  void Reset() override;
  void Draw() override;
  // The explosion (explosion.cpp).
  void Kill(int killer) override;
};
