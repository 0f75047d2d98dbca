/*
 * Gives the eye and the grenadeer their trait rows, pictures, faction-based foe test and per-tick
 * Think. Both look along lines from their cell: ahead, back, and on a cell corner right and left.
 * They turn toward what qualifies and back away from a foe in front. The eye fires its laser only
 * at a foe straight ahead once reloaded, while the grenadeer throws at any foe near it before
 * choosing its way. Each shot sets cooldown to reload.
 */
#include "game/monsters/eye_grenadeer.h"

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/effects/effect_manager.h"
#include "game/effects/laser.h"
#include "game/monsters/creature_kinds.h"
#include "game/monsters/monster_traits.h"
#include "game/player/grenade.h"
#include "game/world/kinds.h"
#include "game/world/object_manager.h"

namespace {

constexpr MonsterTraits kEye = {
    kKindEye, 3, 1000, 3, 5, 160, 240, 160, 1, 10, {0xFFFF, 0xFFFF, 0xFFFF, 0x319F}};
constexpr MonsterTraits kGrenadeer = {
    kKindGrenadeer, 2, 350, 2, 4, 60, 250, 100, 0, 15, {0xC3DA, 0xA335, 0x7E2E, 0xF608}};

bool IsDisk(const CGameObject* o) {
  return o->kind == kKindDisk;
}

}  // namespace

// --- CMEye

CMEye::CMEye() {
  ConfigureMonster(this, kEye, false);
}
CMEye::~CMEye() = default;
void CMEye::Reset() {
  LoadFacingImages(KindPicture(kKindEye));
}
int CMEye::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMEye::Attack(CGameObject* /*victim*/) {}

int CMEye::Think() {
  const uint32_t d = dir;
  const uint32_t back = (d + 2) % 4;
  CGameObject* m = ScanLine(static_cast<int>(d), 8);
  if (m != nullptr) {
    if (IsFoe(m)) {
      if (IsReady() && DirectionTo(m) == static_cast<int>(d)) {
        FireLaser(d, m);
        return 1;
      }
      // Reloading: get out of its line.
      if (RandomTurn()) return 1;
      CGameObject* behind = ScanLine(static_cast<int>(back), 6);
      // With a foe behind as well, reversing would face that one, so the eye keeps its way.
      if (behind != nullptr && IsFoe(behind)) return 1;
      Reverse();
      return 1;
    }
    if (IsDisk(m)) return 1;
  }
  m = ScanLine(static_cast<int>(back), 6);
  // Behind, a foe draws the eye round only while it is ready to fire, but a disk always does. The
  // same test repeats for right and left.
  if (m != nullptr && ((IsFoe(m) && IsReady()) || IsDisk(m))) {
    dir = back;
    return 1;
  }
  if (!IsAligned()) return 0;
  const uint32_t right = (d + 1) % 4;
  m = ScanLine(static_cast<int>(right), 5);
  if (m != nullptr && ((IsFoe(m) && IsReady()) || IsDisk(m))) {
    dir = right;
    return 1;
  }
  const uint32_t left = (d + 3) % 4;
  m = ScanLine(static_cast<int>(left), 5);
  if (m != nullptr && ((IsFoe(m) && IsReady()) || IsDisk(m))) {
    dir = left;
    return 1;
  }
  return 0;
}

void CMEye::FireLaser(uint32_t d, CGameObject* target) {
  if (!IsReady()) return;
  CSoundManager::Instance()->PlayAt(kSoundLaser, x >> 6, y >> 6, kPriorityWorld);
  // The laser's rectangle uses positions shifted down by 3. Facing left (0) with ex 100 and tx 40,
  // the beam starts at 52 and is 48 wide, running from the target's side to the eye. Every case is
  // 2 thick.
  const int32_t ex = x >> 3;
  const int32_t ey = y >> 3;
  const int32_t tx = target->x >> 3;
  const int32_t ty = target->y >> 3;
  CLaser* laser = new CLaser(0x001F);
  switch (d) {
    case 0:
      laser->x = tx + 12;
      laser->y = ey + 4;
      laser->width = ex - (tx + 12);
      laser->height = 2;
      break;
    case 1:
      laser->x = ex + 4;
      laser->y = ty + 12;
      laser->width = 2;
      laser->height = ey - (ty + 12);
      break;
    case 2:
      laser->x = ex + 12;
      laser->y = ey + 4;
      laser->width = tx - (ex + 12);
      laser->height = 2;
      break;
    default:
      laser->x = ex + 4;
      laser->y = ey + 12;
      laser->width = 2;
      laser->height = ty - (ey + 12);
      break;
  }
  CEffectManager::Instance()->Add(laser);
  // The beam is shown whatever happens. The hit lands only where the armour rule allows, and the
  // reload starts either way.
  if (HeadOnAllows(target)) target->OnHit(this);
  cooldown = reload;
}

// --- CMGrenadeer

CMGrenadeer::CMGrenadeer() {
  ConfigureMonster(this, kGrenadeer, false);
}
CMGrenadeer::~CMGrenadeer() = default;
void CMGrenadeer::Reset() {
  LoadFacingImages(KindPicture(kKindGrenadeer));
}
int CMGrenadeer::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMGrenadeer::Attack(CGameObject* /*victim*/) {}

int CMGrenadeer::Think() {
  // The throw runs first and does not decide the turn; the rest of Think picks the direction as
  // usual.
  if (cooldown == 0) {
    // Its own kind is never a foe: cells of a crowd of grenadeers are passed
    // over without a look.
    const uint32_t otherKinds = ~CObjectManager::KindBit(kind);
    const CGameObject* target = CObjectManager::Instance()->FirstInArea(
        x >> 6, y >> 6, 4, otherKinds,
        [this](CGameObject* o) { return o->kind != kind && o->hiddenTimer == 0 && IsFoe(o); });
    if (target != nullptr) Throw(target->x, target->y);
  }
  const uint32_t d = dir;
  const uint32_t back = (d + 2) % 4;
  CGameObject* m = ScanLine(static_cast<int>(d), 10);
  if (m != nullptr) {
    // A foe ahead always makes the grenadeer try to leave its line, reloaded or not. Behind and at
    // the sides it turns only for disks.
    if (IsFoe(m)) {
      if (RandomTurn()) return 1;
      CGameObject* behind = ScanLine(static_cast<int>(back), 8);
      if (behind != nullptr && IsFoe(behind)) return 1;
      Reverse();
      return 1;
    }
    if (IsDisk(m)) return 1;
  }
  m = ScanLine(static_cast<int>(back), 8);
  if (m != nullptr && IsDisk(m)) {
    dir = back;
    return 1;
  }
  if (!IsAligned()) return 0;
  const uint32_t right = (d + 1) % 4;
  m = ScanLine(static_cast<int>(right), 6);
  if (m != nullptr && IsDisk(m)) {
    dir = right;
    return 1;
  }
  const uint32_t left = (d + 3) % 4;
  m = ScanLine(static_cast<int>(left), 6);
  if (m != nullptr && IsDisk(m)) {
    dir = left;
    return 1;
  }
  return 0;
}

void CMGrenadeer::Throw(int32_t targetX, int32_t targetY) {
  if (!IsReady()) return;
  CSoundManager::Instance()->PlayAt(kSoundGrenadeThrow, x >> 6, y >> 6, kPriorityWorld);
  // Start and end are both offset by 32 from the two positions.
  CGrenade* grenade = new CGrenade(x + 32, y + 32, targetX + 32, targetY + 32);
  grenade->Reset();
  CObjectManager::Instance()->Add(grenade);
  cooldown = reload;
}
