// What every monster shares: walking the cell grid with random turns at cell
// corners, sight along rows and columns, the contact protocol and the
// standard reactions to shots, spit and teleport bolts. Durations are ticks.
#pragma once

#include <cstdint>

#include "game/world/game_object.h"

class CLevelManager;

class CBaseMonster : public CGameObject {
 public:
  CBaseMonster();
  ~CBaseMonster() override;

  void Update() override;
  void OnCollide(CGameObject* other) override;

  // A new direction; returns whether the monster turned.
  virtual int Turn();
  virtual int IsFoe(CGameObject* other) = 0;
  // The contact attack on a foe, called when the monster is ready.
  virtual void Attack(CGameObject* victim) = 0;
  // Looks around and acts; 0 lets the tick make its random turn.
  virtual int Think();
  // The first visible object along a row or column, walls blocking.
  virtual CGameObject* ScanLine(int direction, int cells);

  int RandomTurn();
  void Reverse();
  int IsReady() const { return cooldown == 0 ? 1 : 0; }
  int IsNeutral(const CGameObject* other) const;
  int DirectionTo(const CGameObject* other) const;
  void DirectionsToward(const CGameObject* target, int* horizontal, int* vertical) const;
  int HuntTurn();
  int AxisDistance(const CGameObject* other, int direction) const;

  // A melee strike, a conversion or a laser lands on an armoured bug only
  // when attacker and victim face each other.
  bool HeadOnAllows(const CGameObject* victim) const;
  // The foe rule of every fighting kind: not neutral and not of the own
  // faction.
  int IsFactionFoe(const CGameObject* other) const;
  // Loads four consecutive images (left, up, right, down) into one frame.
  void LoadFacingImages(int first, int frame = 0);

  int32_t turnChance = 10;
  int32_t turnLock = 10;
  CLevelManager* levelManager;
};
