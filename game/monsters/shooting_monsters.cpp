#include "game/monsters/shooting_monsters.h"

#include <cstdlib>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/monsters/creature_kinds.h"
#include "game/monsters/monster_traits.h"
#include "game/player/bullets.h"
#include "game/player/rocket.h"
#include "game/world/kinds.h"
#include "game/world/object_manager.h"

namespace {

// Ranges in cells, in the order the shooters look: ahead, back, right, left.
struct Ranges {
  int cells[4];
};

// The first direction (ahead, back, and on a cell corner right and left)
// whose line shows an object that qualifies; -1 when none does.
template <typename Qualifies>
int LookAround(CBaseMonster* m, const Ranges& ranges, Qualifies qualifies, CGameObject** found) {
  const uint32_t d = m->dir;
  const uint32_t order[4] = {d, (d + 2) % 4, (d + 1) % 4, (d + 3) % 4};
  for (int i = 0; i < 4; ++i) {
    if (i == 2 && !m->IsAligned()) return -1;
    CGameObject* o = m->ScanLine(static_cast<int>(order[i]), ranges.cells[i]);
    if (o != nullptr && qualifies(o, order[i])) {
      *found = o;
      return static_cast<int>(order[i]);
    }
  }
  return -1;
}

// The projectile appears one cell ahead and moves (and may already hit) in
// the tick it is fired.
template <typename Shot>
void FireShot(CBaseMonster* m, uint32_t direction, int32_t shotSpeed, int sound) {
  if (!m->IsReady()) return;
  int32_t sx = 0;
  int32_t sy = 0;
  m->PositionAhead(direction, &sx, &sy);
  Shot* shot = new Shot(sx, sy, direction, shotSpeed);
  shot->Reset();
  CObjectManager::Instance()->Add(shot);
  shot->Update();
  m->cooldown = m->reload;
  if (sound >= 0) CSoundManager::Instance()->PlayAt(sound, m->x >> 6, m->y >> 6, kPriorityWorld);
}

// Whether any cell of a position holds the object.
bool FiledAt(const CObjectManager* objects, const CGameObject* o, int32_t atX, int32_t atY) {
  GridCell cells[4];
  const int n = CObjectManager::CoveredCells(atX, atY, cells);
  for (int i = 0; i < n; ++i) {
    if (objects->Cell(cells[i].column, cells[i].row).Contains(o)) return true;
  }
  return false;
}

// Moves a deflected shot back to where it was before its last step. A shot
// that runs into the bug is still filed there; one the bug walks into is
// filed where it stands and must move with its filing, or the grid would
// keep a reference to it after it is gone. A shot filed nowhere stays so.
void PutShotBack(CGameObject* shot) {
  CObjectManager* objects = CObjectManager::Instance();
  const bool filed =
      FiledAt(objects, shot, shot->x, shot->y) || FiledAt(objects, shot, shot->prevX, shot->prevY);
  if (filed) {
    objects->FileInGrid(shot, shot->x, shot->y, true);
    objects->FileInGrid(shot, shot->prevX, shot->prevY, true);
  }
  shot->x = shot->prevX;
  shot->y = shot->prevY;
  if (filed) objects->FileInGrid(shot, shot->x, shot->y, false);
}

constexpr MonsterTraits kSoldier = {
    kKindSoldier, 2, 150, 1, 2, 60, 240, 40, 0, 5, {0x7BE0, 0xC618, 0xF5A8, 0x7BE0}};
constexpr MonsterTraits kJoust = {
    kKindJoust, 3, 1000, 3, 5, 60, 40, 30, 0, 10, {0x07E0, 0x07E0, 0x03EF, 0x03EF}};
constexpr MonsterTraits kRocketeer = {
    kKindRocketeer, 2, 350, 2, 4, 60, 240, 120, 0, 15, {0x085F, 0x7BFF, 0xBDD7, 0xF608}};
constexpr MonsterTraits kLBug = {
    kKindLBug, 2, 1000, 1, 3, 60, 120, 80, 0, 10, {0xF800, 0xF800, 0x0640, 0xA800}};
constexpr MonsterTraits kScorp = {
    kKindScorp, 1, 350, 2, 3, 60, 180, 90, 0, 5, {0xFB2E, 0xFB2E, 0x843F, 0xB596}};
constexpr MonsterTraits kWizard = {
    kKindWizard, 1, 350, 2, 3, 60, 120, 60, 0, 5, {0x7BEF, 0x001F, 0xC618, 0x7BEF}};

constexpr Ranges kSoldierRanges = {{8, 8, 8, 8}};
constexpr Ranges kJoustRanges = {{20, 20, 20, 20}};
constexpr Ranges kRocketeerRanges = {{16, 12, 10, 10}};
constexpr Ranges kLBugRanges = {{10, 7, 6, 6}};
constexpr Ranges kScorpRanges = {{15, 15, 8, 8}};
constexpr Ranges kWizardRanges = {{15, 15, 8, 8}};

}  // namespace

// --- CMSoldier: slow bullets, short sight.

CMSoldier::CMSoldier() {
  ConfigureMonster(this, kSoldier, false);
}
CMSoldier::~CMSoldier() = default;
void CMSoldier::Reset() {
  LoadFacingImages(KindPicture(kKindSoldier));
}
int CMSoldier::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMSoldier::Attack(CGameObject* /*victim*/) {}

int CMSoldier::Think() {
  CGameObject* target = nullptr;
  const int d = LookAround(
      this, kSoldierRanges, [this](CGameObject* o, uint32_t) { return IsFoe(o) != 0; }, &target);
  if (d >= 0) Fire(static_cast<uint32_t>(d));
  return 0;
}

