#include <cstdlib>
#include <string>
#include <vector>

#include "game/world/kinds.h"
#include "game/world/random.h"
#include "world/world_fixture.h"

namespace {

using ObjectManagerTest = WorldTest;

std::vector<std::pair<int, int>> Covered(int pixelX, int pixelY) {
  GridCell cells[4];
  const int n = CObjectManager::CoveredCells(pixelX * 8, pixelY * 8, cells);
  std::vector<std::pair<int, int>> result;
  for (int i = 0; i < n; ++i) result.emplace_back(cells[i].column, cells[i].row);
  return result;
}

TEST_F(ObjectManagerTest, CoveredCellsAreColumnMajorAndWrap) {
  using Cells = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Covered(16, 24), (Cells{{2, 3}}));
  EXPECT_EQ(Covered(17, 24), (Cells{{2, 3}, {3, 3}}));
  EXPECT_EQ(Covered(16, 25), (Cells{{2, 3}, {2, 4}}));
  EXPECT_EQ(Covered(17, 25), (Cells{{2, 3}, {2, 4}, {3, 3}, {3, 4}}));
  EXPECT_EQ(Covered(316, 0), (Cells{{39, 0}, {0, 0}}));
  EXPECT_EQ(Covered(0, 228), (Cells{{0, 28}, {0, 0}}));
  EXPECT_EQ(Covered(320, 232), (Cells{{0, 0}}));  // the edge pixel WrapOrClamp leaves
  // Sub-pixel bits play no part.
  GridCell cells[4];
  EXPECT_EQ(CObjectManager::CoveredCells(16 * 8 + 7, 24 * 8 + 7, cells), 1);
}

TEST_F(ObjectManagerTest, OverlapIsWithinSevenPixelsWithoutWrap) {
  CObjectManager* manager = CObjectManager::Instance();
  TestObject* a = AddActive(100, 100);
  TestObject probe(2, 107, 93);
  EXPECT_EQ(manager->FirstOverlap(&probe), a);
  probe.SetPixel(108, 100);
  EXPECT_EQ(manager->FirstOverlap(&probe), nullptr);
  probe.SetPixel(100, 92);
  EXPECT_EQ(manager->FirstOverlap(&probe), nullptr);
  // Pixels 1 and 318 share column 0 but are far apart.
  TestObject* left = AddActive(1, 50);
  probe.SetPixel(318, 50);
  EXPECT_EQ(manager->FirstOverlap(&probe), nullptr);
  EXPECT_EQ(manager->FirstOverlapAnywhere(&probe), nullptr);
  (void)left;
}

TEST_F(ObjectManagerTest, FirstOverlapSkipsItselfDeadAndPendingButAnywhereCountsPending) {
  CObjectManager* manager = CObjectManager::Instance();
  TestObject* self = AddActive(40, 40);
  TestObject* dead = AddActive(41, 40);
  dead->dead = 1;
  TestObject* pending = AddActive(42, 40);
  pending->pendingPlacement = 1;
  EXPECT_EQ(manager->FirstOverlap(self), nullptr);
  EXPECT_EQ(manager->FirstOverlapAnywhere(self), pending);
  TestObject* live = AddActive(43, 41);
  EXPECT_EQ(manager->FirstOverlap(self), live);
}

TEST_F(ObjectManagerTest, CellsKeepIdentityOrderWithoutDuplicates) {
  CObjectManager* manager = CObjectManager::Instance();
  std::vector<TestObject*> objects;
  for (int i = 0; i < 20; ++i) objects.push_back(AddActive(80, 80));
  for (TestObject* o : objects) manager->FileInGrid(o, false);  // again: no duplicates
  const CObjectSet& cell = manager->Cell(10, 10);
  ASSERT_EQ(cell.Size(), 20u);
  for (size_t i = 1; i < cell.Size(); ++i) EXPECT_LT(cell[i - 1]->serial, cell[i]->serial);
  EXPECT_EQ(manager->FirstInCell(10, 10), cell[0]);
  manager->FileInGrid(objects[3], true);
  manager->FileInGrid(objects[3], true);  // not there any more: nothing happens
  EXPECT_EQ(cell.Size(), 19u);
  EXPECT_FALSE(cell.Contains(objects[3]));
  EXPECT_EQ(manager->FirstInCell(11, 10), nullptr);
}

