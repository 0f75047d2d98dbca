/*
 * Gives the lemon shark, biter, beav and berzerker their traits, pictures, foe test, Think and
 * contact Attack. The first three share ChargeThink, which differs between them only in sight
 * ranges and whether disks draw them. They also share Strike, which plays the sound and hits
 * through HeadOnAllows. The biter grows with each kill. The berzerker has its own sight with a
 * speed boost and blows itself up on any Attack; its Kill unfiles it and blasts the area.
 */
#include "game/monsters/melee_monsters.h"

#include <cstdlib>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/monsters/creature_kinds.h"
#include "game/monsters/monster_traits.h"
#include "game/player/explosion.h"
#include "game/player/player.h"
#include "game/player/spar.h"
#include "game/shell/game_state.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"

namespace {

constexpr MonsterTraits kLemonShark = {
    kKindLemonShark, 3, 200, 3, 5, 60, 120, 60, 1, 10, {0xFFE0, 0xFFE0, 0xAD60, 0xFFE0}};
constexpr MonsterTraits kBiter = {
    kKindBiter, 3, 600, 2, 4, 60, 120, 80, 1, 15, {0x07E0, 0x0640, 0x0640, 0x0500}};
constexpr MonsterTraits kBeav = {
    kKindBeav, 2, 100, 2, 4, 60, 100, 50, 2, 1, {0x79E0, 0x71E0, 0x7A00, 0x7BEF}};
constexpr MonsterTraits kBerzerker = {
    kKindBerzerker, 2, 400, 1, 2, 120, 240, 120, 2, 5, {0xFFFF, 0xFFFF, 0xFFFF, 0xFE18}};

// Ranges in cells: ahead, back, each side.
struct ChargeRanges {
  int ahead;
  int back;
  int side;
};

bool IsDisk(const CGameObject* o) {
  return o->kind == kKindDisk;
}

// Charges a foe ahead; turns toward a foe (or, when disks count, a disk)
// behind or, on a cell corner, to either side. A disk ahead is not looked
// for: walking on picks it up.
int ChargeThink(CBaseMonster* m, const ChargeRanges& r, bool disksCount) {
  const uint32_t d = m->dir;
  CGameObject* o = m->ScanLine(static_cast<int>(d), r.ahead);
  // Returning 1 without a change keeps the monster on its line toward the foe ahead.
  if (o != nullptr && m->IsFoe(o)) return 1;
  o = m->ScanLine(static_cast<int>((d + 2) % 4), r.back);
  if (o != nullptr && (m->IsFoe(o) || (disksCount && IsDisk(o)))) {
    m->Reverse();
    return 1;
  }
  // Side lines are read only on a cell corner, where a turn can be taken.
  if (!m->IsAligned()) return 0;
  const uint32_t right = (d + 1) % 4;
  o = m->ScanLine(static_cast<int>(right), r.side);
  if (o != nullptr && (m->IsFoe(o) || (disksCount && IsDisk(o)))) {
    m->dir = right;
    return 1;
  }
  const uint32_t left = (d + 3) % 4;
  o = m->ScanLine(static_cast<int>(left), r.side);
  if (o != nullptr && (m->IsFoe(o) || (disksCount && IsDisk(o)))) {
    m->dir = left;
    return 1;
  }
  return 0;
}

// The strike after its own precondition: the sound always, the hit only
// where the armour rule allows it.
void Strike(CBaseMonster* attacker, CGameObject* victim) {
  CSoundManager::Instance()->PlayAt(kSoundStrike, attacker->x >> 6, attacker->y >> 6,
                                    kPriorityWorld);
  if (attacker->HeadOnAllows(victim)) victim->OnHit(attacker);
}

}  // namespace

// --- CMLemonShark

CMLemonShark::CMLemonShark() {
  ConfigureMonster(this, kLemonShark, false);
}
CMLemonShark::~CMLemonShark() = default;
void CMLemonShark::Reset() {
  LoadFacingImages(KindPicture(kKindLemonShark));
}
int CMLemonShark::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}

void CMLemonShark::Attack(CGameObject* victim) {
  if (victim->dead) return;
  Strike(this, victim);
}

int CMLemonShark::Think() {
  return ChargeThink(this, {8, 6, 5}, true);
}

// --- CMBiter

CMBiter::CMBiter() {
  ConfigureMonster(this, kBiter, true);
}
CMBiter::~CMBiter() = default;

void CMBiter::Reset() {
  // Frame 0 uses the kind's pictures and frame 1 a second set of four starting at a fixed number;
  // Draw alternates between them.
  LoadFacingImages(KindPicture(kKindBiter), 0);
  LoadFacingImages(77, 1);
}

void CMBiter::Draw() {
  // Counted in displayed frames, so every biter changes picture in step.
  if (CGameState::Instance()->frameCount % 15 == 0) frame = (frame + 1) % 2;
  CGameObject::Draw();
}

