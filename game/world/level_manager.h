// Holds the levels and runs the progression: the current map's wall cells,
// creature creation, and the once-per-frame spawning of creatures and disks.
#pragma once

#include <cstdint>
#include <memory>

#include "game/world/levels_file.h"

class CGameObject;

// The interval of the wave check and of the free disk once the level index
// has climbed so high that the shrinking interval would be zero or less.
constexpr int32_t kMinimumSpawnInterval = 100;

class CLevelManager {
 public:
  static CLevelManager* Instance();
  // Back to the state of a new instance: the one reset tests start from.
  void Reinitialise() { *this = CLevelManager(); }

  bool LoadMaps();
  // Takes over a list of maps as if it had been read from the levels file.
  void SetMaps(std::unique_ptr<MapList> list);
  bool SelectMap(int number);
  void BuildTutorialMap();

  bool IsFree(int column, int row) const;
  bool IsFreeToward(int column, int row, uint32_t direction) const;
  // A random floor cell; false when none was found within a bounded number of
  // draws (a map without floor).
  bool RandomFreeCell(int* column, int* row) const;
  CGameObject* CreateCreature(int id);
  CGameObject* CreateRandomCreature();
  void StartLevel();
  void SpawnStep(int32_t monsterCount);

  // The intervals of the wave check and of the free disk at the current level.
  int32_t WaveInterval() const;
  int32_t DiskInterval() const;

  uint8_t extraLifeGiven = 0;
  int32_t level = -16;
  int32_t cells[kMapTiles] = {};
  const MapRecord* currentMap = nullptr;
  int32_t spawnedInWave = 0;
  int32_t waveTarget = 0;
  uint8_t firstWaveDone = 0;
  std::unique_ptr<MapList> maps;

 private:
  CLevelManager() = default;
  void CopyCells(const MapRecord& map);

  std::unique_ptr<MapRecord> tutorialMap;
};
