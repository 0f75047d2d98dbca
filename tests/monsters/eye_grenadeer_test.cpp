// Striking from afar: the eye's instant laser and its backing off while it
// reloads, the grenadeer's throws over walls and its flight from foes.
#include "game/monsters/eye_grenadeer.h"

#include <cstdint>

#include "game/effects/effect_manager.h"
#include "game/effects/laser.h"
#include "game/monsters/shooting_monsters.h"
#include "game/player/grenade.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "support/arena_fixture.h"

namespace {

class EyeGrenadeerTest : public ArenaTest {
 protected:
  // Null unless exactly one laser shows (the hit's burst is an effect too).
  const CLaser* OnlyLaser() const {
    const CLaser* found = nullptr;
    for (const CEffect* e : CEffectManager::Instance()->Effects()) {
      const CLaser* laser = dynamic_cast<const CLaser*>(e);
      if (laser == nullptr) continue;
      if (found != nullptr) return nullptr;
      found = laser;
    }
    return found;
  }

  CGrenade* OnlyGrenade() const {
    CGrenade* found = nullptr;
    for (CGameObject* o : objects->Objects()) {
      if (o == nullptr || o->kind != kKindGrenade) continue;
      if (found != nullptr) return nullptr;
      found = static_cast<CGrenade*>(o);
    }
    return found;
  }

