/*
 * Implements the walking, sensing and contact rules monsters share. Update counts down timers,
 * lets Think act or else makes an occasional random turn at a cell corner, steps forward, undoes a
 * move that collides and refiles the monster in the object grid; OnCollide routes shots, disks and
 * foes. Subclasses supply IsFoe and Attack; every turn made here locks random turns for 10 ticks.
 */
#include "game/monsters/base_monster.h"

#include <cstdlib>

#include "game/audio/sound_ids.h"
#include "game/monsters/creature_kinds.h"
#include "game/player/bullets.h"
#include "game/player/player.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"

CBaseMonster::CBaseMonster() : levelManager(CLevelManager::Instance()) {
  dir = static_cast<uint32_t>(Rand() % 4);
  turnChance = 10;
  turnLock = 10;
  deathSound = kSoundMonsterDeath;
  hp = 1;
  disks = 0;
}

CBaseMonster::~CBaseMonster() = default;

void CBaseMonster::Update() {
  CObjectManager* objects = CObjectManager::Instance();
  // While materialiseTimer is set and StillMaterialising returns true, the whole tick is skipped,
  // timers included.
  if (materialiseTimer != 0 && StillMaterialising()) return;
  if (hiddenTimer != 0) --hiddenTimer;
  if (cooldown != 0) --cooldown;
  if (turnLock != 0) --turnLock;
  // Frozen: hiding, cooldown and turn lock still run down, invulnerability does not, and there is
  // no move.
  if (freezeTimer != 0) {
    --freezeTimer;
    return;
  }
  if (invulnerableTimer != 0) --invulnerableTimer;
  prevX = x;
  prevY = y;

  // A nonzero Think means it already chose; otherwise, aligned and unlocked, the monster turns
  // with chance 1 in turnChance.
  if (Think() == 0 && IsAligned()) {
    const int r = Rand() % turnChance;
    if (r == 0 && turnLock == 0) Turn();
  }
  // A refused step tries a side turn, else a reverse, then steps once more.
  if (!StepForward()) {
    if (Turn() == 0) Reverse();
    StepForward();
  }
  // Collision and grid filing wait until x >> 3 or y >> 3 changes.
  if ((x >> 3) == (prevX >> 3) && (y >> 3) == (prevY >> 3)) return;
  if (CheckCollision() != nullptr) {
    // Whoever moves into another object is pushed back: objects never stay
    // overlapped.
    x = prevX;
    y = prevY;
    return;
  }
  if (dead) return;
  if (NeedsRefile()) {
    objects->FileInGrid(this, prevX, prevY, true);
    objects->FileInGrid(this, x, y, false);
  }
}

// Shots come first, then disks; a foe is attacked only off cooldown, and a non-foe lying ahead
// turns the monster back.
void CBaseMonster::OnCollide(CGameObject* other) {
  if (dead) return;
  if (TakeShot(this, other)) return;
  if (other->kind == kKindDisk) {
    CollectDisk(this, other);
    return;
  }
  if (IsFoe(other)) {
    if (IsReady()) {
      Attack(other);
      cooldown = reload;
    }
  } else if (DirectionTo(other) == static_cast<int>(dir)) {
    Reverse();
  }
}

int CBaseMonster::Turn() {
  return RandomTurn();
}

int CBaseMonster::Think() {
  return 0;
}

// Only each cell's first object is tested, so a cell whose first object is dead, itself, a
// projectile or hidden is passed over whatever lies beneath.
CGameObject* CBaseMonster::ScanLine(int direction, int cells) {
  if (cells <= 0) return nullptr;
  // The scan indexes the wall cells and the grid directly, so it starts from
  // the monster's cell taken inside the arena, whatever its position holds.
  int column = WrapArenaX(x) >> 6;
  int row = WrapArenaY(y) >> 6;
  const CObjectManager* objects = CObjectManager::Instance();
  for (int i = 0; i < cells; ++i) {
    switch (direction) {
      case 0:
        if (--column < 0) column = CObjectManager::kColumns - 1;
        break;
      case 1:
        if (--row < 0) row = CObjectManager::kRows - 1;
        break;
      case 2:
        if (++column > CObjectManager::kColumns - 1) column = 0;
        break;
      case 3:
        if (++row > CObjectManager::kRows - 1) row = 0;
        break;
      default:
        break;
    }
    // The cell is already wrapped into the arena, so the wall test and the
    // cell lookup are plain indexing (this loop is the hottest in a crowd).
    if (levelManager->cells[column * CObjectManager::kRows + row] != 0) return nullptr;
    const CObjectSet& cell = objects->Cell(column, row);
    if (cell.Empty()) continue;
    CGameObject* o = cell[0];
    if (!o->dead && o != this && o->kind != kKindBullet && o->kind != kKindSpit &&
        o->kind != kKindTeleBolt && o->hiddenTimer == 0) {
      return o;
    }
  }
  return nullptr;
}

