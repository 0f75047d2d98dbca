// Disks: kinds by level, animation, collection with power-ups, and drops.
#include "game/player/spar.h"

#include <cstdlib>

#include "game/player/bullets.h"
#include "game/world/random.h"
#include "platform/graphics.h"
#include "support/arena_fixture.h"

namespace {

class DiskTest : public ArenaTest {};

// One row: the draw Rand() % 50 forced to r, and the kind ChooseDiskKind(level) must then return.
struct KindCase {
  int r;  // the draw Rand() % 50
  int32_t level;
  int32_t kind;
};

// A seed whose first draw gives Rand() % 50 == r.
unsigned SeedForDraw(int r) {
  // Reseeding before each try makes the tested draw the first one after seeding; a return of 0
  // means no seed below 100000 matched.
  for (unsigned seed = 1; seed < 100000; ++seed) {
    SeedRand(seed);
    if (Rand() % 50 == r) return seed;
  }
  return 0;
}

TEST_F(DiskTest, KindDependsOnOneDrawAndTheLevel) {
  // Kind 1 needs level 4 and a draw of 0 to 9, kind 2 needs level 7 and 10 to 18, kind 3 needs
  // level 10 and 19 to 25, and anything else gives 0. Each bound is tried from both sides: draw 18
  // gives kind 2 at level 7 but 0 at level 6.
  const KindCase cases[] = {
      {0, 3, 0},   {0, 4, 1},  {9, 4, 1},  {10, 4, 0},  {10, 7, 2},
      {18, 7, 2},  {19, 7, 0}, {18, 6, 0}, {19, 10, 3}, {25, 10, 3},
      {26, 10, 0}, {25, 9, 0}, {0, 20, 1}, {12, 20, 2}, {49, 20, 0},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "r " << c.r << " level " << c.level);
    const unsigned seed = SeedForDraw(c.r);
    ASSERT_NE(seed, 0u);
    SeedRand(seed);
    EXPECT_EQ(ChooseDiskKind(c.level), c.kind);
  }
}

TEST_F(DiskTest, ResetDrawsFrameThenKindAndLoadsTheKindsLooks) {
  levels->level = 20;
  const unsigned seed = 4242;
  // Reading both draws ahead and then restoring the seed lets the constructor take the frame draw
  // and Reset take the kind draw, in that order.
  SeedRand(seed);
  const int frameDraw = Rand() % 3;
  const int kindDraw = Rand() % 50;
  SeedRand(seed);
  CBaseSpar disk;
  EXPECT_EQ(disk.frame, static_cast<uint32_t>(frameDraw));
  EXPECT_EQ(disk.diskKind, -1);
  disk.Reset();
  SeedRand(1);
  const int32_t expected = kindDraw <= 9 ? 1 : kindDraw <= 18 ? 2 : kindDraw <= 25 ? 3 : 0;
  EXPECT_EQ(disk.diskKind, expected);

  CBaseSpar fixed;
  fixed.diskKind = 2;
  // A kind already set survives Reset, which still loads that kind's images and burst colours.
  fixed.Reset();
  EXPECT_EQ(fixed.diskKind, 2);
  for (int facing = 0; facing < 4; ++facing) {
    EXPECT_EQ(fixed.images[facing][1], CGraphics::Instance()->GetImage(29));
  }
  EXPECT_EQ(fixed.burstColours[0], 0xF800);
}

TEST_F(DiskTest, MaterialisesThenAnimatesEveryElevenTicks) {
  CBaseSpar* disk = new CBaseSpar();
  disk->diskKind = 0;
  disk->Reset();
  Place(disk, 5 * 64, 5 * 64, 0);
  objects->FileInGrid(disk, true);
  disk->materialiseTimer = 2;
  CPlayer* player = PutPlayer(5 * 64 + 8, 5 * 64, 2);
  disk->Update();
  disk->Update();  // timer ends, but the player covers it
  // The timer holds at 1 while the player overlaps the disk, so the disk does not appear under the
  // ship.
  EXPECT_EQ(disk->materialiseTimer, 1);
  EXPECT_FALSE(InGrid(disk));
  objects->FileInGrid(player, true);
  // With the player 20 cells away, the next update finishes materialising and files the disk.
  player->x = 20 * 64;
  disk->Update();
  EXPECT_TRUE(InGrid(disk));
  const uint32_t first = disk->frame;
  // The materialising update is the first of eleven ticks, so ten more step the frame once and
  // eleven after that step it again, modulo 3.
  for (int i = 0; i < 10; ++i) disk->Update();
  EXPECT_EQ(disk->frame, (first + 1) % 3);
  for (int i = 0; i < 11; ++i) disk->Update();
  EXPECT_EQ(disk->frame, (first + 2) % 3);
}

