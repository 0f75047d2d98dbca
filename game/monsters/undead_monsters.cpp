/*
 * Gives the zombie, ghost and grim their traits, pictures, foe test, Think and contact Attack.
 * Zombie and ghost share ShamblerThink, which on levels above 10 adds a speed boost when a foe is
 * ahead. The zombie turns a victim into a new zombie holding the victim's disks, while the ghost
 * and the grim take a victim's disks through Absorb. The grim looks 20 cells every way, and Pull
 * draws a beam to its target and drags it toward the grim.
 */
#include "game/monsters/undead_monsters.h"

#include <cstdlib>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/monsters/creature_kinds.h"
#include "game/monsters/monster_traits.h"
#include "game/player/player.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"
#include "platform/draw.h"
#include "platform/graphics.h"

namespace {

constexpr MonsterTraits kZombie = {
    kKindZombie, 2, 100, 1, 2, 120, 240, 120, 0, 5, {0x7BE0, 0x7BEF, 0x7BE0, 0xC618}};
constexpr MonsterTraits kGhost = {
    kKindGhost, 2, 100, 1, 2, 120, 240, 120, 0, 5, {0xE47E, 0xE47E, 0xBBB8, 0xEF5D}};
constexpr MonsterTraits kGrim = {
    kKindGrim, 4, 500, 1, 2, 160, 30, 15, 0, 8, {0x6B4D, 0x6B4D, 0x6B4D, 0xB3A7}};

constexpr int32_t kBoostTicks = 40;
constexpr int32_t kMaxPullStrength = 6;

bool IsDisk(const CGameObject* o) {
  return o->kind == kKindDisk;
}

// The zombie's and the ghost's sight: heads for a foe ahead (running on high
// levels), turns to one behind or, at a corner, to either side.
int ShamblerThink(CBaseMonster* m, int32_t* boostTimer, bool boostSound) {
  const uint32_t d = m->dir;
  CGameObject* o = m->ScanLine(static_cast<int>(d), 6);
  // The countdown runs before the sighting, so a new boost sets speed 2 only from the next tick.
  // Speed returns to 1 when the boost expires.
  if (*boostTimer != 0) {
    m->speed = 2;
    --*boostTimer;
    if (*boostTimer == 0) m->speed = 1;
  }
  if (o != nullptr && m->IsFoe(o)) {
    // On levels up to 10, a foe ahead only holds the course; the boost and its optional sound come
    // above that.
    if (m->levelManager->level > 10) {
      if (boostSound && *boostTimer == 0) {
        CSoundManager::Instance()->PlayAt(kSoundZombieStrike, m->x >> 6, m->y >> 6, kPriorityWorld);
      }
      *boostTimer = kBoostTicks;
    }
    return 1;
  }
  const uint32_t back = (d + 2) % 4;
  o = m->ScanLine(static_cast<int>(back), 5);
  if (o != nullptr && m->IsFoe(o)) {
    m->dir = back;
    return 1;
  }
  if (!m->IsAligned()) return 0;
  const uint32_t right = (d + 1) % 4;
  o = m->ScanLine(static_cast<int>(right), 3);
  if (o != nullptr && m->IsFoe(o)) {
    m->dir = right;
    return 1;
  }
  const uint32_t left = (d + 3) % 4;
  o = m->ScanLine(static_cast<int>(left), 3);
  if (o != nullptr && m->IsFoe(o)) {
    m->dir = left;
    return 1;
  }
  return 0;
}

}  // namespace

void Absorb(CBaseMonster* attacker, CGameObject* victim) {
  // A victim that died earlier in the same contact (a berzerker that blew
  // itself up on the attacker) has dropped its disks already.
  if (victim->dead || victim->invulnerableTimer != 0) return;
  // Disks carry over as both disks and hp: a ghost with 2 hp taking a victim with 3 disks ends
  // with 5 hp. The victim's count is cleared before Kill, so it no longer holds them.
  attacker->disks += victim->disks;
  attacker->hp += static_cast<int32_t>(victim->disks);
  attacker->UpdateOrbitSpacing();
  victim->disks = 0;
  CSoundManager::Instance()->PlayAt(kSoundStrike, attacker->x >> 6, attacker->y >> 6,
                                    kPriorityWorld);
  victim->Kill(0);
}

