#include "game/player/explosion.h"

#include <memory>
#include <vector>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_system.h"
#include "game/effects/shockwave.h"
#include "game/player/player.h"
#include "game/player/rocket.h"
#include "game/world/object_manager.h"
#include "game/world/object_set.h"

namespace {

// Blasts set each other off, so each level of the chain needs its own set;
// the sets are kept so that a blast does not allocate once they have grown.
std::vector<std::unique_ptr<CObjectSet>> blastSets;
size_t blastDepth = 0;

}  // namespace

void BlastArea(CGameObject* source, uint16_t ringColour) {
  const int32_t cx = source->x >> 3;
  const int32_t cy = source->y >> 3;
  CEffectManager::Instance()->Add(new CEShockwave(cx + 4, cy + 4, 20, 8, ringColour));

  if (blastDepth == blastSets.size()) blastSets.push_back(std::make_unique<CObjectSet>(32));
  CObjectSet* hit = blastSets[blastDepth].get();
  ++blastDepth;
  CObjectManager::Instance()->CollectArea(source->x >> 6, source->y >> 6, 2, hit, true);
  for (size_t i = 0; i < hit->Size(); ++i) {
    CGameObject* o = (*hit)[i];
    if (!o->dead && o->invulnerableTimer == 0) o->OnHit(source);
  }
  hit->Clear();
  --blastDepth;

  SpawnBurst(cx + 4, cy + 4, 2, false, source->burstColours);
}

void CRocket::Kill(int killer) {
  // A rocket stopped at a wall may already have gone off against what it
  // touched there; it explodes once, as everything dies once.
  if (dead) return;
  dead = 1;
  CSoundManager::Instance()->PlayAt(kSoundExplosion, x >> 6, y >> 6, kPriorityWorld);
  CObjectManager* objects = CObjectManager::Instance();
  objects->FileInGrid(this, prevX, prevY, true);
  objects->FileInGrid(this, x, y, true);
  if (killer != 0) {
    if (CPlayer* player = GetPlayer(killer)) player->AddScore(static_cast<int32_t>(scoreValue));
  }
  BlastArea(this, kRedRing);
}
