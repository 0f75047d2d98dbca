// Straight-flying shots: the plain shot, the teleport bolt and the freezing
// spit. The rocket's flight is the same (rocket.h).
#pragma once

#include <cstdint>

#include "game/world/game_object.h"

class CBaseBullet : public CGameObject {
 public:
  // A shot created over a wall dies at once (burst and sound); the caller
  // finds it dead. Not filed in the grid until its first move.
  CBaseBullet(int32_t x, int32_t y, uint32_t facing, int32_t speed);
  ~CBaseBullet() override;

  void Reset() override;
  void Update() override;
  void Draw() override;
  void Kill(int killer) override;
  void OnCollide(CGameObject* other) override;

  // Whether the two-pixel line the shot is drawn as lies over a wall cell.
  bool IsInWall() const;

 protected:
  // For the other shots: no wall test, filed in the grid at once.
  CBaseBullet(int32_t x, int32_t y, uint32_t facing, int32_t speed, int32_t shotKind,
              const uint16_t (&colours)[4]);
  void LoadImages(int first);
  void DrawPlain();
};

class CTeleBullet : public CBaseBullet {
 public:
  CTeleBullet(int32_t x, int32_t y, uint32_t facing, int32_t speed);
  ~CTeleBullet() override;
  void Reset() override;
  void Draw() override;
};

class CSpitBullet : public CBaseBullet {
 public:
  CSpitBullet(int32_t x, int32_t y, uint32_t facing, int32_t speed);
  ~CSpitBullet() override;
  void Reset() override;
  void Draw() override;

  int32_t freezeTime = 90;
};

// What a shot does to the creature it strikes: bullets and rockets hit, spit
// hits and freezes, a teleport bolt sends it to a random free cell, briefly
// invulnerable. False, and nothing done, when `other` is no shot.
bool TakeShot(CGameObject* target, CGameObject* other);
