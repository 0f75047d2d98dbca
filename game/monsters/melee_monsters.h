// The four kinds that fight by touch: they charge what they see and strike
// (or, the berzerker, blow up) when the contact protocol lets them attack.
#pragma once

#include "game/monsters/base_monster.h"

class CMLemonShark : public CBaseMonster {
 public:
  CMLemonShark();
  ~CMLemonShark() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
};

// Grows faster, tougher and quicker to strike with every kill.
class CMBiter : public CBaseMonster {
 public:
  CMBiter();
  ~CMBiter() override;
  void Reset() override;
  void Draw() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
};

// Steers toward player 1 at every cell corner where nothing is in view.
class CMBeav : public CBaseMonster {
 public:
  CMBeav();
  ~CMBeav() override;
  void Reset() override;
  int Turn() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
};

// Runs at what it sees ahead and blows itself up on contact; some hunt
// player 1, the more often the higher the level.
class CMBerzerker : public CBaseMonster {
 public:
  CMBerzerker();
  ~CMBerzerker() override;
  void Reset() override;
  void Kill(int killer) override;
  int Turn() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;

  int32_t boostTimer = 0;
  uint8_t hunting = 0;
};