// The allocator hands freed memory out again last-freed first, so these
// objects lie at falling addresses; the cells still hold them in the order
// they were made, whatever the heap does.
TEST_F(ObjectManagerTest, CellsAndAreaSetsHoldObjectsInTheOrderTheyWereMade) {
  CObjectManager* manager = CObjectManager::Instance();
  std::vector<TestObject*> freed;
  for (int i = 0; i < 12; ++i) freed.push_back(new TestObject());
  for (TestObject* o : freed) delete o;
  std::vector<TestObject*> made;
  for (int i = 0; i < 12; ++i) made.push_back(AddActive(80 + i % 2, 80));
  // Filed again in the opposite order: the order does not follow filing.
  for (auto o = made.rbegin(); o != made.rend(); ++o) {
    manager->FileInGrid(*o, true);
    manager->FileInGrid(*o, false);
  }
  CObjectSet area;
  manager->CollectArea(10, 10, 1, &area, true);
  for (const CObjectSet* set : {&manager->Cell(10, 10), static_cast<const CObjectSet*>(&area)}) {
    ASSERT_EQ(made.size(), set->Size());
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i], (*set)[i]) << i;
  }
  EXPECT_EQ(made[0], manager->FirstInCell(10, 10));
  EXPECT_EQ(made[1], manager->FirstInCell(11, 10));
}

