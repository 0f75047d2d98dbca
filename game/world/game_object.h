// The base of everything that lives in the arena. Positions are in 1/8 pixel:
// pixel = value >> 3, cell = value >> 6; a position is the top-left corner of
// the object's 8 x 8 sprite.
#pragma once

#include <cstdint>

#include "platform/image.h"

// The arena in 1/8 pixel: 40 x 29 cells of 64 units.
constexpr int32_t kArenaUnitsX = 2560;
constexpr int32_t kArenaUnitsY = 1856;

// The same place inside the arena, 0 .. kArenaUnitsX - 1 (Y: 0 .. kArenaUnitsY - 1).
// Inline: the sight scan asks on every look.
inline int32_t WrapArenaX(int32_t x) {
  if (x >= 0 && x < kArenaUnitsX) return x;
  const int32_t wrapped = x % kArenaUnitsX;
  return wrapped < 0 ? wrapped + kArenaUnitsX : wrapped;
}

inline int32_t WrapArenaY(int32_t y) {
  if (y >= 0 && y < kArenaUnitsY) return y;
  const int32_t wrapped = y % kArenaUnitsY;
  return wrapped < 0 ? wrapped + kArenaUnitsY : wrapped;
}

class CGameObject {
 public:
  CGameObject();
  CGameObject(const CGameObject&) = delete;
  CGameObject& operator=(const CGameObject&) = delete;
  virtual ~CGameObject() = default;

  virtual void Reset() = 0;
  virtual void Update() = 0;
  virtual void Draw();
  virtual void Kill(int killer);
  virtual void OnCollide(CGameObject* other);
  virtual void OnHit(CGameObject* hitter);

  // One step of speed along dir; false (and no movement) when a wall is ahead
  // at a cell corner.
  bool StepForward();
  // The first overlapping object, after both objects' OnCollide with each other.
  CGameObject* CheckCollision();
  bool NeedsRefile() const;
  void PositionAhead(uint32_t direction, int32_t* outX, int32_t* outY) const;
  // Keeps the position inside the arena: wrapped round, or in the tutorial
  // clamped into its box.
  void WrapOrClamp();
  void WrapIntoArena();
  void ClampToTutorialBox();
  bool IsAligned() const { return (x & 0x38) == 0 && (y & 0x38) == 0; }
  void UpdateOrbitSpacing() { orbitSpacing = disks > 1 ? static_cast<int32_t>(32u / disks) : 0; }

  int32_t kind = 0;
  uint8_t dead = 0;
  uint32_t scoreValue = 0;
  int32_t hiddenTimer = 0;
  int32_t freezeTimer = 0;
  uint32_t dir = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t prevX = 0;
  int32_t prevY = 0;
  uint32_t frame = 0;
  int32_t hp = 0;
  uint32_t disks = 0;
  int32_t speed = 0;
  uint32_t maxSpeed = 0;
  uint32_t cooldown = 60;
  uint32_t reload = 60;
  uint32_t minReload = 60;
  int32_t deathSound = -1;
  uint32_t damage = 0;
  uint32_t owner = 0;
  uint32_t invulnerableTimer = 0;
  uint16_t burstColours[4] = {0, 0, 0, 0};
  uint8_t pendingPlacement = 1;
  int32_t materialiseTimer = 0;
  const Image* images[4][3] = {};
  int32_t orbitSpacing = 0;
  int32_t orbitPhase = 0;

  // The object's identity wherever objects are ordered by identity (the grid's
  // cells, area queries): taken from a counter at construction, so that every
  // run of the same script and seed keeps the same order on any build,
  // allocator or machine. Later objects have larger serials.
  const uint64_t serial;

 protected:
  // A tick of an object still materialising (materialiseTimer not zero): at
  // zero it is filed in the grid, unless its spot is covered, when it waits a
  // tick more. True while it is not yet in play; that tick does nothing else.
  bool StillMaterialising();
  // The death sound at the object's cell, as loud as its distance allows.
  virtual void PlayDeathSound();
};