// --- CMZombie

CMZombie::CMZombie() {
  ConfigureMonster(this, kZombie, false);
  boostTimer = 0;
}
CMZombie::~CMZombie() = default;
void CMZombie::Reset() {
  LoadFacingImages(KindPicture(kKindZombie));
}
int CMZombie::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
int CMZombie::Think() {
  return ShamblerThink(this, &boostTimer, true);
}

void CMZombie::Attack(CGameObject* victim) {
  // A dead victim has dropped its disks already; converting it as well would
  // hand them out twice.
  if (victim->dead) return;
  // No conversion through invulnerability, while the zombie is frozen, or where HeadOnAllows
  // refuses.
  if (victim->invulnerableTimer != 0 || freezeTimer != 0 || !HeadOnAllows(victim)) return;
  CSoundManager::Instance()->PlayAt(kSoundZombieStrike, x >> 6, y >> 6, kPriorityWorld);
  CMZombie* zombie = new CMZombie();
  zombie->Reset();
  int32_t zx = victim->prevX;
  int32_t zy = victim->prevY;
  if (victim->kind == kKindPlayer) {
    // A player's position is rounded down to a multiple of 64, e.g. 200 to 192; other victims keep
    // theirs.
    zx &= ~63;
    zy &= ~63;
  }
  // Born where the victim stood, inside the arena.
  zombie->x = zombie->prevX = WrapArenaX(zx);
  zombie->y = zombie->prevY = WrapArenaY(zy);
  zombie->dir = victim->dir;
  // Hit points are one plus the inherited disks, so 3 disks give 4 hp.
  zombie->hp = static_cast<int32_t>(victim->disks) + 1;
  zombie->disks = victim->disks;
  zombie->UpdateOrbitSpacing();
  zombie->pendingPlacement = 0;
  // The victim is marked dead directly here rather than through Kill.
  victim->dead = 1;
  if (victim->kind == kKindPlayer) CSoundManager::Instance()->PlayPlayerDeath();
  victim->hp = 0;
  // A victim caught in its own move is still filed where it came from; a
  // player lives on after this and must leave no filing behind.
  CObjectManager* objects = CObjectManager::Instance();
  objects->FileInGrid(victim, victim->x, victim->y, true);
  objects->FileInGrid(victim, victim->prevX, victim->prevY, true);
  objects->Add(zombie);
  // In play at once, so shots and sight find it before its first move.
  objects->FileInGrid(zombie, false);
}

// --- CMGhost

CMGhost::CMGhost() {
  ConfigureMonster(this, kGhost, false);
  boostTimer = 0;
}
CMGhost::~CMGhost() = default;
void CMGhost::Reset() {
  LoadFacingImages(KindPicture(kKindGhost));
}
int CMGhost::Turn() {
  return HuntTurn();
}
int CMGhost::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMGhost::Attack(CGameObject* victim) {
  Absorb(this, victim);
}
int CMGhost::Think() {
  return ShamblerThink(this, &boostTimer, false);
}

// --- CMGrim

CMGrim::CMGrim() {
  ConfigureMonster(this, kGrim, false);
  // Pull moves a target by this many position units per step; speed disks raise it.
  pullStrength = 1;
}
CMGrim::~CMGrim() = default;
void CMGrim::Reset() {
  LoadFacingImages(KindPicture(kKindGrim));
}
int CMGrim::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}

