// Ticks of a busy world must not allocate: the console has no memory to spare
// and a frame has no time for the allocator.
#include <cstdlib>
#include <new>

#include "world/walker.h"
#include "world/world_fixture.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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
  counting = true;
  for (int tick = 0; tick < 400; ++tick) {
    manager->UpdateAll();
    if (tick % 2 == 0) manager->DrawAll();
    manager->CollectArea(20, 14, 4, &area, true);
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(manager->monsterCount, n);
}

}  // namespace