  // Walls above and below a row, so nobody on it can turn aside.
  void Corridor(int row) {
    for (int c = 0; c < 40; ++c) {
      Wall(c, row - 1);
      Wall(c, row + 1);
    }
  }
};

TEST_F(EyeGrenadeerTest, EyeLasersAFoeAheadAtOnceWithTheBeamBetweenThem) {
  struct Case {
    uint32_t dir;
    int column, row;  // of the foe; the eye stands at (10, 10), pixel (80, 80)
    int32_t x, y, width, height;
  };
  // The gap of four pixels lies next to the target going left or up and next
  // to the eye going right or down.
  const Case cases[] = {
      {0, 6, 10, 60, 84, 20, 2},
      {1, 10, 6, 84, 60, 2, 20},
      {2, 14, 10, 92, 84, 20, 2},
      {3, 10, 14, 84, 92, 2, 20},
  };
  for (const Case& c : cases) {
    SetUp();
    CMEye* eye = Put(new CMEye, 10, 10, c.dir);
    eye->cooldown = 0;
    CMScorp* foe = Put(new CMScorp, c.column, c.row, 1);
    foe->hp = 2;
    EXPECT_EQ(eye->Think(), 1);
    EXPECT_EQ(foe->hp, 1) << c.dir;
    EXPECT_EQ(eye->cooldown, 240u);
    EXPECT_EQ(eye->dir, c.dir);
    const CLaser* laser = OnlyLaser();
    ASSERT_NE(laser, nullptr) << c.dir;
    EXPECT_EQ(laser->colour, 0x001F);
    EXPECT_EQ(laser->x, c.x) << c.dir;
    EXPECT_EQ(laser->y, c.y) << c.dir;
    EXPECT_EQ(laser->width, c.width) << c.dir;
    EXPECT_EQ(laser->height, c.height) << c.dir;
  }
}

TEST_F(EyeGrenadeerTest, EyeLaserSparesABugThatDoesNotFaceItButIsSpentAllTheSame) {
  for (uint32_t bugDir : {0u, 1u, 2u, 3u}) {
    SetUp();
    CMEye* eye = Put(new CMEye, 10, 10, 2);
    eye->cooldown = 0;
    CMLBug* bug = Put(new CMLBug, 13, 10, bugDir);
    bug->hp = 2;
    eye->Think();
    EXPECT_EQ(bug->hp, bugDir == 0 ? 1 : 2) << bugDir;
    EXPECT_EQ(eye->cooldown, 240u);
  }
}

TEST_F(EyeGrenadeerTest, ReloadingEyeBacksOffAndReadyEyeTurnsToFoes) {
  struct Case {
    const char* what;
    bool corridor;
    int behindColumn;  // a foe behind on row 10, or -1
    uint32_t cooldown;
    uint32_t dirAfter;
  };
  // The eye stands at (10, 10) facing right with a foe 8 cells ahead.
  const Case cases[] = {
      {"walled in: reverses", true, -1, 5, 0},
      {"walled in, foe behind: keeps going", true, 4, 5, 2},
      {"free to turn aside", false, -1, 5, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.corridor) Corridor(10);
    CMEye* eye = Put(new CMEye, 10, 10, 2);
    eye->cooldown = c.cooldown;
    Put(new CMScorp, 18, 10, 0);
    if (c.behindColumn >= 0) Put(new CMScorp, c.behindColumn, 10, 0);
    EXPECT_EQ(eye->Think(), 1) << c.what;
    if (!c.corridor) {
      EXPECT_TRUE(eye->dir == 1 || eye->dir == 3) << c.what;
    } else {
      EXPECT_EQ(eye->dir, c.dirAfter) << c.what;
    }
    EXPECT_TRUE(CEffectManager::Instance()->Effects().empty()) << c.what;
  }

  // A foe behind: ignored while reloading, faced once ready.
  for (uint32_t cooldown : {5u, 0u}) {
    SetUp();
    CMEye* eye = Put(new CMEye, 10, 10, 2);
    eye->cooldown = cooldown;
    Put(new CMScorp, 5, 10, 0);
    EXPECT_EQ(eye->Think(), cooldown == 0 ? 1 : 0);
    EXPECT_EQ(eye->dir, cooldown == 0 ? 0u : 2u);
  }
}

TEST_F(EyeGrenadeerTest, GrenadeerThrowsOverWallsAtFoesWithinFourCells) {
  struct Case {
    int column, row;  // of the foe; the grenadeer stands at (10, 10)
    bool throws;
  };
  const Case cases[] = {{14, 14, true}, {6, 7, true}, {15, 10, false}, {10, 5, false}};
  for (const Case& c : cases) {
    SetUp();
    for (int r = 0; r < 29; ++r) Wall(12, r);  // between it and some of them
    for (int r = 0; r < 29; ++r) Wall(8, r);
    CMGrenadeer* thrower = Put(new CMGrenadeer, 10, 10, 1);
    thrower->cooldown = 0;
    Put(new CMScorp, c.column, c.row, 0);
    thrower->Think();
    CGrenade* grenade = OnlyGrenade();
    EXPECT_EQ(grenade != nullptr, c.throws) << c.column << "," << c.row;
    EXPECT_EQ(thrower->cooldown, c.throws ? 250u : 0u);
    if (grenade == nullptr) continue;
    EXPECT_EQ(grenade->x, 10 * 64 + 32);
    EXPECT_EQ(grenade->y, 10 * 64 + 32);
    EXPECT_EQ(grenade->targetX, c.column * 64 + 32);
    EXPECT_EQ(grenade->targetY, c.row * 64 + 32);
    EXPECT_EQ(grenade->owner, 0u);
  }
}

TEST_F(EyeGrenadeerTest, GrenadeerThrowsAtTheFirstFoeCollectedNotTheNearest) {
  CMGrenadeer* thrower = Put(new CMGrenadeer, 10, 10, 1);
  thrower->cooldown = 0;
  CMScorp* a = Put(new CMScorp, 11, 10, 0);
  CMScorp* b = Put(new CMScorp, 13, 13, 0);
  CGameObject* hidden = Put(new CMScorp, 12, 12, 0);
  hidden->hiddenTimer = 5;
  // Collected objects come in the order of their cell sets; a hidden one is
  // passed over wherever it comes.
  CObjectSet order;
  order.Insert(a);
  order.Insert(b);
  const CGameObject* first = order[0];
  thrower->Think();
  const CGrenade* grenade = OnlyGrenade();
  ASSERT_NE(grenade, nullptr);
  EXPECT_EQ(grenade->targetX, first->x + 32);
  EXPECT_EQ(grenade->targetY, first->y + 32);
}

TEST_F(EyeGrenadeerTest, GrenadeerFleesAFoeAheadUnlessFoesAreOnBothSides) {
  struct Case {
    const char* what;
    bool corridor;
    int behindColumn;  // -1: nothing behind
    bool behindIsDisk;
    uint32_t dirAfter;
  };
  // Facing right at (20, 10), a foe 10 cells ahead; out of throwing reach.
  const Case cases[] = {
      {"walled in: reverses", true, -1, false, 0},
      {"walled in, foe behind: keeps going", true, 12, false, 2},
      {"walled in, a disk behind: reverses", true, 12, true, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Corridor(10);
    CMGrenadeer* thrower = Put(new CMGrenadeer, 20, 10, 2);
    thrower->cooldown = 0;
    Put(new CMScorp, 30, 10, 0);
    if (c.behindColumn >= 0) {
      if (c.behindIsDisk) {
        Put(new CBaseSpar, c.behindColumn, 10, 0);
      } else {
        Put(new CMScorp, c.behindColumn, 10, 0);
      }
    }
    EXPECT_EQ(thrower->Think(), 1) << c.what;
    EXPECT_EQ(thrower->dir, c.dirAfter) << c.what;
    EXPECT_EQ(OnlyGrenade(), nullptr) << c.what;
  }
}

TEST_F(EyeGrenadeerTest, GrenadeKillsScoreNothing) {
  CPlayer* player = PutPlayer(1 * 64, 1 * 64);
  CMGrenadeer* thrower = Put(new CMGrenadeer, 10, 10, 1);
  thrower->cooldown = 0;
  thrower->freezeTimer = 1000;  // it stays where it is
  CMScorp* foe = Put(new CMScorp, 13, 10, 0);
  foe->freezeTimer = 1000;
  thrower->Think();
  ASSERT_NE(OnlyGrenade(), nullptr);
  for (int tick = 0; tick < 120; ++tick) objects->UpdateAll();
  EXPECT_TRUE(foe->dead);
  EXPECT_EQ(OnlyGrenade(), nullptr);
  EXPECT_EQ(player->score, 0);
}

}  // namespace