int CMGrim::Think() {
  const uint32_t d = dir;
  CGameObject* m = ScanLine(static_cast<int>(d), 20);
  if (m != nullptr && (IsFoe(m) || IsDisk(m))) {
    Pull(d, m);
    return 1;
  }
  m = ScanLine(static_cast<int>((d + 2) % 4), 20);
  if (m != nullptr && (IsFoe(m) || IsDisk(m))) {
    Reverse();
    return 1;
  }
  if (!IsAligned()) return 0;
  const uint32_t right = (d + 1) % 4;
  m = ScanLine(static_cast<int>(right), 20);
  if (m != nullptr && (IsFoe(m) || IsDisk(m))) {
    dir = right;
    return 1;
  }
  const uint32_t left = (d + 3) % 4;
  m = ScanLine(static_cast<int>(left), 20);
  if (m != nullptr && (IsFoe(m) || IsDisk(m))) {
    dir = left;
    return 1;
  }
  return 0;
}

void CMGrim::Pull(uint32_t d, CGameObject* target) {
  if (target->dead || target->invulnerableTimer != 0) return;
  // Beam and drag both need the target reported in the facing direction and the cooldown at zero.
  if (DirectionTo(target) != static_cast<int>(d) || cooldown != 0) return;

  const int e = Rand() % 16;
  // One random e from 0 to 15 goes into three bit fields, at bits 11, 6 and 0, so the beam's
  // colour changes on each call.
  const uint16_t colour = static_cast<uint16_t>(e * 2048 + e * 64 + e);
  const int gx = x >> 3;
  const int gy = y >> 3;
  const int tx = target->x >> 3;
  const int ty = target->y >> 3;
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  switch (d) {
    case 0:
      DrawLine(tx + 8, gy + 4, gx, gy + 4, colour, buffer);
      break;
    case 1:
      DrawLine(gx + 4, ty + 8, gx + 4, gy, colour, buffer);
      break;
    case 2:
      DrawLine(gx + 8, gy + 4, tx, gy + 4, colour, buffer);
      break;
    default:
      DrawLine(gx + 4, gy + 8, gx + 4, ty, colour, buffer);
      break;
  }

  const bool horizontal = d == 0 || d == 2;
  // The drag needs the grim's position on a multiple of 8 across the pull axis. A player must also
  // be able to move that way, and any other target must be on a multiple of 8 across that axis
  // too.
  if (((horizontal ? gy : gx) & 7) != 0) return;
  // The target moves opposite the grim's facing, toward it: a grim facing left (0) pulls it to the
  // right (2).
  const uint32_t toward = (d + 2) % 4;
  if (target->kind == kKindPlayer) {
    if (!static_cast<CPlayer*>(target)->CanMove(static_cast<int>(toward))) return;
  } else if (((horizontal ? ty : tx) & 7) != 0) {
    return;
  }
  target->dir = toward;
  CObjectManager* objects = CObjectManager::Instance();
  // Unfiled before the move and filed again at the new spot afterward, with prev set only on the
  // moving axis. A target that died in Attack is not filed again.
  objects->FileInGrid(target, target->x, target->y, true);
  switch (toward) {
    case 0:
      target->prevX = target->x;
      target->x -= pullStrength;
      break;
    case 1:
      target->prevY = target->y;
      target->y -= pullStrength;
      break;
    case 2:
      target->prevX = target->x;
      target->x += pullStrength;
      break;
    default:
      target->prevY = target->y;
      target->y += pullStrength;
      break;
  }
  if (CObjectManager::Overlap(target, this)) Attack(target);
  if (!target->dead) objects->FileInGrid(target, target->x, target->y, false);
}

void CMGrim::Attack(CGameObject* victim) {
  if (freezeTimer != 0 || victim->dead) return;
  if (victim->kind == kKindDisk) {
    const bool speedDisk = static_cast<CBaseSpar*>(victim)->diskKind == 1;
    CollectDisk(this, victim);
    // A speed disk on levels above 9 doubles pullStrength, capped at 6, so it goes 1, 2, 4, 6.
    if (speedDisk && levelManager->level > 9) {
      pullStrength *= 2;
      if (pullStrength > kMaxPullStrength) pullStrength = kMaxPullStrength;
    }
    return;
  }
  Absorb(this, victim);
}
