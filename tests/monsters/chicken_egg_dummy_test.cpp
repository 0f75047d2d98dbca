// Eggs: where a chicken lays them and when it cannot, the fuse and the
// turning picture, what sets an egg off and what its blast reaches; and the
// dummy that only wanders.
#include "game/monsters/chicken_egg_dummy.h"

#include <cstdint>

#include "game/monsters/eye_grenadeer.h"
#include "game/monsters/melee_monsters.h"
#include "game/monsters/shooting_monsters.h"
#include "game/monsters/undead_monsters.h"
#include "game/player/bullets.h"
#include "game/world/kinds.h"
#include "support/arena_fixture.h"

namespace {

class ChickenEggDummyTest : public ArenaTest {
 protected:
  CMEgg* OnlyEgg() const {
    CMEgg* found = nullptr;
    for (CGameObject* o : objects->Objects()) {
      if (o == nullptr || o->kind != kKindEgg) continue;
      if (found != nullptr) return nullptr;
      found = static_cast<CMEgg*>(o);
    }
    return found;
  }

  void Corridor(int row) {
    for (int c = 0; c < 40; ++c) {
      Wall(c, row - 1);
      Wall(c, row + 1);
    }
  }

  CMEgg* PutEgg(int column, int row) {
    CMEgg* egg = new CMEgg(column * 64, row * 64, CMEgg::kLaidFuse);
    egg->Reset();
    objects->Add(egg);
    egg->Update();  // files it
    return egg;
  }
};

TEST_F(ChickenEggDummyTest, ChickenLaysAnEggTowardAFoeAheadThenGetsOutOfTheWay) {
  struct Case {
    const char* what;
    int behindColumn;  // a foe behind on row 10, or -1
    uint32_t dirAfter;
  };
  // In a corridor at (10, 10) facing right, a foe 5 cells ahead.
  const Case cases[] = {
      {"reverses", -1, 0},
      {"a foe 20 cells behind, across the edge: keeps going", 30, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    Corridor(10);
    CMChicken* chicken = Put(new CMChicken, 10, 10, 2);
    chicken->cooldown = 0;
    Put(new CMSoldier, 15, 10, 0);
    if (c.behindColumn >= 0) Put(new CMSoldier, c.behindColumn, 10, 2);
    EXPECT_EQ(chicken->Think(), 1) << c.what;
    EXPECT_EQ(chicken->dir, c.dirAfter) << c.what;
    EXPECT_EQ(chicken->cooldown, 240u);
    const CMEgg* egg = OnlyEgg();
    ASSERT_NE(egg, nullptr) << c.what;
    EXPECT_EQ(egg->x, 11 * 64);
    EXPECT_EQ(egg->y, 10 * 64);
    EXPECT_EQ(egg->fuse, 160);
    EXPECT_FALSE(InGrid(egg));  // filed by its own first tick
  }
}

TEST_F(ChickenEggDummyTest, EggGoesWhereverTheChickenStandsUnlessTheSpotIsTaken) {
  // Between two cells the egg straddles them just like the chicken.
  CMChicken* chicken = Place(new CMChicken, 10 * 64 + 24, 10 * 64, 2);
  chicken->Reset();
  chicken->cooldown = 0;
  chicken->LayEgg(2);
  CMEgg* egg = OnlyEgg();
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->x, 11 * 64 + 24);
  egg->Update();
  EXPECT_TRUE(objects->Cell(11, 10).Contains(egg));
  EXPECT_TRUE(objects->Cell(12, 10).Contains(egg));

  // A taken spot: nothing laid, readiness kept; free again, it lays.
  SetUp();
  chicken = Put(new CMChicken, 10, 10, 1);
  chicken->cooldown = 0;
  CMScorp* friendAbove = Place(new CMScorp, 10 * 64 + 40, 9 * 64, 0);
  chicken->LayEgg(1);
  EXPECT_EQ(OnlyEgg(), nullptr);
  EXPECT_EQ(chicken->cooldown, 0u);
  objects->FileInGrid(friendAbove, true);
  chicken->LayEgg(1);
  EXPECT_NE(OnlyEgg(), nullptr);
  EXPECT_EQ(chicken->cooldown, 240u);
}

TEST_F(ChickenEggDummyTest, ChickenTurnsTowardFriendsAtTheSideAndBombsFoesThere) {
  struct Case {
    int column, row;  // the chicken stands at (10, 10) facing right
    bool foe;
    uint32_t dirAfter;
    bool egg;
  };
  const Case cases[] = {
      {10, 13, false, 3, false},  // right-hand side, a friend
      {10, 13, true, 2, true},    // right-hand side, a foe: an egg, no turn
      {10, 7, false, 1, false},   // left-hand side
      {7, 10, true, 2, true},     // behind, 3 cells: an egg that way
  };
  for (const Case& c : cases) {
    SetUp();
    CMChicken* chicken = Put(new CMChicken, 10, 10, 2);
    chicken->cooldown = 0;
    if (c.foe) {
      Put(new CMSoldier, c.column, c.row, 0);
    } else {
      Put(new CMScorp, c.column, c.row, 0);
    }
    EXPECT_EQ(chicken->Think(), 1) << c.column << "," << c.row;
    // Bombing backward ends in a random turn.
    if (c.column != 7) {
      EXPECT_EQ(chicken->dir, c.dirAfter) << c.column << "," << c.row;
    }
    EXPECT_EQ(OnlyEgg() != nullptr, c.egg) << c.column << "," << c.row;
  }
}

TEST_F(ChickenEggDummyTest, EggTurnsItsPictureInTheLastHundredAndTwentyTicksThenBlows) {
  CMEgg* egg = PutEgg(10, 10);  // one tick already
  EXPECT_EQ(egg->fuse, 159);
  for (int tick = 2; tick <= 40; ++tick) egg->Update();
  EXPECT_EQ(egg->dir, 1u);
  egg->Update();  // fuse 119
  EXPECT_EQ(egg->dir, 2u);
  egg->Update();  // 118
  EXPECT_EQ(egg->dir, 2u);
  egg->Update();  // 117
  EXPECT_EQ(egg->dir, 3u);
  for (int tick = 44; tick < 160; ++tick) egg->Update();
  EXPECT_FALSE(egg->dead);
  egg->Update();
  EXPECT_TRUE(egg->dead);
  EXPECT_FALSE(InGrid(egg));
}

TEST_F(ChickenEggDummyTest, ShotEggBlowsUpAndNothingItKillsScores) {
  CPlayer* player = PutPlayer(1 * 64, 1 * 64);
  CMEgg* egg = PutEgg(10, 10);
  CMSoldier* near = Put(new CMSoldier, 12, 12, 0);  // hp 2
  CMSoldier* far = Put(new CMSoldier, 13, 10, 2);   // walking away
  CBaseBullet* shot = new CBaseBullet(9 * 64, 10 * 64, 2, 14);
  shot->owner = 1;
  shot->Reset();
  Place(shot, 9 * 64 + 8 * 7, 10 * 64, 2);
  for (int tick = 0; tick < 4 && !egg->dead; ++tick) objects->UpdateAll();
  EXPECT_TRUE(egg->dead);
  EXPECT_TRUE(near->dead);
  EXPECT_FALSE(far->dead);
  EXPECT_EQ(player->score, 0);
  // Nothing but a projectile sets it off.
  CMEgg* other = PutEgg(20, 20);
  CMSoldier* walker = Put(new CMSoldier, 21, 20, 0);
  other->OnCollide(walker);
  walker->OnCollide(other);
  EXPECT_FALSE(other->dead);
}

TEST_F(ChickenEggDummyTest, RowOfEggsGoesOffInOneTickAndSparesOnlyTheInvulnerable) {
  CMEgg* eggs[5];
  for (int i = 0; i < 5; ++i) eggs[i] = PutEgg(5 + 2 * i, 10);
  CMChicken* layer = Put(new CMChicken, 13, 12, 0);  // two cells below the last egg
  CMScorp* shielded = Put(new CMScorp, 15, 9, 0);
  shielded->invulnerableTimer = 100;
  CMScorp* outside = Put(new CMScorp, 18, 10, 0);  // three cells past the last egg
  eggs[0]->Kill(0);
  for (CMEgg* egg : eggs) EXPECT_TRUE(egg->dead);
  EXPECT_TRUE(layer->dead);
  EXPECT_FALSE(shielded->dead);
  EXPECT_EQ(shielded->hp, 1);
  EXPECT_FALSE(outside->dead);
}

TEST_F(ChickenEggDummyTest, DummyIsNobodysFriendAndFightsNobody) {
  CMDummy* dummy = Put(new CMDummy, 10, 10, 0);
  for (int32_t kind : {kKindChicken, kKindZombie, kKindSoldier, kKindLemonShark, kKindGrim,
                       kKindGrenadeer, kKindEye, kKindGhost}) {
    CBaseMonster* m = static_cast<CBaseMonster*>(levels->CreateCreature(kind));
    EXPECT_EQ(m->IsFoe(dummy), 1) << kind;
    EXPECT_EQ(dummy->IsFoe(m), 0) << kind;
    delete m;
  }
  EXPECT_EQ(dummy->IsFoe(GetPlayer(1)), 0);
  EXPECT_EQ(dummy->Think(), 0);
  // Walking into the player it turns back and does nothing else.
  CPlayer* player = PutPlayer(9 * 64, 10 * 64);
  player->hp = 3;
  dummy->cooldown = 0;
  dummy->OnCollide(player);
  EXPECT_EQ(dummy->dir, 2u);
  EXPECT_EQ(player->hp, 3);
  EXPECT_EQ(dummy->cooldown, 0u);
}

TEST_F(ChickenEggDummyTest, DummyWandersTheArenaAlone) {
  GetPlayer(1);
  CMDummy* dummy = new CMDummy;
  EXPECT_EQ(dummy->dir, 0u);
  Put(dummy, 20, 14, dummy->dir);
  for (int c = 0; c < 40; ++c) {
    for (int r = 0; r < 29; ++r) {
      if (c % 4 == 2 && r % 4 == 2) Wall(c, r);
    }
  }
  int columnsSeen = 0, rowsSeen = 0;
  bool column[40] = {}, row[29] = {};
  for (int tick = 0; tick < 6000; ++tick) {
    objects->UpdateAll();
    column[dummy->x >> 6] = true;
    row[dummy->y >> 6] = true;
  }
  for (bool b : column) columnsSeen += b ? 1 : 0;
  for (bool b : row) rowsSeen += b ? 1 : 0;
  EXPECT_FALSE(dummy->dead);
  EXPECT_GT(columnsSeen + rowsSeen, 10);  // it turns, not only paces one line
  EXPECT_GT(columnsSeen, 1);
  EXPECT_GT(rowsSeen, 1);
}

}  // namespace