// Cell queries wrap as the wall queries do: column 40 is column 0, row -1
// is row 28.
TEST_F(ObjectManagerTest, CellQueriesWrapRoundTheArena) {
  CObjectManager* manager = CObjectManager::Instance();
  TestObject* left = AddActive(0, 80);       // cell (0, 10)
  TestObject* corner = AddActive(312, 224);  // cell (39, 28)
  struct Case {
    int column, row;
    TestObject* first;
  };
  const Case cases[] = {{40, 10, left},   {80, 10, left},    {-40, 10, left},  {-1, -1, corner},
                        {39, 57, corner}, {79, -30, corner}, {40, 11, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    EXPECT_EQ(manager->FirstInCell(c.column, c.row), c.first);
    CObjectSet found;
    EXPECT_EQ(manager->CollectCell(c.column, c.row, &found, true), c.first != nullptr ? 1 : 0);
  }
}

TEST_F(ObjectManagerTest, CollectAreaIsClippedAndSkipsTheDead) {
  CObjectManager* manager = CObjectManager::Instance();
  TestObject* inside = AddActive(16, 16);  // cell (2, 2)
  TestObject* corner = AddActive(0, 0);
  AddActive(24, 0);   // cell (3, 0): outside
  AddActive(312, 0);  // cell (39, 0): no wrap
  AddActive(0, 224);  // cell (0, 28): no wrap
  TestObject* dead = AddActive(8, 8);
  dead->dead = 1;
  CObjectSet found;
  EXPECT_EQ(manager->CollectArea(0, 0, 2, &found, true), 2);
  EXPECT_TRUE(found.Contains(inside));
  EXPECT_TRUE(found.Contains(corner));
  // Without clearing, the set grows; a set never holds an object twice.
  EXPECT_EQ(manager->CollectCell(3, 0, &found, false), 3);
  EXPECT_EQ(manager->CollectArea(0, 0, 2, &found, false), 3);
  EXPECT_EQ(manager->CollectCell(3, 0, &found, true), 1);
}

// FirstInArea gives what a scan of CollectArea's set gives: the first live
// object in set order that the test accepts, wherever its cells lie, with the
// area clipped at the arena's edges, objects that cover several cells, and
// cells passed over when they hold none of the kinds the test can accept.
TEST_F(ObjectManagerTest, FirstInAreaIsTheFirstAcceptedObjectOfTheCollectedSet) {
  CObjectManager* manager = CObjectManager::Instance();
  uint32_t random = 12345;
  const auto next = [&random](uint32_t below) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % below;
  };
  std::vector<TestObject*> all;
  for (int i = 0; i < 300; ++i) {
    // Kinds 2, 5 and 40 (beyond the kind bits): the search looks for 5 and 40.
    const int32_t kinds[] = {2, 5, 40};
    TestObject* o =
        AddActive(static_cast<int>(next(313)), static_cast<int>(next(225)), kinds[next(3)]);
    o->dead = next(5) == 0 ? 1 : 0;
    o->hiddenTimer = static_cast<int32_t>(next(3));
    all.push_back(o);
  }
  const auto accept = [](CGameObject* o) { return o->hiddenTimer == 0 && o->kind != 2; };
  const uint32_t acceptedKinds = CObjectManager::KindBit(5) | CObjectManager::KindBit(40);
  CObjectSet found;
  int answered = 0;
  const auto compareEverywhere = [&] {
    for (int column = 0; column < 40; column += 3) {
      for (int row = 0; row < 29; row += 2) {
        for (int radius : {0, 1, 4, 40}) {
          manager->CollectArea(column, row, radius, &found, true);
          CGameObject* expected = nullptr;
          for (CGameObject* o : found) {
            if (accept(o)) {
              expected = o;
              break;
            }
          }
          EXPECT_EQ(manager->FirstInArea(column, row, radius, acceptedKinds, accept), expected)
              << "cell (" << column << ", " << row << ") radius " << radius;
          if (expected != nullptr) ++answered;
        }
      }
    }
  };
  compareEverywhere();
  EXPECT_GT(answered, 100);  // the population leaves most areas with an answer
  // Cells emptied by objects leaving, and a moved object filed again.
  for (size_t i = 0; i < all.size(); i += 2) manager->FileInGrid(all[i], true);
  manager->FileInGrid(all[1], true);
  all[1]->SetPixel(3, 3);
  manager->FileInGrid(all[1], false);
  compareEverywhere();
  manager->Clear(true);
  EXPECT_EQ(manager->FirstInArea(20, 14, 40, acceptedKinds, accept), nullptr);
  // A cleared grid counts its kinds afresh: only what is filed after is found.
  all.clear();
  for (int i = 0; i < 40; ++i) {
    all.push_back(
        AddActive(static_cast<int>(next(313)), static_cast<int>(next(225)), i % 2 == 0 ? 5 : 2));
  }
  compareEverywhere();
}

// The pass visits objects added during it, skips those killed before their
// turn, and keeps those killed after it for one more frame.
TEST_F(ObjectManagerTest, UpdatePassOrderWithObjectsAddedAndKilledDuringIt) {
  CObjectManager* manager = CObjectManager::Instance();
  std::string log;
  bool lateDestroyed = false, earlyDestroyed = false;
  auto logger = [&log](const char* name) { return [&log, name](TestObject*) { log += name; }; };
  TestObject* early = new TestObject(2, 8, 8, &earlyDestroyed);
  TestObject* shooter = new TestObject(2, 40, 40);
  TestObject* killer = new TestObject(2, 80, 80);
  TestObject* late = new TestObject(2, 120, 120, &lateDestroyed);
  early->onUpdate = logger("E");
  late->onUpdate = logger("L");
  TestObject* shot = nullptr;
  shooter->onUpdate = [&](TestObject*) {
    log += "S";
    if (shot == nullptr) {
      shot = new TestObject(kKindBullet, 48, 40);
      shot->onUpdate = logger("b");
      manager->Add(shot);
    }
  };
  bool killed = false;
  killer->onUpdate = [&](TestObject*) {
    log += "K";
    if (!killed) {
      killed = true;
      late->Kill(0);   // before its turn
      early->Kill(0);  // after its turn
    }
  };
  for (TestObject* o : {early, shooter, killer, late}) manager->Add(o);

  manager->UpdateAll();
  EXPECT_EQ(log, "ESKb");
  EXPECT_TRUE(lateDestroyed);
  EXPECT_FALSE(earlyDestroyed);
  EXPECT_EQ(manager->monsterCount, 3);  // the shot does not count
  const std::vector<CGameObject*> expected = {early, shooter, killer, shot};
  EXPECT_EQ(manager->Objects(), expected);

  log.clear();
  manager->UpdateAll();
  EXPECT_EQ(log, "SKb");
  EXPECT_TRUE(earlyDestroyed);
  EXPECT_EQ(manager->monsterCount, 2);
  EXPECT_EQ(manager->Objects().size(), 3u);
}

