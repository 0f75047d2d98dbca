// Kind ids of world objects. Monster kinds are also the creature ids of the
// levels file.
#pragma once

#include <cstdint>

constexpr int32_t kKindChicken = 0;
constexpr int32_t kKindZombie = 1;
constexpr int32_t kKindSoldier = 2;
constexpr int32_t kKindLemonShark = 3;
constexpr int32_t kKindScorp = 4;
constexpr int32_t kKindBeav = 5;
constexpr int32_t kKindWizard = 6;
constexpr int32_t kKindGrim = 7;
constexpr int32_t kKindRocketeer = 8;
constexpr int32_t kKindBerzerker = 9;
constexpr int32_t kKindBiter = 10;
constexpr int32_t kKindGrenadeer = 11;
constexpr int32_t kKindLBug = 12;
constexpr int32_t kKindEye = 13;
constexpr int32_t kKindJoust = 14;
constexpr int32_t kKindGhost = 15;
constexpr int32_t kKindBullet = 16;
constexpr int32_t kKindSpit = 17;
constexpr int32_t kKindTeleBolt = 18;
constexpr int32_t kKindRocket = 19;
constexpr int32_t kKindGrenade = 20;
constexpr int32_t kKindPlayer = 21;
constexpr int32_t kKindDummy = 22;
constexpr int32_t kKindDisk = 23;
constexpr int32_t kKindEgg = 24;

// Shots, the player, disks and eggs do not count as monsters for the spawn
// schedule; grenades and dummies do.
constexpr bool CountsAsMonster(int32_t kind) {
  return kind != kKindBullet && kind != kKindSpit && kind != kKindTeleBolt && kind != kKindRocket &&
         kind != kKindPlayer && kind != kKindDisk && kind != kKindEgg;
}
