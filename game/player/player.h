// The ship the user steers, the player registry and the locator arrows.
#pragma once

#include <cstdint>

#include "game/world/game_object.h"

class CPlayer : public CGameObject {
 public:
  CPlayer();
  ~CPlayer() override;

  void Reset() override;
  void Update() override;
  void OnCollide(CGameObject* other) override;

  // Back to the start cell; full after a lost life (power-ups are lost),
  // not full at a level start (they are kept).
  void Respawn(bool full);
  void AddScore(int32_t points);
  void DrawLocator();
  void HideLocator();
  void DrawHud();

  // Steering, one tick: the joystick's primary and secondary direction.
  void Steer(bool up, bool down, bool left, bool right, bool upLeft, bool upRight, bool downLeft,
             bool downRight);
  // Direction -1 (none) or anything outside 0..3 is never possible.
  bool CanMove(int direction) const;
  void StepInDirection(int direction);
  // The corner assist: turns toward the free one of the two cells ahead
  // when the ship straddles two rows or columns.
  void AlignToOpening();

  int32_t lives = 3;
  int32_t score = 0;
  int32_t locatorAngle = 0;
  int32_t locatorTimer = 0;
  int32_t playerNumber = 1;
  // Displayed frames left of the LIVES flash that greets an extra life.
  int32_t extraLifeFlash = 0;
  static constexpr int32_t kExtraLifeFlashFrames = 144;  // about two seconds

 protected:
  void PlayDeathSound() override;
};

// Whether the player ends the level: five disks carried by a living ship. A
// ship that dies in the frame that brings its fifth disk does not: its death
// counts as any other (the disks fall, a life is lost), and no death is ever
// carried over into the next level.
bool CompletesLevel(const CPlayer& player);

// Player 1 or 2, created on the first request; any other number gives null.
CPlayer* GetPlayer(int number);
// The slot's player without creating one.
CPlayer* FindPlayer(int number);
// Empties both slots. A player still in the object list has already been
// destroyed by the clear that precedes this; one that left the list after
// its last life is destroyed here.
void ForgetPlayers();
// Fills the rotation table of the locator arrows; once at start-up.
void BuildLocatorTable();
// Rows of the locator table (tests compare against them).
struct LocatorPoint {
  int16_t x;
  int16_t y;
};
const LocatorPoint* LocatorTableRow(int rotation);