TEST_F(ObjectManagerTest, MonsterCountLeavesOutShotsPlayerDisksAndEggs) {
  CObjectManager* manager = CObjectManager::Instance();
  for (int32_t kind = 0; kind <= 24; ++kind) {
    TestObject* o = new TestObject(kind, 12 * kind, 0);
    manager->Add(o);
  }
  manager->UpdateAll();
  // 0..15 monsters, 20 grenade, 22 dummy.
  EXPECT_EQ(manager->monsterCount, 18);
}

TEST_F(ObjectManagerTest, PendingObjectsWaitForAFreeSpotThenMaterialise) {
  CObjectManager* manager = CObjectManager::Instance();
  TestObject* blocker = AddActive(100, 100);
  TestObject* newcomer = new TestObject(2, 103, 100);
  newcomer->pendingPlacement = 1;
  manager->Add(newcomer);
  manager->UpdateAll();
  EXPECT_TRUE(newcomer->pendingPlacement);
  EXPECT_EQ(newcomer->updates, 0);
  EXPECT_TRUE(CEffectManager::Instance()->Effects().empty());

  blocker->Kill(0);  // leaves the grid
  CEffectManager::Instance()->Clear();
  manager->UpdateAll();
  EXPECT_FALSE(newcomer->pendingPlacement);
  EXPECT_EQ(newcomer->materialiseTimer, 120);
  EXPECT_EQ(newcomer->updates, 0);  // no update in the pass that places it
  EXPECT_EQ(CEffectManager::Instance()->Effects().size(), 1u);
  EXPECT_EQ(manager->monsterCount, 0);
  manager->UpdateAll();
  EXPECT_EQ(newcomer->updates, 1);
}

TEST_F(ObjectManagerTest, PlayerDeathCostsALifeOrEndsTheGame) {
  CObjectManager* manager = CObjectManager::Instance();
  CPlayer* player = GetPlayer(1);
  player->pendingPlacement = 0;
  manager->Add(player);
  player->lives = 2;
  player->Kill(0);
  manager->UpdateAll();
  EXPECT_EQ(player->lives, 1);
  EXPECT_FALSE(player->dead);
  EXPECT_TRUE(player->pendingPlacement);
  EXPECT_EQ(manager->Objects().size(), 1u);
  EXPECT_FALSE(CGameState::Instance()->gameOver);

  player->pendingPlacement = 0;
  player->materialiseTimer = 0;
  player->Kill(0);
  manager->UpdateAll();
  EXPECT_EQ(player->lives, 0);
  EXPECT_TRUE(manager->Objects().empty());
  EXPECT_TRUE(CGameState::Instance()->gameOver);
  EXPECT_EQ(GetPlayer(1), player);  // still alive, held by the registry only
}

