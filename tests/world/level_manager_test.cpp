/*
 * Checks the level manager's wall queries, tutorial arena, random cell choice, level start and
 * spawning. Cells are indexed column * 29 + row over 40 columns and 29 rows. Spawn tests drive
 * SpawnStep by setting the game state's frame count before each call and passing a live monster
 * count. They use their own MapRecord, whose minimum of 20 makes a count of 6 a shortfall.
 */
#include <cstdlib>
#include <memory>

#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "game/world/random.h"
#include "world/world_fixture.h"

namespace {

using LevelManagerTest = WorldTest;

// Each map gets a marker tile at (10, 10) of 1, 2 or 3 and a starting creature count of 10, 11 or
// 12. The level test compares these against waveTarget.
std::unique_ptr<MapList> ThreeMaps() {
  auto maps = std::make_unique<MapList>();
  for (int i = 0; i < 3; ++i) {
    auto map = std::make_unique<MapRecord>();
    map->tiles[10 * 29 + 10] = static_cast<uint8_t>(i + 1);  // tells them apart
    map->startingCreatures = static_cast<uint8_t>(10 + i);
    maps->push_back(std::move(map));
  }
  return maps;
}

TEST_F(LevelManagerTest, WallQueriesWrapAtTheEdges) {
  CLevelManager* levels = CLevelManager::Instance();
  // Direction numbers are 0 left, 1 up, 2 right and 3 down. So IsFree(-1, 5) wraps to column 39
  // and meets this wall, and IsFreeToward(0, 5, 0) steps left onto the same cell.
  levels->cells[39 * 29 + 5] = 1;
  levels->cells[0 * 29 + 6] = 2;
  levels->cells[0 * 29 + 28] = 9;  // invisible wall
  levels->cells[7 * 29 + 0] = 4;
  EXPECT_FALSE(levels->IsFree(-1, 5));
  EXPECT_FALSE(levels->IsFree(40, 6));
  EXPECT_FALSE(levels->IsFree(0, -1));
  EXPECT_FALSE(levels->IsFree(7, 29));
  EXPECT_TRUE(levels->IsFree(38, 5));
  // Up from row 0 lands on row 28, where value 9 counts as a wall like any non-zero cell.
  EXPECT_FALSE(levels->IsFreeToward(0, 0, 1));
  EXPECT_FALSE(levels->IsFreeToward(0, 5, 0));
  EXPECT_FALSE(levels->IsFreeToward(39, 6, 2));
  EXPECT_FALSE(levels->IsFreeToward(7, 28, 3));
  EXPECT_TRUE(levels->IsFreeToward(7, 28, 1));
  EXPECT_FALSE(levels->IsFreeToward(20, 20, 4));  // no such direction
  // Further out the wrap goes on round, never outside the map.
  EXPECT_FALSE(levels->IsFree(79, 5));
  // A whole width of 40 wraps back to column 0. Likewise 79 is column 39, row 58 is row 0, (40,
  // -1) is (0, 28), and 41 is the free column 1.
  EXPECT_FALSE(levels->IsFree(-40, 6));
  EXPECT_FALSE(levels->IsFree(7, 58));
  EXPECT_FALSE(levels->IsFree(40, -1));
  EXPECT_TRUE(levels->IsFree(41, 6));
}

TEST_F(LevelManagerTest, TutorialArenaIsAWalledCorridorWithTheDummy) {
  CLevelManager* levels = CLevelManager::Instance();
  levels->BuildTutorialMap();
  int walls = 0;
  // Every non-zero cell in the whole map counts as a wall.
  for (int i = 0; i < kMapTiles; ++i) walls += levels->cells[i] != 0;
  EXPECT_EQ(walls, 84);
  EXPECT_FALSE(levels->IsFree(2, 19));
  EXPECT_FALSE(levels->IsFree(37, 26));
  EXPECT_TRUE(levels->IsFree(3, 20));
  EXPECT_TRUE(levels->IsFree(36, 25));
  // A cell at (1, 1) stays free after BuildTutorialMap.
  EXPECT_TRUE(levels->IsFree(1, 1));
  EXPECT_EQ(levels->currentMap->creatureCount, 1);
  EXPECT_EQ(levels->currentMap->creatureIds[0], kKindDummy);
  EXPECT_EQ(levels->currentMap->minimumCreatures, 0);
  EXPECT_EQ(levels->currentMap->startingCreatures, 0);
}

TEST_F(LevelManagerTest, RandomFreeCellDrawsColumnThenRowAndGivesUpWithoutFloor) {
  CLevelManager* levels = CLevelManager::Instance();
  // With the same seed, the test makes the two draws itself and then reseeds. On an empty map the
  // first pick is free, so a match shows RandomFreeCell draws the column first and then the row.
  SeedRand(42);
  const int column = Rand() % 40;
  const int row = Rand() % 29;
  SeedRand(42);
  int c = -1, r = -1;
  ASSERT_TRUE(levels->RandomFreeCell(&c, &r));
  EXPECT_EQ(c, column);
  EXPECT_EQ(r, row);

  // Once (17, 4) is the only open cell, finding it and then failing after it closes show that
  // RandomFreeCell returns false rather than any walled cell.
  FillMap(3);
  levels->cells[17 * 29 + 4] = 0;
  ASSERT_TRUE(levels->RandomFreeCell(&c, &r));
  EXPECT_EQ(c, 17);
  EXPECT_EQ(r, 4);
  levels->cells[17 * 29 + 4] = 1;
  EXPECT_FALSE(levels->RandomFreeCell(&c, &r));
}

TEST_F(LevelManagerTest, LevelsCycleThroughTheMapsAndRaiseTheHighestLevelUpToEight) {
  CLevelManager* levels = CLevelManager::Instance();
  levels->SetMaps(ThreeMaps());
  // Starting from -1, each StartLevel raises the level by one and uses map level % 3. The frame
  // count and extraLifeGiven are set beforehand each time to show that StartLevel resets them.
  levels->level = -1;
  const int expectedMap[] = {0, 1, 2, 0, 1};
  for (int i = 0; i < 5; ++i) {
    CGameState::Instance()->frameCount = 500;
    levels->extraLifeGiven = 1;
    levels->StartLevel();
    EXPECT_EQ(levels->level, i);
    EXPECT_EQ(levels->cells[10 * 29 + 10], expectedMap[i] + 1);
    EXPECT_EQ(levels->currentMap, (*levels->maps)[expectedMap[i]].get());
    EXPECT_EQ(CGameState::Instance()->frameCount, 0u);
    EXPECT_EQ(levels->extraLifeGiven, 0);
    EXPECT_EQ(levels->waveTarget, 10 + expectedMap[i]);
    EXPECT_EQ(levels->spawnedInWave, 0);
    EXPECT_EQ(levels->firstWaveDone, 0);
    // The player at its start cell and six fresh disks.
    EXPECT_EQ(CountKind(kKindPlayer), 1);
    EXPECT_EQ(CountKind(kKindDisk), 6);
    // A cell is 64 position units wide, so x 64 is column 1.
    EXPECT_EQ(GetPlayer(1)->x, 64);
  }
  EXPECT_EQ(CGameState::Instance()->highestLevel, 3);
  levels->level = 11;
  levels->StartLevel();
  EXPECT_EQ(levels->level, 12);
  EXPECT_EQ(CGameState::Instance()->highestLevel, 8);
}

TEST_F(LevelManagerTest, WithoutALevelsFileTheCurrentArenaStays) {
  CLevelManager* levels = CLevelManager::Instance();
  levels->BuildTutorialMap();
  const MapRecord* tutorial = levels->currentMap;
  // With an empty list the level still advances, but the arena and current map are left as they
  // were and no wave target is set.
  levels->SetMaps(std::make_unique<MapList>());  // a file of 0 maps
  levels->level = 4;
  levels->StartLevel();
  EXPECT_EQ(levels->level, 5);
  EXPECT_EQ(levels->currentMap, tutorial);
  EXPECT_EQ(levels->waveTarget, 0);
}

class SpawnTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    map.minimumCreatures = 20;
    CLevelManager* levels = CLevelManager::Instance();
    // The fixture owns `map`, so currentMap stays valid for the whole test.
    levels->currentMap = &map;
    levels->spawnedInWave = 0;
    levels->waveTarget = 0;
    levels->firstWaveDone = 0;
  }
  static void Step(uint32_t frame, int32_t monsters) {
    CGameState::Instance()->frameCount = frame;
    CLevelManager::Instance()->SpawnStep(monsters);
  }

  MapRecord map;
};

