/*
 * Keeps the levels file's maps and a working copy of the current map's wall cells, answers wall
 * queries with wrap-around, creates creatures by id, and paces spawning. StartLevel clears the
 * world, advances level, selects the map by the new level index (or builds the tutorial box),
 * re-adds player 1 and scatters six disks. SpawnStep is then called with the current monster count
 * and runs waves and free disks off the frame counter that StartLevel zeroes. Wall queries read
 * cells, not the map record, so every map change copies the tiles.
 */
#include "game/world/level_manager.h"

#include <cstdlib>

#include "game/audio/sound_manager.h"
#include "game/effects/effect_manager.h"
#include "game/monsters/chicken_egg_dummy.h"
#include "game/monsters/creature_kinds.h"
#include "game/monsters/eye_grenadeer.h"
#include "game/monsters/melee_monsters.h"
#include "game/monsters/shooting_monsters.h"
#include "game/monsters/undead_monsters.h"
#include "game/player/player.h"
#include "game/player/spar.h"
#include "game/shell/game_state.h"
#include "game/world/kinds.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"
#include "platform/graphics.h"
#include "platform/levels_path.h"
#include "platform/map_geometry.h"

namespace {

constexpr int kColumns = kMapColumns;
constexpr int kRows = kMapRows;

// After this many wall cells in a row, RandomFreeCell looks once whether the
// map has any floor at all before it draws on.
constexpr int kDrawsBeforeFloorCheck = 2048;

// The interval shrinks by 20 frames a level; from the level where it would
// reach zero on, the floor keeps the wave check and the free disk coming.
int32_t Interval(int32_t base, int32_t level) {
  // Computed in 64 bits so that an extreme level cannot overflow. Example: the wave base 2100 at
  // level 5 gives 2000; at level 105 it gives 0, so the floor of 100 applies instead; negative
  // levels lengthen the interval.
  const int64_t interval = static_cast<int64_t>(base) - 20 * static_cast<int64_t>(level);
  return interval > 0 ? static_cast<int32_t>(interval) : kMinimumSpawnInterval;
}

}  // namespace

CLevelManager* CLevelManager::Instance() {
  // Created on first use and never destroyed; Reinitialise overwrites this same instance in place.
  static CLevelManager* instance = new CLevelManager();
  return instance;
}

bool CLevelManager::LoadMaps() {
  // The previous list is dropped before the read, so a failed load leaves maps null rather than
  // keeping the old ones.
  maps = std::make_unique<MapList>();
  if (!ReadMaps(*maps, LevelsFile())) {
    maps.reset();
    return false;
  }
  return true;
}

void CLevelManager::SetMaps(std::unique_ptr<MapList> list) {
  maps = std::move(list);
}

bool CLevelManager::SelectMap(int number) {
  if (!maps || maps->empty()) return false;
  const int count = static_cast<int>(maps->size());
  // Map numbers wrap in both directions: with 3 maps, number 4 selects index 1 and number -1
  // selects index 2.
  const int index = (number % count + count) % count;
  currentMap = (*maps)[index].get();
  CopyCells(*currentMap);
  return true;
}

void CLevelManager::BuildTutorialMap() {
  tutorialMap = std::make_unique<MapRecord>();
  MapRecord& map = *tutorialMap;
  // Walls form a box: rows 19 and 26 across columns 2..37, and columns 2 and 37 down rows 19..26.
  // Tiles are column-major, so a tile's index is column * kRows + row.
  for (int column = 2; column <= 37; ++column) {
    map.tiles[column * kRows + 19] = 1;
    map.tiles[column * kRows + 26] = 1;
  }
  for (int row = 19; row <= 26; ++row) {
    map.tiles[2 * kRows + row] = 1;
    map.tiles[37 * kRows + row] = 1;
  }
  // Only the dummy can be created. With zero starting and minimum creatures, SpawnStep never
  // starts a wave on its own, because monsterCount < 0 never holds.
  map.creatureCount = 1;
  map.creatureIds[0] = kKindDummy;
  map.minimumCreatures = 0;
  map.startingCreatures = 0;
  currentMap = &map;
  CopyCells(map);
}

void CLevelManager::CopyCells(const MapRecord& map) {
  for (int i = 0; i < kMapTiles; ++i) cells[i] = map.tiles[i];
}

bool CLevelManager::IsFree(int column, int row) const {
  // The neighbours of an arena cell, which is what nearly every query asks
  // about, wrap by comparison; anything further out wraps all the same.
  if (column < 0) {
    column = column == -1 ? kColumns - 1 : (column % kColumns + kColumns) % kColumns;
  } else if (column > kColumns - 1) {
    column = column == kColumns ? 0 : column % kColumns;
  }
  if (row < 0) {
    row = row == -1 ? kRows - 1 : (row % kRows + kRows) % kRows;
  } else if (row > kRows - 1) {
    row = row == kRows ? 0 : row % kRows;
  }
  return cells[column * kRows + row] == 0;
}

bool CLevelManager::IsFreeToward(int column, int row, uint32_t direction) const {
  switch (direction) {
    case 0:
      return IsFree(column - 1, row);
    case 1:
      return IsFree(column, row - 1);
    case 2:
      return IsFree(column + 1, row);
    case 3:
      return IsFree(column, row + 1);
    default:
      // An unknown direction counts as walled, so StepForward refuses to move an aligned object
      // whose dir is not 0..3.
      return false;
  }
}