TEST_F(ObjectManagerTest, ClearKeepsThePlayerUnlessAll) {
  CObjectManager* manager = CObjectManager::Instance();
  CPlayer* player = GetPlayer(1);
  manager->Add(player);
  manager->FileInGrid(player, false);
  bool destroyed = false;
  TestObject* other = new TestObject(2, 50, 50, &destroyed);
  manager->Add(other);
  manager->FileInGrid(other, false);
  manager->Clear(false);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(manager->Objects().empty());
  EXPECT_EQ(manager->FirstInCell(1, 1), nullptr);
  EXPECT_EQ(manager->FirstInCell(6, 6), nullptr);
  EXPECT_EQ(GetPlayer(1)->kind, kKindPlayer);  // still a live object
}

TEST_F(ObjectManagerTest, KillAllKillsEveryObjectAndCanDropTheirDisks) {
  CObjectManager* manager = CObjectManager::Instance();
  TestObject* a = AddActive(10, 10);
  TestObject* b = AddActive(100, 100);
  a->disks = 3;
  manager->KillAll(false);
  EXPECT_TRUE(a->dead);
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(a->disks, 0u);
  EXPECT_EQ(manager->Objects().size(), 2u);  // nothing dropped
}

TEST_F(ObjectManagerTest, PlaceRandomFindsAFreeUncoveredCell) {
  CObjectManager* manager = CObjectManager::Instance();
  FillMap(1);
  CLevelManager* levels = CLevelManager::Instance();
  levels->cells[5 * 29 + 7] = 0;
  levels->cells[30 * 29 + 20] = 0;
  AddActive(40, 56);  // covers (5, 7)
  SeedRand(3);
  TestObject* object = new TestObject;
  object->pendingPlacement = 1;
  EXPECT_TRUE(manager->PlaceRandom(object, true));
  EXPECT_EQ(object->x, 30 * 64);
  EXPECT_EQ(object->y, 20 * 64);
  EXPECT_EQ(object->prevX, object->x);
  EXPECT_TRUE(object->pendingPlacement);
  EXPECT_EQ(manager->Objects().back(), object);
}

TEST_F(ObjectManagerTest, PlaceRandomGivesUpWhenNoPlaceExists) {
  CObjectManager* manager = CObjectManager::Instance();
  FillMap(1);
  bool destroyed = false;
  EXPECT_FALSE(manager->PlaceRandom(new TestObject(2, 0, 0, &destroyed), true));
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(manager->Objects().empty());

  // The only floor cell is covered: still no place.
  CLevelManager::Instance()->cells[5 * 29 + 7] = 0;
  AddActive(40, 56);
  destroyed = false;
  EXPECT_FALSE(manager->PlaceRandom(new TestObject(2, 0, 0, &destroyed), true));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(manager->Objects().size(), 1u);

  // An object already in the world (teleported) stays where it was.
  TestObject* teleported = AddActive(200, 100);
  teleported->prevX = 1000;
  EXPECT_FALSE(manager->PlaceRandom(teleported, false));
  EXPECT_EQ(teleported->x, 1600);
  EXPECT_EQ(teleported->y, 800);
  EXPECT_EQ(teleported->prevX, 1000);
  EXPECT_EQ(manager->Objects().size(), 2u);
}

TEST_F(ObjectManagerTest, PlaceNearLandsOnAFreeCellWithinTheRadius) {
  CObjectManager* manager = CObjectManager::Instance();
  // Walls everywhere but a 3 x 3 room around (20, 14), half of it taken.
  FillMap(1);
  CLevelManager* levels = CLevelManager::Instance();
  for (int c = 19; c <= 21; ++c) {
    for (int r = 13; r <= 15; ++r) levels->cells[c * 29 + r] = 0;
  }
  TestObject* pending = new TestObject(2, 19 * 8, 13 * 8);
  pending->pendingPlacement = 1;
  manager->Add(pending);
  SeedRand(11);
  for (int i = 0; i < 8; ++i) {
    TestObject* disk = new TestObject(kKindDisk);
    ASSERT_TRUE(manager->PlaceNear(20, 14, 4, disk));
    const int column = disk->x >> 6, row = disk->y >> 6;
    EXPECT_TRUE(levels->IsFree(column, row));
    EXPECT_FALSE(column == 19 && row == 13);  // pending objects block it
    EXPECT_EQ(disk->x & 63, 0);
  }
  // The room is full now: the search gives up and the object is left out.
  bool destroyed = false;
  EXPECT_FALSE(manager->PlaceNear(20, 14, 4, new TestObject(kKindDisk, 0, 0, &destroyed)));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(manager->Objects().size(), 9u);
}

