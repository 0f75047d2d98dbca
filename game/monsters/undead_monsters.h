// The kinds that take their victims whole instead of wearing down their hit
// points: the zombie turns them into zombies, the ghost and the grim swallow
// them and keep their disks.
#pragma once

#include <cstdint>

#include "game/monsters/base_monster.h"

class CMZombie : public CBaseMonster {
 public:
  CMZombie();
  ~CMZombie() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  // Converts the victim into a new zombie that carries its disks.
  void Attack(CGameObject* victim) override;
  int Think() override;

  int32_t boostTimer = 0;
};

// Hunts player 1 wherever it is.
class CMGhost : public CBaseMonster {
 public:
  CMGhost();
  ~CMGhost() override;
  void Reset() override;
  int Turn() override;
  int IsFoe(CGameObject* other) override;
  void Attack(CGameObject* victim) override;
  int Think() override;

  int32_t boostTimer = 0;
};

// Sees far and drags what it sees ahead toward itself with a beam.
class CMGrim : public CBaseMonster {
 public:
  CMGrim();
  ~CMGrim() override;
  void Reset() override;
  int IsFoe(CGameObject* other) override;
  // Also called by the pull when the beam drags something into the grim.
  void Attack(CGameObject* victim) override;
  int Think() override;
  void Pull(uint32_t direction, CGameObject* target);

  int32_t pullStrength = 1;
};

// The ghost's and the grim's swallow: the victim's disks become the
// attacker's (and its hit points, without the usual cap), and the victim dies
// without scoring.
void Absorb(CBaseMonster* attacker, CGameObject* victim);