int CMBiter::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}

void CMBiter::Attack(CGameObject* victim) {
  if (victim->dead) return;
  Strike(this, victim);
  // Growth follows only a strike that killed. Speed rises by one up to 8 and maxSpeed is raised to
  // match, and hp gains one. Reload falls by 20 down to 40, computed signed so a reload under 20
  // cannot wrap. From the biter's row (reload 120, minReload 80), reload goes 100, 80, 60, 40, and
  // minReload follows to 60 then 40.
  if (!victim->dead) return;
  speed = speed + 1 > 8 ? 8 : speed + 1;
  if (static_cast<uint32_t>(speed) > maxSpeed) maxSpeed = static_cast<uint32_t>(speed);
  hp += 1;
  const int32_t shorter = static_cast<int32_t>(reload) - 20;
  reload = static_cast<uint32_t>(shorter < 40 ? 40 : shorter);
  if (minReload > reload) minReload = reload;
}

int CMBiter::Think() {
  return ChargeThink(this, {10, 8, 7}, true);
}

// --- CMBeav

CMBeav::CMBeav() {
  ConfigureMonster(this, kBeav, false);
}
CMBeav::~CMBeav() = default;
void CMBeav::Reset() {
  LoadFacingImages(KindPicture(kKindBeav));
}
int CMBeav::Turn() {
  return HuntTurn();
}
int CMBeav::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}

void CMBeav::Attack(CGameObject* victim) {
  // A frozen beav does not strike.
  if (freezeTimer != 0) return;
  Strike(this, victim);
}

int CMBeav::Think() {
  // Disks do not draw the beav; it turns only for foes.
  return ChargeThink(this, {6, 4, 3}, false);
}

// --- CMBerzerker

CMBerzerker::CMBerzerker() {
  ConfigureMonster(this, kBerzerker, false);
  boostTimer = 0;
  // From level 20 on every berzerker hunts. Below that, one in (20 - level) does: level 15 gives
  // Rand() % 5, so one in five.
  const int32_t level = levelManager->level;
  if (level > 19) {
    hunting = 1;
  } else {
    const int r = Rand() % (20 - level);
    hunting = r == 0 ? 1 : 0;
  }
}

CMBerzerker::~CMBerzerker() = default;
void CMBerzerker::Reset() {
  LoadFacingImages(KindPicture(kKindBerzerker));
}
int CMBerzerker::Turn() {
  return hunting == 1 ? HuntTurn() : RandomTurn();
}
int CMBerzerker::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}

void CMBerzerker::Attack(CGameObject* /*victim*/) {
  // Any contact blows the berzerker up, whatever the victim; killer 0 awards no score.
  Kill(0);
}

int CMBerzerker::Think() {
  const uint32_t d = dir;
  CGameObject* m = ScanLine(static_cast<int>(d), 6);
  // The boost counts down before this tick's sighting, so a fresh boost raises speed to 3 only
  // from the next Think. When it runs out, speed goes back to 1. Each sighting ahead restarts it
  // at 40, and the charge sound plays only when no boost was running.
  if (boostTimer != 0) {
    speed = 3;
    --boostTimer;
    if (boostTimer == 0) speed = 1;
  }
  if (m != nullptr && IsFoe(m)) {
    if (boostTimer == 0)
      CSoundManager::Instance()->PlayAt(kSoundCharge, x >> 6, y >> 6, kPriorityWorld);
    boostTimer = 40;
    return 1;
  }
  const uint32_t back = (d + 2) % 4;
  m = ScanLine(static_cast<int>(back), 5);
  if (m != nullptr && IsFoe(m)) {
    dir = back;
    return 1;
  }
  if (!IsAligned()) return 0;
  const uint32_t right = (d + 1) % 4;
  m = ScanLine(static_cast<int>(right), 3);
  if (m != nullptr && IsFoe(m)) {
    dir = right;
    return 1;
  }
  const uint32_t left = (d + 3) % 4;
  m = ScanLine(static_cast<int>(left), 3);
  if (m != nullptr && IsFoe(m)) {
    dir = left;
    return 1;
  }
  return 0;
}

void CMBerzerker::Kill(int killer) {
  dead = 1;
  CSoundManager::Instance()->PlayAt(kSoundExplosion, x >> 6, y >> 6, kPriorityWorld);
  DropDisks(this);
  CObjectManager* objects = CObjectManager::Instance();
  // Unfiled from both its last and its current position, since mid-move it may be filed at either,
  // before the blast runs.
  objects->FileInGrid(this, prevX, prevY, true);
  objects->FileInGrid(this, x, y, true);
  // Only killers 1 and 2 map to players and earn the score.
  if (killer == 1 || killer == 2) {
    if (CPlayer* player = GetPlayer(killer)) player->AddScore(static_cast<int32_t>(scoreValue));
  }
  BlastArea(this, kYellowRing);
}