struct CollectCase {
  const char* name;
  int32_t kind;
  int32_t hp;
  uint32_t invulnerable;
  int32_t expectedHp;
  int32_t expectedSpeed;
  uint32_t expectedReload;
  uint32_t expectedInvulnerable;
};

TEST_F(DiskTest, CollectingGivesShieldsDisksAndPowerUps) {
  // Every kind adds a shield, up to 9. Kind 1 lifts speed from 3 to 5, kind 2 cuts reload from 20
  // to 14, and kind 3 adds 1500 invulnerable ticks, capped at 3000.
  const CollectCase cases[] = {
      {"plain", 0, 3, 0, 4, 3, 20, 0},
      {"shields stop at nine", 0, 9, 0, 9, 3, 20, 0},
      {"speed", 1, 9, 0, 9, 5, 20, 0},
      {"fire rate", 2, 3, 0, 4, 3, 14, 0},
      {"invulnerability", 3, 3, 100, 4, 3, 20, 1600},
      {"invulnerability caps at 3000", 3, 3, 1500, 4, 3, 20, 3000},
  };
  for (const CollectCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPlayer* player = GetPlayer(1);
    // One player serves every row, so Respawn restores the speed 3 and reload 20 that each row
    // starts from.
    player->Respawn(true);
    player->hp = c.hp;
    player->invulnerableTimer = c.invulnerable;
    player->disks = 1;
    CBaseSpar* disk = new CBaseSpar();
    disk->diskKind = c.kind;
    disk->Reset();
    Place(disk, 5 * 64, 5 * 64, 0);
    CollectDisk(player, disk);
    EXPECT_EQ(player->hp, c.expectedHp);
    EXPECT_EQ(player->speed, c.expectedSpeed);
    EXPECT_EQ(player->reload, c.expectedReload);
    EXPECT_EQ(player->invulnerableTimer, c.expectedInvulnerable);
    EXPECT_EQ(player->disks, 2u);
    EXPECT_EQ(player->orbitSpacing, 16);
    EXPECT_TRUE(disk->dead);
    EXPECT_FALSE(InGrid(disk));
    CollectDisk(player, disk);  // a dead disk gives nothing
    EXPECT_EQ(player->disks, 2u);
  }
}

TEST_F(DiskTest, HitsAndShotsLeaveDisksAlone) {
  CBaseSpar* disk = new CBaseSpar();
  disk->Reset();
  Place(disk, 5 * 64, 5 * 64, 0);
  CBaseBullet* shot = new CBaseBullet(3 * 64, 5 * 64, 2, 14);
  objects->Add(shot);
  disk->OnHit(shot);
  // OnHit leaves the disk alone, and the shot flies on until it dies within 20 ticks.
  for (int i = 0; i < 20 && !shot->dead; ++i) shot->Update();
  EXPECT_TRUE(shot->dead);
  EXPECT_FALSE(disk->dead);
}

struct DropCase {
  int32_t level;
  uint32_t carried;
  int32_t spread;
};

TEST_F(DiskTest, DropsScatterAroundTheDeadWithinTheSpread) {
  // Spread is in cells and does not grow steadily with level: level 10 gives 5, but level 0 gives
  // 7.
  const DropCase cases[] = {{0, 3, 7}, {10, 1, 5}, {11, 2, 8}, {25, 4, 13}};
  for (const DropCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    objects->Clear(true);
    levels->level = c.level;
    CPlayer* dying = PutPlayer(20 * 64, 14 * 64, 2);
    dying->disks = c.carried;
    DropDisks(dying);
    EXPECT_EQ(CountKind(23), static_cast<int>(c.carried));
    for (CGameObject* o : objects->Objects()) {
      if (o->kind != 23) continue;
      EXPECT_TRUE(o->pendingPlacement);
      // x >> 6 is the cell column. Drops stay in the half-open range from 20 minus to 20 plus the
      // spread, e.g. columns 7 to 32 at level 25.
      EXPECT_GE(o->x >> 6, 20 - c.spread);
      EXPECT_LT(o->x >> 6, 20 + c.spread);
      EXPECT_GE(o->y >> 6, 14 - c.spread);
      EXPECT_LT(o->y >> 6, 14 + c.spread);
    }
  }
}

}  // namespace
