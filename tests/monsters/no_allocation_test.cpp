// A crowd that walks, turns, looks about and bumps into friends must not
// allocate: only firing (and what dies) may.
#include "game/monsters/melee_monsters.h"
#include "game/monsters/shooting_monsters.h"
#include "game/world/kinds.h"
#include "support/allocation_counter.h"
#include "support/arena_fixture.h"

namespace {

class MonstersNoAllocationTest : public ArenaTest {};

// One faction at a time, so that nobody has a foe to fire at.
TEST_F(MonstersNoAllocationTest, AFactionWalkingAboutDoesNotAllocate) {
  const int factions[][3] = {{kKindSoldier, kKindRocketeer, kKindJoust},
                             {kKindScorp, kKindBeav, kKindLBug},
                             {kKindLemonShark, kKindWizard, kKindBerzerker},
                             {kKindBiter, kKindBiter, kKindBiter},
                             {kKindZombie, kKindGhost, kKindGrim},
                             {kKindChicken, kKindScorp, kKindLBug},
                             {kKindGrenadeer, kKindJoust, kKindSoldier},
                             {kKindEye, kKindWizard, kKindLemonShark},
                             {kKindDummy, kKindDummy, kKindDummy}};
  for (const auto& kinds : factions) {
    SetUp();
    GetPlayer(1);  // the beav steers toward it; it stays out of the arena
    for (int c = 0; c < 40; ++c) {
      for (int r = 0; r < 29; ++r) {
        if (c % 4 == 3 && r % 4 == 3) Wall(c, r);
      }
    }
    int n = 0;
    for (int c = 0; c < 40; c += 2) {
      for (int r = 0; r < 29; r += 3) {
        if (levels->cells[c * 29 + r] != 0) continue;
        CGameObject* m = levels->CreateCreature(kinds[n % 3]);
        Put(m, c, r, static_cast<uint32_t>((c + r) & 3));
        ++n;
      }
    }
    ASSERT_GT(n, 150);
    for (int tick = 0; tick < 200; ++tick) objects->UpdateAll();  // cells grow to size
    StartCountingAllocations();
    for (int tick = 0; tick < 600; ++tick) objects->UpdateAll();
    EXPECT_EQ(StopCountingAllocations(), 0) << kinds[0];
    EXPECT_EQ(objects->monsterCount, n) << kinds[0];
  }
}

}  // namespace