bool CLevelManager::RandomFreeCell(int* column, int* row) const {
  // Draws without limit while the map has floor. The full scan runs once only, at the 2048th draw,
  // and only a map with no floor cell at all ends the loop with false.
  for (int draws = 1;; ++draws) {
    const int c = Rand() % kColumns;
    const int r = Rand() % kRows;
    if (cells[c * kRows + r] == 0) {
      *column = c;
      *row = r;
      return true;
    }
    if (draws == kDrawsBeforeFloorCheck) {
      bool anyFloor = false;
      for (int i = 0; i < kMapTiles && !anyFloor; ++i) anyFloor = cells[i] == 0;
      if (!anyFloor) return false;
    }
  }
}

CGameObject* CLevelManager::CreateCreature(int id) {
  CGameObject* creature = nullptr;
  switch (id) {
#define ZV_CREATE_KIND(kindId, type, ...) \
  case kindId:                            \
    creature = new type;                  \
    break;
    // Each kind listed by ZV_CREATURE_KINDS becomes a case that allocates its type, and ids
    // outside that list return nullptr. The caller owns the returned object, which is already
    // Reset.
    ZV_CREATURE_KINDS(ZV_CREATE_KIND)
#undef ZV_CREATE_KIND
    default:
      return nullptr;
  }
  creature->Reset();
  return creature;
}

CGameObject* CLevelManager::CreateRandomCreature() {
  if (currentMap == nullptr || currentMap->creatureCount == 0) return nullptr;
  // creatureCount is non-zero here, so UsedCreatureCount is 1..8 and the modulo has a divisor; ids
  // in slots past the eighth are never picked.
  return CreateCreature(currentMap->creatureIds[Rand() % currentMap->UsedCreatureCount()]);
}

void CLevelManager::StartLevel() {
  CObjectManager* objects = CObjectManager::Instance();
  CGameState* state = CGameState::Instance();
  // Passing false leaves player objects allocated but out of the list, which is why player 1 is
  // added back below.
  objects->Clear(false);
  CEffectManager::Instance()->Clear();
  state->frameCount = 0;
  const int32_t left = level;
  if (left > state->highestLevel) {
    state->highestLevel = left;
    if (state->highestLevel > 8) state->highestLevel = 8;
  }
  extraLifeGiven = 0;
  // The map is selected by the new level index, so each level steps one map further through the
  // file's order.
  level = left + 1;
  // Without a levels file the tutorial arena stays current; a map is needed
  // even when nothing has made one current yet.
  if (!SelectMap(left + 1) && currentMap == nullptr) BuildTutorialMap();
  CPlayer* player = GetPlayer(1);
  player->Respawn(false);
  objects->Add(player);
  for (int i = 0; i < 6; ++i) {
    CBaseSpar* disk = new CBaseSpar();
    disk->Reset();
    objects->PlaceRandom(disk, true);
  }
  spawnedInWave = 0;
  waveTarget = currentMap->startingCreatures;
  firstWaveDone = 0;
  CGraphics* graphics = CGraphics::Instance();
  graphics->ClearScreen();
  graphics->Present(false);
  CSoundManager* sound = CSoundManager::Instance();
  sound->StopMusic();
  // The music track cycles with the level: level 5 gives track 1.
  sound->ResumeMusicFadeIn((left + 1) & 3);
}

int32_t CLevelManager::WaveInterval() const {
  return Interval(2100, level);
}

int32_t CLevelManager::DiskInterval() const {
  return Interval(3300, level);
}

void CLevelManager::SpawnStep(int32_t monsterCount) {
  // Frame 0 passes every modulo test below, so the first call after StartLevel runs its periodic
  // checks at once.
  const uint32_t f = CGameState::Instance()->frameCount;
  const int32_t minimum = currentMap != nullptr ? currentMap->minimumCreatures : 0;
  CObjectManager* objects = CObjectManager::Instance();
  if (spawnedInWave >= waveTarget) {
    firstWaveDone = 1;
    // A new wave starts only while the monster count is below the map's minimum, so d is at least
    // 1 and the modulo below is defined.
    if (f % static_cast<uint32_t>(WaveInterval()) == 0 && monsterCount < minimum) {
      spawnedInWave = 0;
      const int32_t d = minimum - monsterCount;
      const int32_t r = Rand() % d;
      // The target is half the deficit plus a random part. Example: minimum 10 with 4 monsters
      // gives d = 6 and r in 0..5, so the target is 3 to 5.
      waveTarget = d / 2 + r / 2;
    }
  } else if (f % (firstWaveDone ? 300u : 40u) == 0) {
    // All four are created even when fewer are due.
    for (int i = 0; i < 4; ++i) {
      CGameObject* creature = CreateRandomCreature();
      if (creature == nullptr) continue;
      objects->PlaceRandom(creature, true);
      // A creature that PlaceRandom could not place has been deleted, yet it still counts toward
      // the wave.
      spawnedInWave += 1;
    }
  }
  // The free disk runs on its own timer, whatever the wave state.
  if (f % static_cast<uint32_t>(DiskInterval()) == 0) {
    CBaseSpar* disk = new CBaseSpar();
    disk->Reset();
    objects->PlaceRandom(disk, true);
  }
}