void CMSoldier::Fire(uint32_t direction) {
  FireShot<CBaseBullet>(this, direction, 2, kSoundShot);
}

// --- CMJoust: fast bullets, long sight, goes after disks.

CMJoust::CMJoust() {
  ConfigureMonster(this, kJoust, false);
}
CMJoust::~CMJoust() = default;
void CMJoust::Reset() {
  LoadFacingImages(KindPicture(kKindJoust));
}
int CMJoust::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMJoust::Attack(CGameObject* /*victim*/) {}

int CMJoust::Think() {
  CGameObject* target = nullptr;
  const int d = LookAround(
      this, kJoustRanges,
      [this](CGameObject* o, uint32_t) { return o->kind == kKindDisk || IsFoe(o) != 0; }, &target);
  if (d < 0) return 0;
  if (target->kind == kKindDisk) {
    // Walk onto it: keep going when it is ahead, otherwise face it.
    dir = static_cast<uint32_t>(d);
    return 1;
  }
  Fire(static_cast<uint32_t>(d));
  return 0;
}

void CMJoust::Fire(uint32_t direction) {
  FireShot<CBaseBullet>(this, direction, 7, kSoundShot);
}

// --- CMRocketeer: rockets, never at a foe within two cells.

CMRocketeer::CMRocketeer() {
  ConfigureMonster(this, kRocketeer, false);
}
CMRocketeer::~CMRocketeer() = default;
void CMRocketeer::Reset() {
  LoadFacingImages(KindPicture(kKindRocketeer));
}
int CMRocketeer::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMRocketeer::Attack(CGameObject* /*victim*/) {}

int CMRocketeer::Think() {
  CGameObject* target = nullptr;
  const int d = LookAround(
      this, kRocketeerRanges,
      [this](CGameObject* o, uint32_t way) {
        return IsFoe(o) != 0 && AxisDistance(o, static_cast<int>(way)) > 16;
      },
      &target);
  if (d >= 0) Fire(static_cast<uint32_t>(d));
  return 0;
}

void CMRocketeer::Fire(uint32_t direction) {
  FireShot<CRocket>(this, direction, 8, kSoundRocket);
}

// --- CMLBug: bullets; armour everywhere but its face.

CMLBug::CMLBug() {
  ConfigureMonster(this, kLBug, true);
}
CMLBug::~CMLBug() = default;
void CMLBug::Reset() {
  LoadFacingImages(KindPicture(kKindLBug));
}
int CMLBug::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMLBug::Attack(CGameObject* /*victim*/) {}

int CMLBug::Think() {
  CGameObject* target = nullptr;
  const int d = LookAround(
      this, kLBugRanges, [this](CGameObject* o, uint32_t) { return IsFoe(o) != 0; }, &target);
  if (d < 0) return 0;
  Fire(static_cast<uint32_t>(d));
  // No random turn while a foe is in view, ready or not.
  return 1;
}

void CMLBug::Fire(uint32_t direction) {
  FireShot<CBaseBullet>(this, direction, 5, kSoundShot);
}

void CMLBug::OnCollide(CGameObject* other) {
  if (dead) return;
  const int32_t k = other->kind;
  if (k == kKindBullet || k == kKindSpit || k == kKindTeleBolt || k == kKindRocket) {
    if ((other->dir + 2) % 4 == dir) {
      OnHit(other);
      return;
    }
    CSoundManager::Instance()->PlayAt(kSoundGlance, x >> 6, y >> 6, kPriorityWorld);
    other->dir = (other->dir + 2) % 4;
    PutShotBack(other);
    // Put back, the shot may still overlap the bug (it was already inside
    // before its step): then it hits after all.
    if (CObjectManager::Instance()->FirstOverlap(this) == other) OnHit(other);
    return;
  }
  CBaseMonster::OnCollide(other);
}

// --- CMScorp: spit that freezes.

CMScorp::CMScorp() {
  ConfigureMonster(this, kScorp, false);
}
CMScorp::~CMScorp() = default;
void CMScorp::Reset() {
  LoadFacingImages(KindPicture(kKindScorp));
}
int CMScorp::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMScorp::Attack(CGameObject* /*victim*/) {}

int CMScorp::Think() {
  CGameObject* target = nullptr;
  const int d = LookAround(
      this, kScorpRanges, [this](CGameObject* o, uint32_t) { return IsFoe(o) != 0; }, &target);
  if (d >= 0) Fire(static_cast<uint32_t>(d));
  return 0;
}

// Spit flies faster once a speed disk has made the scorpion faster.
void CMScorp::Fire(uint32_t direction) {
  FireShot<CSpitBullet>(this, direction, speed + 3, -1);
}

// --- CMWizard: teleport bolts.

CMWizard::CMWizard() {
  ConfigureMonster(this, kWizard, false);
}
CMWizard::~CMWizard() = default;
void CMWizard::Reset() {
  LoadFacingImages(KindPicture(kKindWizard));
}
int CMWizard::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMWizard::Attack(CGameObject* /*victim*/) {}

int CMWizard::Think() {
  CGameObject* target = nullptr;
  const int d = LookAround(
      this, kWizardRanges, [this](CGameObject* o, uint32_t) { return IsFoe(o) != 0; }, &target);
  if (d >= 0) Fire(static_cast<uint32_t>(d));
  return 0;
}

void CMWizard::Fire(uint32_t direction) {
  FireShot<CTeleBullet>(this, direction, speed + 1, kSoundShot);
}
