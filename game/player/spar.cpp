/*
 * Gives each disk a kind, drawn from the current level unless its creator set one, then loads that
 * kind's pictures and burst colour and cycles its three animation frames. CollectDisk applies a
 * touched disk's shield and power-up to the collector and then kills the disk. DropDisks scatters
 * fresh disks, one for each disk the dying creature carries, and their kinds are drawn anew from
 * the current level.
 */
#include "game/player/spar.h"

#include <cstdlib>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"
#include "platform/graphics.h"

namespace {

struct DiskLook {
  int images[3];
  uint16_t colour;
};
constexpr DiskLook kDiskLooks[4] = {
    {{31, 32, 33}, 0xFFFF},     // plain
    {{25, 26, 27}, 0x6B5F},     // speed
    {{28, 29, 30}, 0xF800},     // fire rate
    {{109, 110, 111}, 0x05C0},  // invulnerability
};

}  // namespace

// For draws 0 to 49 at level 10, draws 0–9 give speed, 10–18 fire rate, 19–25 invulnerability and
// the rest plain; at level 5 only draws 0–9 give anything but plain.
int32_t ChooseDiskKind(int32_t level) {
  const int r = Rand() % 50;
  if (r <= 9 && level > 3) return 1;
  if (r <= 18 && level > 6) return 2;
  if (r <= 25 && level > 9) return 3;
  return 0;
}

CBaseSpar::CBaseSpar() {
  kind = kKindDisk;
  diskKind = -1;
  // Each disk starts on a random one of its three frames, so disks placed together do not animate
  // in step.
  frame = static_cast<uint32_t>(Rand() % 3);
  animationTick = 0;
}

CBaseSpar::~CBaseSpar() = default;

void CBaseSpar::Reset() {
  if (diskKind == -1) diskKind = ChooseDiskKind(CLevelManager::Instance()->level);
  // Any kind outside 0..3 falls back to plain, which keeps the kDiskLooks index in range.
  if (diskKind < 0 || diskKind > 3) diskKind = 0;
  const DiskLook& look = kDiskLooks[diskKind];
  CGraphics* graphics = CGraphics::Instance();
  for (int facing = 0; facing < 4; ++facing) {
    for (int f = 0; f < 3; ++f) images[facing][f] = graphics->GetImage(look.images[f]);
  }
  for (uint16_t& colour : burstColours) colour = look.colour;
}

void CBaseSpar::Update() {
  // While materialising, neither the hidden timer nor the animation advances.
  if (materialiseTimer != 0 && StillMaterialising()) return;
  if (hiddenTimer != 0) --hiddenTimer;
  // The tick runs 1 to 11 before resetting, so the frame changes once every 11 updates.
  if (++animationTick > 10) {
    animationTick = 0;
    frame = (frame + 1) % 3;
  }
}

void CBaseSpar::Kill(int /*killer*/) {
  CObjectManager::Instance()->FileInGrid(this, true);
  dead = 1;
  CSoundManager::Instance()->PlayAt(kSoundDiskTaken, x >> 6, y >> 6, kPriorityWorld);
}

void CBaseSpar::OnHit(CGameObject* /*hitter*/) {}

void CollectDisk(CGameObject* collector, CGameObject* disk) {
  // A disk already killed this frame, or an object that is not a disk, is ignored, so a disk is
  // never applied twice.
  if (disk->dead || disk->kind != kKindDisk) return;
  // Shields are capped at 9, so at 9 a disk adds none.
  collector->hp = collector->hp + 1 > 9 ? 9 : collector->hp + 1;
  collector->disks += 1;
  collector->UpdateOrbitSpacing();
  switch (static_cast<CBaseSpar*>(disk)->diskKind) {
    case 1:
      collector->speed = static_cast<int32_t>(collector->maxSpeed);
      break;
    case 2:
      collector->reload = collector->minReload;
      break;
    case 3: {
      // Each disk adds 1500 up to a cap of 3000; at 2000 the timer becomes 3000.
      const uint32_t timer = collector->invulnerableTimer + 1500;
      collector->invulnerableTimer = timer > 3000 ? 3000 : timer;
      break;
    }
    default:
      break;
  }
  disk->Kill(0);
}

void DropDisks(CGameObject* dying) {
  const int32_t level = CLevelManager::Instance()->level;
  int32_t base = 4;
  // Levels 11 to 14 give 6 and level 20 gives 8, so the scatter widens on later levels.
  if (level >= 11) base = level / 5 + 4;
  const int32_t spread = static_cast<int32_t>(dying->disks) + base;
  CObjectManager* objects = CObjectManager::Instance();
  for (uint32_t i = 0; i < dying->disks; ++i) {
    CBaseSpar* disk = new CBaseSpar();
    // The disk is reset before placing, so its kind comes from the current level and not from the
    // disks that were collected.
    disk->Reset();
    objects->PlaceNear(dying->x >> 6, dying->y >> 6, spread, disk);
  }
}