TEST_F(SpawnTest, AShortfallStartsAWaveOnlyAtTheCheckInterval) {
  CLevelManager* levels = CLevelManager::Instance();
  // At frame 2099, before the level-0 check interval of 2100, the call still marks the first wave
  // done and starts no wave.
  Step(2099, 6);
  EXPECT_EQ(levels->firstWaveDone, 1);
  EXPECT_EQ(levels->waveTarget, 0);
  Step(2100, 20);  // no shortfall
  EXPECT_EQ(levels->waveTarget, 0);
  SeedRand(9);
  const int r = Rand() % 14;
  // The target drawn is 7 + r / 2 with r in 0..13; for example r = 5 gives 9.
  SeedRand(9);
  Step(2100, 6);
  EXPECT_EQ(levels->waveTarget, 7 + r / 2);
  EXPECT_GE(levels->waveTarget, 7);
  EXPECT_LE(levels->waveTarget, 13);
  EXPECT_EQ(levels->spawnedInWave, 0);  // the frame that starts it places none
  EXPECT_TRUE(CountKind(kKindDisk) == 0);
}

TEST_F(SpawnTest, NoWavesWithoutAMinimum) {
  map.minimumCreatures = 0;
  CLevelManager* levels = CLevelManager::Instance();
  // Checks fall at frames 0, 2100 and 4200, and none starts a wave while the minimum is 0.
  for (uint32_t f = 0; f <= 4200; f += 2100) Step(f, 0);
  EXPECT_EQ(levels->waveTarget, 0);
  EXPECT_EQ(levels->firstWaveDone, 1);
}

