// Disks: the pickups that give shields and power-ups, and the level's goal.
#pragma once

#include <cstdint>

#include "game/world/game_object.h"

class CBaseSpar : public CGameObject {
 public:
  CBaseSpar();
  ~CBaseSpar() override;

  // Chooses the disk kind unless the creator set one, loads its pictures.
  void Reset() override;
  void Update() override;
  void Kill(int killer) override;
  void OnHit(CGameObject* hitter) override;

  int32_t diskKind = -1;
  int32_t animationTick = 0;
};

// One Rand() draw: the disk kind for a level index (0 plain, 1 speed,
// 2 fire rate, 3 invulnerability).
int32_t ChooseDiskKind(int32_t level);
// Applies a disk to the creature that touched it.
void CollectDisk(CGameObject* collector, CGameObject* disk);
// Scatters the disks a dying creature carries around its cell.
void DropDisks(CGameObject* dying);
