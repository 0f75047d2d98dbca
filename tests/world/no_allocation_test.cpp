// Ticks of a busy world must not allocate: the console has no memory to spare
// and a frame has no time for the allocator.
#include "support/allocation_counter.h"
#include "world/walker.h"
#include "world/world_fixture.h"

namespace {

using NoAllocationTest = WorldTest;

TEST_F(NoAllocationTest, UpdatingAndDrawingABusyWorldDoesNotAllocate) {
  CObjectManager* manager = CObjectManager::Instance();
  // Walls on every fourth row and column make a lattice of corridors.
  for (int c = 0; c < 40; ++c) {
    for (int r = 0; r < 29; ++r) {
      if (c % 4 == 3 && r % 4 == 3) CLevelManager::Instance()->cells[c * 29 + r] = 1;
    }
  }
  int n = 0;
  for (int c = 0; c < 40; c += 1) {
    for (int r = 0; r < 29; r += 3) {
      if (CLevelManager::Instance()->cells[c * 29 + r] != 0) continue;
      Walker* walker = new Walker(c, r, (c + r) & 3);
      manager->Add(walker);
      manager->FileInGrid(walker, false);
      ++n;
    }
  }
  ASSERT_GT(n, 300);
  CObjectSet area(256);
  // Warm up: singletons come into being and cells grow to their size.
  for (int tick = 0; tick < 200; ++tick) manager->UpdateAll();
  manager->DrawAll();
  StartCountingAllocations();
  for (int tick = 0; tick < 400; ++tick) {
    manager->UpdateAll();
    if (tick % 2 == 0) manager->DrawAll();
    manager->CollectArea(20, 14, 4, &area, true);
  }
  EXPECT_EQ(StopCountingAllocations(), 0);
  EXPECT_EQ(manager->monsterCount, n);
}

}  // namespace
