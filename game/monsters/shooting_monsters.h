// The six kinds that fight from a distance: each looks along the rows and
// columns around it and fires one projectile straight at the first foe it
// sees, without turning. None has a contact attack.
#pragma once

#include "game/monsters/base_monster.h"

class CMSoldier : public CBaseMonster {
 public:
  CMSoldier();
  ~CMSoldier() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  void Fire(uint32_t direction);
};

class CMJoust : public CBaseMonster {
 public:
  CMJoust();
  ~CMJoust() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  void Fire(uint32_t direction);
};

class CMRocketeer : public CBaseMonster {
 public:
  CMRocketeer();
  ~CMRocketeer() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  void Fire(uint32_t direction);
};

// Armoured everywhere but its face: projectiles from any other side are sent
// back the way they came.
class CMLBug : public CBaseMonster {
 public:
  CMLBug();
  ~CMLBug() override;
  void Reset() override;
  void OnCollide(CGameObject* other) override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  void Fire(uint32_t direction);
};

class CMScorp : public CBaseMonster {
 public:
  CMScorp();
  ~CMScorp() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  void Fire(uint32_t direction);
};

class CMWizard : public CBaseMonster {
 public:
  CMWizard();
  ~CMWizard() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;
  void Fire(uint32_t direction);
};
