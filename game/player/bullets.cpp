/*
 * Moves straight shots through the arena, stops them at walls and applies their hits. Positions
 * are in eighths of a pixel with 64 units to a cell, so x >> 3 gives the pixel and x >> 6 the
 * cell. A shot stays filed in the object manager's grid under one pixel position: Update refiles
 * it only when that pixel changes, and Kill unfiles both its current and previous positions.
 * TakeShot is the receiving side, called from a struck creature's collision handler, as the
 * player's does.
 */
#include "game/player/bullets.h"

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/effects/particle_system.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "platform/graphics.h"

namespace {
// Burst colours each shot kind copies into burstColours and Kill hands to SpawnBurst.
constexpr uint16_t kWhiteBurst[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
constexpr uint16_t kTeleColours[4] = {0xFFE0, 0xFFE0, 0xFFE0, 0xFFE0};
constexpr uint16_t kSpitColours[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0x83F0};

// The cells under a two-pixel line three and four pixels into the sprite:
// the first cell alone, both, or only the second.
void LineCells(int offset, int first, int* from, int* to) {
  *from = offset <= 4 ? first : first + 1;
  *to = offset >= 4 ? first + 1 : first;
}
}  // namespace

// WrapOrClamp runs before prev is copied so the first move starts from the corrected position;
// owner stays 0 until the firing player sets it.
CBaseBullet::CBaseBullet(int32_t atX, int32_t atY, uint32_t facing, int32_t shotSpeed) {
  dir = facing;
  x = atX;
  speed = shotSpeed;
  kind = kKindBullet;
  y = atY;
  WrapOrClamp();
  prevX = x;
  prevY = y;
  owner = 0;
  damage = 1;
  for (int i = 0; i < 4; ++i) burstColours[i] = kWhiteBurst[i];
  pendingPlacement = 0;
  // Killed here, the shot comes back with dead set, which the player's firing code checks to
  // delete it instead of adding it.
  if (IsInWall()) Kill(0);
}

CBaseBullet::CBaseBullet(int32_t atX, int32_t atY, uint32_t facing, int32_t shotSpeed,
                         int32_t shotKind, const uint16_t (&colours)[4]) {
  speed = shotSpeed;
  dir = facing;
  x = atX;
  y = atY;
  kind = shotKind;
  WrapOrClamp();
  prevX = x;
  prevY = y;
  CObjectManager::Instance()->FileInGrid(this, false);
  for (int i = 0; i < 4; ++i) burstColours[i] = colours[i];
  pendingPlacement = 0;
  damage = 1;
}

CBaseBullet::~CBaseBullet() = default;

void CBaseBullet::LoadImages(int first) {
  CGraphics* graphics = CGraphics::Instance();
  for (int facing = 0; facing < 4; ++facing) images[facing][0] = graphics->GetImage(first + facing);
}

void CBaseBullet::Reset() {
  LoadImages(0);
}

bool CBaseBullet::IsInWall() const {
  const CLevelManager* level = CLevelManager::Instance();
  // Cell from x >> 6, pixel within the cell from bits 3 to 5; e.g. x = 200 is pixel 25, cell 3,
  // pixel 1 within it.
  const int cx = x >> 6;
  const int cy = y >> 6;
  const int px = (x >> 3) & 7;
  const int py = (y >> 3) & 7;
  if (px == 0 && py == 0) return !level->IsFree(cx, cy);
  int columnFrom = cx;
  int columnTo = cx + 1;
  int rowFrom = cy;
  int rowTo = cy + 1;
  // Facing 0 or 2, columns cx and cx + 1 are checked and the rows come from py: py = 2 keeps row
  // cy, py = 4 puts the line's pixel rows 7 and 8 across cy and cy + 1, py = 5 moves it wholly to
  // cy + 1.
  if (dir == 0 || dir == 2) {
    LineCells(py, cy, &rowFrom, &rowTo);
  } else if (dir == 1 || dir == 3) {
    LineCells(px, cx, &columnFrom, &columnTo);
  } else {
    return false;
  }
  for (int column = columnFrom; column <= columnTo; ++column) {
    for (int row = rowFrom; row <= rowTo; ++row) {
      if (!level->IsFree(column, row)) return true;
    }
  }
  return false;
}

void CBaseBullet::Update() {
  if (freezeTimer != 0) {
    --freezeTimer;
    return;
  }
  prevX = x;
  prevY = y;
  // A shot stopped by a wall or a failed step still checks collision first, so what it touches
  // there is struck before it dies.
  if (IsInWall() || !StepForward()) {
    CheckCollision();
    Kill(0);
    return;
  }
  // Moves within the same pixel need neither a collision check nor refiling.
  if ((x >> 3) == (prevX >> 3) && (y >> 3) == (prevY >> 3)) return;
  if (CheckCollision() != nullptr) return;
  CObjectManager* objects = CObjectManager::Instance();
  objects->FileInGrid(this, prevX, prevY, true);
  objects->FileInGrid(this, x, y, false);
}

void CBaseBullet::OnCollide(CGameObject* other) {
  // Met from the side or from behind, the bug's shell turns the shot back
  // (its own handler does that); head-on the shot dies.
  if (other->kind == kKindLBug && dir != (other->dir + 2) % 4) return;
  Kill(0);
}

void CBaseBullet::Kill(int /*killer*/) {
  // The burst starts four pixels, half a cell, in from the shot's pixel position.
  CSoundManager::Instance()->PlayAt(kSoundShotGone, x >> 6, y >> 6, kPrioritySmall);
  SpawnBurst((x >> 3) + 4, (y >> 3) + 4, 0, false, burstColours);
  dead = 1;
  CObjectManager* objects = CObjectManager::Instance();
  // Killed from Update after a step the shot is still filed at prev; killed after a refiled move
  // it is filed at x, y; so both are unfiled.
  objects->FileInGrid(this, x, y, true);
  objects->FileInGrid(this, prevX, prevY, true);
}

void CBaseBullet::Draw() {
  if (dir > 3) return;
  // The thin line runs through the middle of the shot's cell.
  const Image* image = images[dir][frame % 3];
  if (dir == 0 || dir == 2) {
    CGraphics::Instance()->DrawImage(x >> 3, (y >> 3) + 3, image);
  } else {
    CGraphics::Instance()->DrawImage((x >> 3) + 3, y >> 3, image);
  }
}

// Unlike Draw there is no three-pixel offset: these sprites sit at the shot's own pixel position.
void CBaseBullet::DrawPlain() {
  if (dir > 3) return;
  CGraphics::Instance()->DrawImage(x >> 3, y >> 3, images[dir][frame % 3]);
}

CTeleBullet::CTeleBullet(int32_t atX, int32_t atY, uint32_t facing, int32_t shotSpeed)
    : CBaseBullet(atX, atY, facing, shotSpeed, kKindTeleBolt, kTeleColours) {}

CTeleBullet::~CTeleBullet() = default;

void CTeleBullet::Reset() {
  LoadImages(69);
}

void CTeleBullet::Draw() {
  DrawPlain();
}

CSpitBullet::CSpitBullet(int32_t atX, int32_t atY, uint32_t facing, int32_t shotSpeed)
    : CBaseBullet(atX, atY, facing, shotSpeed, kKindSpit, kSpitColours) {
  // Ninety ticks of freeze, which TakeShot copies into the struck creature's freezeTimer.
  freezeTime = 90;
}

CSpitBullet::~CSpitBullet() = default;

void CSpitBullet::Reset() {
  LoadImages(105);
}

void CSpitBullet::Draw() {
  DrawPlain();
}

bool TakeShot(CGameObject* target, CGameObject* other) {
  switch (other->kind) {
    case kKindBullet:
    case kKindRocket:
      target->OnHit(other);
      return true;
    case kKindSpit:
      target->OnHit(other);
      target->freezeTimer = static_cast<CSpitBullet*>(other)->freezeTime;
      return true;
    case kKindTeleBolt: {
      CObjectManager* objects = CObjectManager::Instance();
      // Unfiled at both positions before PlaceRandom moves it, so no stale grid entry is left
      // behind.
      objects->FileInGrid(target, target->x, target->y, true);
      objects->FileInGrid(target, target->prevX, target->prevY, true);
      target->pendingPlacement = 1;
      target->invulnerableTimer = 60;
      objects->PlaceRandom(target, false);
      return true;
    }
    default:
      return false;
  }
}