// Random side first, then the other side; 0 when both are walled or the monster is not aligned.
// For dir 0, r 1 tries 1 and r 0 tries 3.
int CBaseMonster::RandomTurn() {
  if (!IsAligned()) return 0;
  const int r = Rand() % 2;
  uint32_t candidate = r == 1 ? (dir + 1) % 4 : (dir + 3) % 4;
  const int column = x >> 6;
  const int row = y >> 6;
  if (!levelManager->IsFreeToward(column, row, candidate)) {
    candidate = (candidate + 2) % 4;
    if (!levelManager->IsFreeToward(column, row, candidate)) return 0;
  }
  dir = candidate;
  turnLock = 10;
  return 1;
}

void CBaseMonster::Reverse() {
  dir = (dir + 2) % 4;
  turnLock = 10;
}

int CBaseMonster::IsNeutral(const CGameObject* other) const {
  const int32_t k = other->kind;
  return k == kind || k == kKindBullet || k == kKindSpit || k == kKindTeleBolt ||
                 k == kKindRocket || k == kKindDisk || k == kKindEgg
             ? 1
             : 0;
}

int CBaseMonster::IsFactionFoe(const CGameObject* other) const {
  if (IsNeutral(other)) return 0;
  const int own = FactionOf(kind);
  // A faction below 0 means none: every non-neutral kind is then a foe.
  if (own >= 0 && FactionOf(other->kind) == own) return 0;
  return 1;
}

bool CBaseMonster::HeadOnAllows(const CGameObject* victim) const {
  return victim->kind != kKindLBug || dir == (victim->dir + 2) % 4;
}

// The heading wins when the other lies that way; otherwise left, up, right, down are tried in
// order, and -1 means the same spot. Facing 2 with the other up and right gives 2.
int CBaseMonster::DirectionTo(const CGameObject* other) const {
  if (dir == 0 && other->x < x) return 0;
  if (dir == 1 && other->y < y) return 1;
  if (dir == 2 && other->x > x) return 2;
  if (dir == 3 && other->y > y) return 3;
  if (other->x < x) return 0;
  if (other->y < y) return 1;
  if (other->x > x) return 2;
  if (other->y > y) return 3;
  return -1;
}

void CBaseMonster::DirectionsToward(const CGameObject* target, int* horizontal,
                                    int* vertical) const {
  *horizontal = target->x < x ? 0 : 2;
  *vertical = target->y < y ? 1 : 3;
}

// Heading 0 with player 1 right and below: h is 2, so wanted is v, 3; if down is walled it tries
// up, else returns 0.
int CBaseMonster::HuntTurn() {
  if (!IsAligned()) return 0;
  int h = 0;
  int v = 0;
  DirectionsToward(GetPlayer(1), &h, &v);
  const int column = x >> 6;
  const int row = y >> 6;
  const bool aheadFree = levelManager->IsFreeToward(column, row, dir);
  int wanted;
  if (dir == 0 || dir == 2) {
    if (aheadFree && static_cast<int>(dir) == h) return 0;
    wanted = v;
  } else {
    if (aheadFree && static_cast<int>(dir) == v) return 0;
    wanted = h;
  }
  if (levelManager->IsFreeToward(column, row, static_cast<uint32_t>(wanted))) {
    dir = static_cast<uint32_t>(wanted);
    turnLock = 10;
    return 1;
  }
  const uint32_t opposite = static_cast<uint32_t>(wanted + 2) % 4;
  if (levelManager->IsFreeToward(column, row, opposite)) {
    dir = opposite;
    turnLock = 10;
    return 1;
  }
  return 0;
}

// Direction 0 or 2 measures x, 1 or 3 measures y, each shifted by 3 first.
int CBaseMonster::AxisDistance(const CGameObject* other, int direction) const {
  const int32_t d =
      direction == 0 || direction == 2 ? (other->x >> 3) - (x >> 3) : (other->y >> 3) - (y >> 3);
  return d < 0 ? -d : d;
}
