// The chicken, which fights by laying eggs that blow up, its egg, and the
// dummy, an inert creature that only wanders (the tutorial's target).
#pragma once

#include <cstdint>

#include "game/monsters/base_monster.h"
#include "game/world/game_object.h"

class CMChicken : public CBaseMonster {
 public:
  CMChicken();
  ~CMChicken() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  // One cell away, when ready and the spot is clear; no wall test.
  void LayEgg(uint32_t direction);
};

// A bomb: burns down its fuse where it was laid, or goes off at once when a
// projectile touches it, hurting everything within two cells.
class CMEgg : public CGameObject {
 public:
  static constexpr int32_t kLaidFuse = 160;

  CMEgg(int32_t x, int32_t y, int32_t fuse);
  ~CMEgg() override;
  void Reset() override;
  void Update() override;
  // The blast; nobody scores, whoever set it off.
  void Kill(int killer) override;
  void OnCollide(CGameObject* other) override;

  int32_t fuse;
};

class CMDummy : public CBaseMonster {
 public:
  CMDummy();
  ~CMDummy() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
};
