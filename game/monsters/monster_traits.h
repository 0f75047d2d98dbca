// The constants a kind's constructor sets, in one table row per kind.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "game/monsters/base_monster.h"
#include "game/world/random.h"

struct MonsterTraits {
  int32_t kind;
  int32_t hp;
  uint32_t scoreValue;
  int32_t speed;
  uint32_t maxSpeed;
  uint32_t cooldown;
  uint32_t reload;
  uint32_t minReload;
  uint32_t damage;
  int32_t turnChance;
  uint16_t colours[4];
};

// The kind's own facing draw comes after the base constructor's, so every
// kind that does not start facing left takes two draws.
inline void ConfigureMonster(CBaseMonster* m, const MonsterTraits& t, bool facesLeft) {
  m->kind = t.kind;
  m->hp = t.hp;
  m->scoreValue = t.scoreValue;
  m->speed = t.speed;
  m->maxSpeed = t.maxSpeed;
  m->cooldown = t.cooldown;
  m->reload = t.reload;
  m->minReload = t.minReload;
  m->damage = t.damage;
  m->turnChance = t.turnChance;
  m->dir = facesLeft ? 0 : static_cast<uint32_t>(Rand() % 4);
  for (int i = 0; i < 4; ++i) m->burstColours[i] = t.colours[i];
}
