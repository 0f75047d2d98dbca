#include "game/monsters/chicken_egg_dummy.h"

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/monsters/creature_kinds.h"
#include "game/monsters/monster_traits.h"
#include "game/player/explosion.h"
#include "game/world/kinds.h"
#include "game/world/object_manager.h"
#include "platform/graphics.h"

namespace {

// Cooldown and minimum reload keep the monster defaults (60); the dummy
// never fires, so its reload is never used.
constexpr MonsterTraits kChicken = {
    kKindChicken, 1, 100, 1, 3, 60, 240, 120, 0, 5, {0xE429, 0xFB5F, 0xF81F, 0xF81F}};
constexpr MonsterTraits kDummy = {
    kKindDummy, 2, 1000, 1, 3, 60, 60, 60, 0, 15, {0xFFE0, 0xFFE0, 0xFFE0, 0xFFE0}};

constexpr uint16_t kEggBlastColours[4] = {0xFFE0, 0xFBE7, 0xFBE7, 0xFFE0};

}  // namespace

// --- CMChicken

CMChicken::CMChicken() {
  ConfigureMonster(this, kChicken, false);
}
CMChicken::~CMChicken() = default;
void CMChicken::Reset() {
  LoadFacingImages(KindPicture(kKindChicken));
}
int CMChicken::IsFoe(CGameObject* other) {
  return IsFactionFoe(other);
}
void CMChicken::Attack(CGameObject* /*victim*/) {}

int CMChicken::Think() {
  const uint32_t d = dir;
  const uint32_t back = (d + 2) % 4;
  CGameObject* m = ScanLine(static_cast<int>(d), 5);
  if (m != nullptr) {
    if (!IsFoe(m)) return 1;
    LayEgg(d);
    if (RandomTurn()) return 1;
    CGameObject* behind = ScanLine(static_cast<int>(back), 20);
    if (behind != nullptr && IsFoe(behind)) return 1;
    Reverse();
    return 1;
  }
  m = ScanLine(static_cast<int>(back), 4);
  if (m != nullptr && IsFoe(m)) {
    LayEgg(back);
    RandomTurn();
    return 1;
  }
  if (!IsAligned()) return 0;
  const uint32_t right = (d + 1) % 4;
  m = ScanLine(static_cast<int>(right), 3);
  if (m != nullptr) {
    if (IsFoe(m)) {
      LayEgg(right);
    } else {
      dir = right;
    }
    return 1;
  }
  const uint32_t left = (d + 3) % 4;
  m = ScanLine(static_cast<int>(left), 3);
  if (m == nullptr) return 0;
  if (IsFoe(m)) {
    LayEgg(left);
  } else {
    dir = left;
  }
  return 1;
}

void CMChicken::LayEgg(uint32_t direction) {
  if (!IsReady()) return;
  int32_t ex = 0;
  int32_t ey = 0;
  PositionAhead(direction, &ex, &ey);
  // The spot is tried with an egg that is never handed over, so that a
  // chicken pressing against a crowd does not allocate every tick.
  CObjectManager* objects = CObjectManager::Instance();
  const CMEgg probe(ex, ey, CMEgg::kLaidFuse);
  if (objects->FirstOverlap(&probe) != nullptr) return;
  CSoundManager::Instance()->PlayAt(kSoundEggLaid, x >> 6, y >> 6, kPriorityWorld);
  cooldown = reload;
  CMEgg* egg = new CMEgg(ex, ey, CMEgg::kLaidFuse);
  egg->Reset();
  objects->Add(egg);
}

// --- CMEgg

CMEgg::CMEgg(int32_t atX, int32_t atY, int32_t fuseTicks) {
  speed = 0;
  x = atX;
  y = atY;
  kind = kKindEgg;
  dir = 1;
  WrapOrClamp();
  prevX = x;
  prevY = y;
  fuse = fuseTicks;
  hp = 1;
  deathSound = kSoundExplosion;
  pendingPlacement = 0;
  disks = 0;
  for (uint16_t& colour : burstColours) colour = 0xFFFF;
  damage = 2;
}

CMEgg::~CMEgg() = default;

void CMEgg::Reset() {
  CGraphics* graphics = CGraphics::Instance();
  for (int d = 0; d < 4; ++d) images[d][0] = graphics->GetImage(38 + d);
}

void CMEgg::Update() {
  --fuse;
  // The last 120 ticks: a quarter turn of the picture every second tick.
  if (fuse <= 119 && (fuse & 1) != 0) dir = (dir + 1) % 4;
  CObjectManager::Instance()->FileInGrid(this, false);
  if (fuse == 0) Kill(0);
}

void CMEgg::OnCollide(CGameObject* other) {
  switch (other->kind) {
    case kKindBullet:
    case kKindSpit:
    case kKindTeleBolt:
    case kKindRocket:
      OnHit(other);
      break;
    default:
      break;
  }
}

void CMEgg::Kill(int /*killer*/) {
  dead = 1;
  CObjectManager::Instance()->FileInGrid(this, true);
  // The burst of the blast shows in the blast's colours, not the shell's;
  // nothing the blast hits looks at them.
  for (int i = 0; i < 4; ++i) burstColours[i] = kEggBlastColours[i];
  BlastArea(this, kYellowRing);
  CSoundManager::Instance()->PlayAt(deathSound, x >> 6, y >> 6, kPriorityWorld);
}

// --- CMDummy

CMDummy::CMDummy() {
  ConfigureMonster(this, kDummy, true);
}
CMDummy::~CMDummy() = default;
void CMDummy::Reset() {
  for (int d = 0; d < 4; ++d)
    images[d][0] = CGraphics::Instance()->GetImage(KindPicture(kKindDummy));
}
int CMDummy::IsFoe(CGameObject* /*other*/) {
  return 0;
}
void CMDummy::Attack(CGameObject* /*victim*/) {}
int CMDummy::Think() {
  return 0;
}
