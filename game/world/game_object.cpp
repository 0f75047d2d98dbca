#include "game/world/game_object.h"

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/effects/particle_system.h"
#include "game/player/player.h"
#include "game/player/spar.h"
#include "game/shell/game_state.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "platform/draw.h"
#include "platform/graphics.h"

namespace {

// A ring of radius about 5.5 pixels around the sprite's centre, clockwise.
constexpr int8_t kOrbit[32][2] = {
    {0, -1}, {1, -1}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {6, -1}, {7, -1}, {8, 0},  {8, 1}, {9, 2},
    {9, 3},  {9, 4},  {9, 5},  {8, 6},  {8, 7},  {7, 8},  {6, 8},  {5, 9},  {4, 9},  {3, 9}, {2, 9},
    {1, 8},  {0, 8},  {-1, 7}, {-1, 6}, {-2, 5}, {-2, 4}, {-2, 3}, {-2, 2}, {-1, 1}, {-1, 0}};

// Never reset: objects of an earlier game may still be alive (the player
// outlives a level), and a counter that only grows cannot give two of them the
// same identity. 64 bits do not wrap in any run.
uint64_t lastSerial = 0;

}  // namespace

CGameObject::CGameObject() : serial(++lastSerial) {}

void CGameObject::Draw() {
  if (hiddenTimer != 0 || pendingPlacement || materialiseTimer != 0) return;
  if (invulnerableTimer % 3 != 0) return;
  CGraphics* graphics = CGraphics::Instance();
  const int px = x >> 3;
  const int py = y >> 3;
  if (disks > 0) {
    orbitPhase += 1;
    if (orbitPhase >= 64) orbitPhase = 0;
    const uint32_t p = static_cast<uint32_t>(orbitPhase) >> 1;
    uint16_t* buffer = graphics->GetBackBuffer();
    for (uint32_t i = 0; i < disks; ++i) {
      const uint32_t trail = p + i * static_cast<uint32_t>(orbitSpacing);
      for (uint32_t k = 0; k < 3; ++k) {
        const int8_t* offset = kOrbit[(trail + k) & 31];
        const int row = py + offset[1];
        if (row < 0 || row >= kArenaHeight) continue;
        TintPixel(px + offset[0], row, k < 2 ? 1 : 0, buffer, 992, 2016, 992);
      }
    }
  }
  if (dir < 4 && frame < 3 && images[dir][frame] != nullptr) {
    graphics->DrawImage(px, py, images[dir][frame]);
  }
}

bool CGameObject::StillMaterialising() {
  --materialiseTimer;
  if (materialiseTimer != 0) return true;
  CObjectManager* objects = CObjectManager::Instance();
  if (objects->FirstOverlap(this) != nullptr) {
    materialiseTimer = 1;
    return true;
  }
  objects->FileInGrid(this, false);
  return false;
}

void CGameObject::Kill(int killer) {
  DropDisks(this);
  hp = 0;
  SpawnBurst((x >> 3) + 4, (y >> 3) + 4, 1, false, burstColours);
  PlayDeathSound();
  dead = 1;
  CObjectManager* manager = CObjectManager::Instance();
  manager->FileInGrid(this, prevX, prevY, true);
  manager->FileInGrid(this, x, y, true);
  if (killer != 0) {
    if (CPlayer* player = GetPlayer(killer)) player->AddScore(static_cast<int32_t>(scoreValue));
  }
}

void CGameObject::PlayDeathSound() {
  if (deathSound != -1) CSoundManager::Instance()->PlayAt(deathSound, x >> 6, y >> 6, 1);
}

void CGameObject::OnCollide(CGameObject*) {}

void CGameObject::OnHit(CGameObject* hitter) {
  // A dead object waits in the list for its removal; a later hit in the same
  // tick must not kill it (and drop its disks, and score) a second time.
  if (dead || invulnerableTimer != 0) return;
  SpawnBurst((x >> 3) + 4, (y >> 3) + 4, 1, false, burstColours);
  const int32_t remaining = hp - static_cast<int32_t>(hitter->damage);
  if (remaining > 0) {
    hp = remaining;
  } else {
    Kill(static_cast<int>(hitter->owner));
  }
}

bool CGameObject::StepForward() {
  if (IsAligned() && !CLevelManager::Instance()->IsFreeToward(x >> 6, y >> 6, dir)) return false;
  switch (dir) {
    case 0:
      x -= speed;
      if (x < 0) x += 2496;
      break;
    case 1:
      y -= speed;
      if (y < 0) y += 1792;
      break;
    case 2:
      x += speed;
      if ((x >> 3) > 312) x -= 2496;
      break;
    case 3:
      y += speed;
      if ((y >> 3) > 224) y -= 1792;
      break;
    default:
      break;
  }
  return true;
}

CGameObject* CGameObject::CheckCollision() {
  CGameObject* other = CObjectManager::Instance()->FirstOverlap(this);
  if (other != nullptr) {
    OnCollide(other);
    other->OnCollide(this);
  }
  return other;
}

bool CGameObject::NeedsRefile() const {
  if (dir == 0 || dir == 2) return ((x >> 3) & 7) != ((prevX >> 3) & 7);
  return ((y >> 3) & 7) != ((prevY >> 3) & 7);
}

void CGameObject::PositionAhead(uint32_t direction, int32_t* outX, int32_t* outY) const {
  *outX = x;
  *outY = y;
  switch (direction) {
    case 0:
      *outX = x - 64;
      break;
    case 1:
      *outY = y - 64;
      break;
    case 2:
      *outX = x + 64;
      break;
    case 3:
      *outY = y + 64;
      break;
    default:
      break;
  }
}

void CGameObject::WrapOrClamp() {
  if (CGameState::Instance()->tutorialMode) {
    ClampToTutorialBox();
    return;
  }
  WrapIntoArena();
}

void CGameObject::WrapIntoArena() {
  // Pixel 320 is pixel 0 and pixel 232 is pixel 0: an object resting there
  // would be in a column or row that is not part of the arena.
  x = WrapArenaX(x);
  y = WrapArenaY(y);
}

void CGameObject::ClampToTutorialBox() {
  const int32_t column = x >> 6;
  if (column <= 1) {
    x = 128;
  } else if (column > 37) {
    x = 2368;
  }
  const int32_t row = y >> 6;
  if (row <= 18) {
    y = 1216;
  } else if (row > 26) {
    y = 1664;
  }
}