TEST_F(SpawnTest, WavesArriveFourAtATime) {
  CLevelManager* levels = CLevelManager::Instance();
  map.creatureCount = 1;
  map.creatureIds[0] = kKindSoldier;
  levels->waveTarget = 10;
  // The first wave: four every 40 frames, rounded up to a multiple of four.
  for (uint32_t f = 1; f <= 200; ++f) Step(f, 0);
  EXPECT_EQ(CountKind(kKindSoldier), 12);
  EXPECT_EQ(levels->spawnedInWave, 12);
  EXPECT_EQ(levels->firstWaveDone, 1);
  // A later wave: started at a check, then four every 300 frames.
  Step(2100, 6);
  const int32_t target = levels->waveTarget;
  ASSERT_GE(target, 7);
  Step(2101, 6);
  Step(2399, 6);
  EXPECT_EQ(CountKind(kKindSoldier), 12);
  Step(2400, 6);
  EXPECT_EQ(CountKind(kKindSoldier), 16);
  Step(2700, 6);
  EXPECT_EQ(CountKind(kKindSoldier), 20);
}

TEST_F(SpawnTest, UncreatableCreaturesAreNotCounted) {
  CLevelManager* levels = CLevelManager::Instance();
  map.creatureCount = 200;  // damaged: only the eight ids count
  for (uint8_t& id : map.creatureIds) id = 99;
  levels->waveTarget = 10;
  // Frame 40 is a placing frame, yet nothing is made, and neither counter moves.
  Step(40, 5);
  EXPECT_EQ(levels->spawnedInWave, 0);
  EXPECT_EQ(levels->firstWaveDone, 0);
  EXPECT_EQ(CObjectManager::Instance()->Objects().size(), 0u);
}

TEST_F(SpawnTest, AFreeDiskArrivesAtEveryDiskInterval) {
  map.minimumCreatures = 0;
  CLevelManager* levels = CLevelManager::Instance();
  struct Case {
    int32_t level;
    uint32_t interval;
  };
  // The disk interval falls by 20 per level, so level 10 gives 3300 - 200 = 3100 and level -16
  // gives 3300 + 320 = 3620.
  const Case cases[] = {{0, 3300}, {10, 3100}, {-16, 3620}};
  for (const Case& c : cases) {
    // Clearing the objects lets each case count only its own disks: none at interval - 1, then one
    // each at interval and 2 * interval.
    CObjectManager::Instance()->Clear(true);
    levels->level = c.level;
    Step(c.interval - 1, 0);
    EXPECT_EQ(CountKind(kKindDisk), 0) << c.level;
    Step(c.interval, 0);
    Step(2 * c.interval, 0);
    EXPECT_EQ(CountKind(kKindDisk), 2) << c.level;
  }
}

// Each interval shrinks by 20 frames a level for as long as it stays
// positive; where it would reach zero or less, the floor of 100 takes over.
TEST_F(SpawnTest, IntervalsShrinkWhilePositiveAndKeepTheirFloorBeyond) {
  CLevelManager* levels = CLevelManager::Instance();
  struct Case {
    int32_t level, wave, disk;
  };
  // Waves: 2100 - 20 * 104 = 20 is still positive, but at level 105 the result would be 0, so the
  // floor gives 100. Disks work the same way, from 3300 down to 20 at level 164 and then 100 at
  // level 165.
  const Case cases[] = {{0, 2100, 3300},  {100, 100, 1300}, {101, 80, 1280},       {104, 20, 1220},
                        {105, 100, 1200}, {160, 100, 100},  {161, 100, 80},        {164, 100, 20},
                        {165, 100, 100},  {1000, 100, 100}, {2000000000, 100, 100}};
  for (const Case& c : cases) {
    levels->level = c.level;
    EXPECT_EQ(levels->WaveInterval(), c.wave) << c.level;
    EXPECT_EQ(levels->DiskInterval(), c.disk) << c.level;
  }
  // At level 300 both intervals are 100. Frames 100, 200 and 300 each bring a disk, and the check
  // at frame 100 sees 0 monsters against a minimum of 20, so it starts a wave.
  levels->level = 300;
  for (uint32_t f = 1; f <= 300; ++f) Step(f, 0);
  EXPECT_EQ(levels->waveTarget > 0, true);
  EXPECT_EQ(CountKind(kKindDisk), 3);
}

}  // namespace
