// The two kinds that strike from afar and keep away from their foes while
// they reload: the eye with an instant laser along its line of sight, the
// grenadeer with grenades lobbed over walls.
#pragma once

#include <cstdint>

#include "game/monsters/base_monster.h"

class CMEye : public CBaseMonster {
 public:
  CMEye();
  ~CMEye() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  void FireLaser(uint32_t direction, CGameObject* target);
};

class CMGrenadeer final : public CBaseMonster {
 public:
  CMGrenadeer();
  ~CMGrenadeer() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  // Target position in 1/8 pixel (the target's corner, not its centre).
  void Throw(int32_t targetX, int32_t targetY);
};