TEST_F(ObjectManagerTest, PlaceNearDrawsXThenYAndWrapsIntoTheArena) {
  CObjectManager* manager = CObjectManager::Instance();
  SeedRand(5);
  const int dx = Rand() % 8;
  const int dy = Rand() % 8;
  SeedRand(5);
  TestObject* object = new TestObject;
  ASSERT_TRUE(manager->PlaceNear(0, 0, 4, object));
  const int column = dx - 4, row = dy - 4;
  EXPECT_EQ(object->prevX, column * 64);
  EXPECT_EQ(object->prevY, row * 64);
  EXPECT_EQ(object->x, column < 0 ? column * 64 + 2560 : column * 64);
  EXPECT_EQ(object->y, row < 0 ? row * 64 + 1856 : row * 64);
}

}  // namespace

// The check long unattended runs rely on: each way the list and the grid can
// disagree is counted as what it is, and the states the rules allow are not.
TEST_F(ObjectManagerTest, GridCheckTellsEachDisagreementFromAllowedStates) {
  CObjectManager* manager = CObjectManager::Instance();
  struct Case {
    const char* what;
    std::function<void(CObjectManager*, TestObject*)> change;
    int stray, stale, missing, outside, unfiled;
  };
  TestObject stranger(2, 200, 200);
  const Case cases[] = {
      {"filed where it stands", [](CObjectManager*, TestObject*) {}, 0, 0, 0, 0, 0},
      {"pending, not filed",
       [](CObjectManager* m, TestObject* o) {
         m->FileInGrid(o, true);
         o->pendingPlacement = 1;
       },
       0, 0, 0, 0, 0},
      {"active, filed nowhere yet",
       [](CObjectManager* m, TestObject* o) { m->FileInGrid(o, true); }, 0, 0, 0, 0, 1},
      {"moved a cell without refiling", [](CObjectManager*, TestObject* o) { o->x += 128; }, 0, 2,
       2, 0, 0},
      {"dead but still filed", [](CObjectManager*, TestObject* o) { o->dead = 1; }, 2, 0, 0, 0, 0},
      {"filed but not in the list",
       [&stranger](CObjectManager* m, TestObject*) { m->FileInGrid(&stranger, false); }, 1, 0, 0, 0,
       0},
      {"taken out of one of its cells",
       [](CObjectManager* m, TestObject* o) { m->FileInGrid(o, o->x - 32, o->y, true); }, 0, 0, 1,
       0, 0},
      {"standing beyond the last column",
       [](CObjectManager* m, TestObject* o) {
         m->FileInGrid(o, true);
         o->SetPixel(320, 40);
         m->FileInGrid(o, false);
       },
       0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->Clear(true);
    TestObject* object = AddActive(100, 40);  // covers columns 12 and 13
    c.change(manager, object);
    const GridCheck check = manager->CheckGrid();
    EXPECT_EQ(check.strayEntries, c.stray);
    EXPECT_EQ(check.staleEntries, c.stale);
    EXPECT_EQ(check.missingEntries, c.missing);
    EXPECT_EQ(check.outsideArena, c.outside);
    EXPECT_EQ(check.unfiled, c.unfiled);
    EXPECT_EQ(check.Consistent(), c.stray + c.stale + c.missing + c.outside == 0);
    manager->FileInGrid(&stranger, true);
  }
}
