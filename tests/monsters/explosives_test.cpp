// Rockets and grenades: one hit on everything filed within two cells, the
// block clipped at the arena's edges, chains, and the grenade's flight.
#include "game/effects/effect_manager.h"
#include "game/effects/shockwave.h"
#include "game/monsters/shooting_monsters.h"
#include "game/player/bullets.h"
#include "game/player/grenade.h"
#include "game/player/rocket.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "support/arena_fixture.h"

namespace {

class ExplosivesTest : public ArenaTest {
 protected:
  int Rings(uint32_t colour) const {
    int n = 0;
    for (CEffect* e : CEffectManager::Instance()->Effects()) {
      auto* ring = dynamic_cast<CEShockwave*>(e);
      if (ring != nullptr && ring->colour == colour) ++n;
    }
    return n;
  }
};

TEST_F(ExplosivesTest, RocketHitsEverythingFiledWithinTwoCellsOnce) {
  CPlayer* player = PutPlayer(9 * 64, 12 * 64);
  CMRocketeer* shooter = Put(new CMRocketeer, 8, 10, 2);  // hp 2
  CMSoldier* monster = Put(new CMSoldier, 11, 11, 0);     // hp 2
  CBaseBullet* shot = Place(new CBaseBullet(9 * 64, 9 * 64, 0, 2), 9 * 64, 9 * 64, 0);
  CBaseSpar* disk = Put(new CBaseSpar, 10, 12, 0);
  CMSoldier* pending = Put(new CMSoldier, 8, 8, 0);
  objects->FileInGrid(pending, true);
  pending->pendingPlacement = 1;
  CMSoldier* shielded = Put(new CMSoldier, 12, 12, 0);
  shielded->invulnerableTimer = 9;
  CRocket* second = new CRocket(12 * 64, 8 * 64, 0, 8);  // filed at construction
  second->Reset();
  objects->Add(second);
  CMSoldier* beyond = Put(new CMSoldier, 14, 8, 0);  // reached by the second rocket only

  CRocket* rocket = new CRocket(10 * 64, 10 * 64, 2, 8);
  rocket->Reset();
  objects->Add(rocket);
  rocket->Kill(1);

  EXPECT_TRUE(rocket->dead);
  EXPECT_FALSE(InGrid(rocket));
  EXPECT_EQ(player->hp, 2);
  EXPECT_EQ(player->score, 0);  // a rocket is worth nothing
  EXPECT_EQ(shooter->hp, 1);
  EXPECT_EQ(monster->hp, 1);
  EXPECT_TRUE(shot->dead);
  EXPECT_FALSE(disk->dead);
  EXPECT_EQ(pending->hp, 2);
  EXPECT_EQ(shielded->hp, 2);
  EXPECT_TRUE(second->dead);
  EXPECT_EQ(beyond->hp, 1);
  EXPECT_EQ(Rings(0xF800), 2);
}

// Stopped at a wall while it overlaps something, a rocket goes off against
// what it touches and is then found blocked: it still explodes only once.
TEST_F(ExplosivesTest, ARocketStoppedAtAWallExplodesOnce) {
  Wall(11, 10);
  CMSoldier* touched = Put(new CMSoldier, 10, 10, 0);  // hp 2
  CMSoldier* near = Put(new CMSoldier, 9, 12, 0);      // hp 2, within the block
  CRocket* rocket = new CRocket(10 * 64, 10 * 64, 2, 8);
  rocket->Reset();
  objects->Add(rocket);
  rocket->Update();
  EXPECT_TRUE(rocket->dead);
  EXPECT_EQ(Rings(0xF800), 1);
  EXPECT_EQ(near->hp, 1);
  EXPECT_TRUE(touched->dead);  // the blast and the contact: two hits
  rocket->Kill(0);             // nor does a later kill set it off again
  EXPECT_EQ(Rings(0xF800), 1);
  EXPECT_EQ(near->hp, 1);
}

TEST_F(ExplosivesTest, BlastBlockDoesNotWrapAroundTheEdges) {
  CMSoldier* near = Put(new CMSoldier, 2, 28, 0);
  CMSoldier* acrossColumns = Put(new CMSoldier, 39, 28, 0);
  CMSoldier* acrossRows = Put(new CMSoldier, 0, 0, 0);
  CRocket* rocket = new CRocket(0, 28 * 64, 2, 8);
  objects->Add(rocket);
  rocket->Kill(0);
  EXPECT_EQ(near->hp, 1);
  EXPECT_EQ(acrossColumns->hp, 2);
  EXPECT_EQ(acrossRows->hp, 2);
}

TEST_F(ExplosivesTest, GrenadeFliesTruncatedStepsAndExplodesAfter120Ticks) {
  struct Case {
    int32_t startX, targetX;
    int32_t step, landingX;
  };
  // Thrown at something by the right edge, it comes down past the last
  // column: on the first one, on the other side.
  const Case cases[] = {{100, 740, 5, 700}, {740, 100, -5, 140}, {1960, 2600, 5, 0}};
  for (const Case& c : cases) {
    SetUp();
    const int landingColumn = c.landingX >> 6;
    CMSoldier* underneath = Put(new CMSoldier, landingColumn, 4, 0);
    CMSoldier* aside = Put(new CMSoldier, landingColumn + 3, 3, 0);
    Wall((landingColumn + 39) % 40, 3);  // flies over walls
    CGrenade* grenade = new CGrenade(c.startX, 200, c.targetX, 200);
    grenade->Reset();
    objects->Add(grenade);
    EXPECT_EQ(grenade->stepX, c.step);
    EXPECT_EQ(grenade->stepY, 0);
    for (int tick = 1; tick < 120; ++tick) grenade->Update();
    EXPECT_FALSE(grenade->dead);
    EXPECT_FALSE(InGrid(grenade));
    grenade->Update();
    EXPECT_TRUE(grenade->dead);
    EXPECT_EQ(grenade->x, c.landingX);
    EXPECT_EQ(underneath->hp, 1);
    EXPECT_EQ(aside->hp, 2);
    EXPECT_EQ(Rings(0xF800), 1);
  }
}

TEST_F(ExplosivesTest, GrenadeTablesScaleAndTurnTheShape) {
  BuildGrenadeTable();
  EXPECT_EQ(GrenadeScale(0), 0);
  EXPECT_EQ(GrenadeScale(30), 181);
  EXPECT_EQ(GrenadeScale(60), 255);  // sin of 3.14159 / 2 falls just short of 1
  EXPECT_EQ(GrenadePointsRow(0)[0].x, -768);
  EXPECT_EQ(GrenadePointsRow(0)[0].y, -2048);
  EXPECT_EQ(GrenadePointsRow(45)[0].x, 2047);  // a quarter turn, truncated
  EXPECT_EQ(GrenadePointsRow(45)[0].y, -768);
}

}  // namespace
