// Shots: the wall test under the drawn line, construction, flight, wrap and
// what they do on contact.
#include "game/player/bullets.h"

#include "game/player/rocket.h"
#include "support/arena_fixture.h"

namespace {

// Positions are in eighths of a pixel, with 64 to a cell, so a cell is eight pixels wide.
class BulletTest : public ArenaTest {
 protected:
  // A shot moved to (x, y) after construction in the open.
  bool InWallAt(int32_t x, int32_t y, uint32_t facing) {
    // Built at (0, 64) and only then moved, so the wall test the plain shot runs at construction
    // can't kill it before IsInWall is asked about (x, y).
    CBaseBullet shot(0, 64, facing, 14);
    shot.x = x;
    shot.y = y;
    return shot.IsInWall();
  }
};

struct WallCase {
  const char* name;
  int32_t x, y;
  uint32_t facing;
  bool inWall;
};

// Facings 0 and 2 test the cells in the rows the drawn line covers, while 1 and 3 test columns;
// facing 7 runs no test at all.
TEST_F(BulletTest, WallTestLooksUnderTheDrawnLine) {
  Wall(11, 10);  // right of cell (10, 10)
  Wall(20, 11);  // below cell (20, 10)
  const int32_t cell10 = 10 * 64;
  // Lowering the shot by 4 pixels still leaves part of its line in row 10, where the wall is.
  // Lowering it by 5 puts the line wholly in row 11, which is open.
  const WallCase cases[] = {
      {"aligned on the wall", 11 * 64, cell10, 0, true},
      {"aligned on floor", cell10, cell10, 2, false},
      {"one pixel into the cell before the wall", cell10 + 8, cell10, 2, true},
      {"line in the upper row", cell10 + 8, cell10 + 3 * 8, 2, true},
      {"line across both rows", cell10 + 8, cell10 + 4 * 8, 2, true},
      {"line in the lower row only", cell10 + 8, cell10 + 5 * 8, 2, false},
      {"horizontal test ignores the column offset", cell10 + 8, cell10 + 5 * 8, 0, false},
      {"moving down, line over the left column", 20 * 64, cell10 + 8, 3, true},
      {"moving down, line across both columns", 20 * 64 + 4 * 8, cell10 + 8, 3, true},
      {"moving down, line over the right column", 20 * 64 + 5 * 8, cell10 + 8, 3, false},
      {"moving up uses the same cells", 20 * 64 + 3 * 8, cell10 + 8, 1, true},
      {"no facing, no test", cell10 + 8, cell10, 7, false},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InWallAt(c.x, c.y, c.facing), c.inWall);
  }
}

// A plain shot built inside a wall dies at once and leaves one effect, its burst. The bolt
// survives construction, is filed in the grid with kind 18, and dies only when it updates.
TEST_F(BulletTest, OnlyThePlainShotTestsWallsAtConstruction) {
  Wall(10, 10);
  CBaseBullet* plain = new CBaseBullet(10 * 64, 10 * 64, 2, 14);
  EXPECT_TRUE(plain->dead);
  EXPECT_EQ(CEffectManager::Instance()->Effects().size(), 1u);
  delete plain;

  CTeleBullet* bolt = new CTeleBullet(10 * 64, 10 * 64, 2, 5);
  EXPECT_FALSE(bolt->dead);
  EXPECT_TRUE(InGrid(bolt));
  EXPECT_EQ(bolt->kind, 18);
  bolt->Reset();
  objects->Add(bolt);
  bolt->Update();  // meets the wall on its first tick
  EXPECT_TRUE(bolt->dead);
  EXPECT_FALSE(InGrid(bolt));

  CBaseBullet open(5 * 64, 5 * 64, 2, 14);
  EXPECT_FALSE(open.dead);
  EXPECT_FALSE(InGrid(&open));  // filed by its first move
}

// The 50-tick cap ends the loop even if the shot never dies; while the shot lives it must stay
// filed in the grid on every tick.
TEST_F(BulletTest, ShotDiesBeforeEnteringAWall) {
  Wall(9, 10);
  CBaseBullet* shot = new CBaseBullet(5 * 64, 10 * 64, 2, 14);
  shot->Reset();
  objects->Add(shot);
  int ticks = 0;
  while (!shot->dead && ticks < 50) {
    shot->Update();
    ++ticks;
    if (!shot->dead) {
      EXPECT_TRUE(InGrid(shot));
    }
  }
  ASSERT_TRUE(shot->dead);
  // Fourteen steps of 14 reach x 516, a cell corner in front of the wall,
  // where the fifteenth is refused.
  EXPECT_EQ(ticks, 15);
  EXPECT_EQ(shot->x, 516);
  // The dead shot is no longer in the grid.
  EXPECT_FALSE(InGrid(shot));
}

TEST_F(BulletTest, WallUnderTheLineKillsBeforeTheCellCorner) {
  Wall(9, 10);
  // Here the shot is added without calling Reset first.
  CBaseBullet* shot = new CBaseBullet(5 * 64, 10 * 64, 2, 10);
  objects->Add(shot);
  while (!shot->dead && shot->x < 9 * 64) shot->Update();
  ASSERT_TRUE(shot->dead);
  // Steps of 10 from 320 land first inside cell 8 at 520 (pixel 65).
  EXPECT_EQ(shot->x, 520);
}

// At speed 1 the shot moves an eighth of a pixel per tick. The wall is in the very next cell, and
// a single Update kills the shot by refusing the forward step.
TEST_F(BulletTest, StepForwardRefusalAtACellCornerKillsTheShot) {
  Wall(6, 10);
  CBaseBullet* shot = new CBaseBullet(5 * 64, 10 * 64, 2, 1);
  objects->Add(shot);
  shot->x = 5 * 64 + 7;  // still pixel-aligned: IsInWall sees only cell 5
  shot->Update();
  EXPECT_TRUE(shot->dead);
}

// Facing 2 moves toward larger x, so a shot starting in column 38 can reach column 1 within 20
// ticks of 14 units only by wrapping around.
TEST_F(BulletTest, ShotWrapsAndHitsWhatItMeets) {
  CPlayer* player = PutPlayer(1 * 64, 10 * 64, 2);
  CBaseBullet* shot = new CBaseBullet(38 * 64, 10 * 64, 2, 14);
  // The shot belongs to player 1 and still hits player 1.
  shot->owner = 1;
  shot->Reset();
  objects->Add(shot);
  int ticks = 0;
  while (!shot->dead && ticks < 100) {
    shot->Update();
    ++ticks;
  }
  ASSERT_TRUE(shot->dead);
  EXPECT_LT(ticks, 20);
  EXPECT_EQ(player->hp, 2);
}

// Facing 0 is the opposite of facing 2, so x falls. From 691, steps to 690, 689 and 688 all stay
// in pixel 86 and run no collision test; the fourth step reaches 687, which is pixel 85, and the
// hit lands.
TEST_F(BulletTest, SubPixelMovesDoNoCollisionTest) {
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  // Overlapping the player already, moving 1/8 pixel per tick.
  CBaseBullet* shot = new CBaseBullet(10 * 64 + 6 * 8, 10 * 64, 0, 1);
  objects->Add(shot);
  shot->x = 10 * 64 + 6 * 8 + 3;
  for (int i = 0; i < 3; ++i) shot->Update();
  EXPECT_FALSE(shot->dead);
  EXPECT_EQ(player->hp, 3);
  shot->Update();  // crosses into the next pixel
  EXPECT_TRUE(shot->dead);
  EXPECT_EQ(player->hp, 2);
}

struct BugCase {
  uint32_t shotFacing;
  uint32_t bugFacing;
  bool survives;
};

// A local object of kind 12 with empty Reset and Update, so only OnCollide's reaction to its kind
// and dir is exercised. Head-on means opposite facings, such as 2 against 0 or 1 against 3.
TEST_F(BulletTest, BugShellTurnsShotsNotMetHeadOn) {
  class Bug : public CGameObject {
   public:
    Bug() { kind = 12; }
    void Reset() override {}
    void Update() override {}
  } bug;
  const BugCase cases[] = {
      {2, 0, false},  // head-on
      {2, 1, true},   // from the side
      {2, 2, true},   // from behind
      {1, 3, false}, {1, 0, true},
  };
  for (const BugCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shotFacing << " vs " << c.bugFacing);
    CBaseBullet shot(5 * 64, 5 * 64, c.shotFacing, 5);
    bug.dir = c.bugFacing;
    shot.OnCollide(&bug);
    // dead is compared with 0 because it is an integer flag.
    EXPECT_EQ(shot.dead == 0, c.survives);
  }
}

// Spit and rocket keep their own kind, burst colours and other values instead of taking the plain
// shot's.
TEST_F(BulletTest, OtherShotsKeepTheirOwnLooks) {
  CSpitBullet spit(5 * 64, 5 * 64, 1, 4);
  CRocket rocket(7 * 64, 5 * 64, 3, 8);
  EXPECT_EQ(spit.kind, 17);
  EXPECT_EQ(spit.freezeTime, 90);
  EXPECT_EQ(spit.burstColours[3], 0x83F0);
  EXPECT_EQ(rocket.kind, 19);
  EXPECT_EQ(rocket.burstColours[3], 0xA000);
  EXPECT_EQ(rocket.damage, 1u);
  EXPECT_EQ(rocket.scoreValue, 0u);
  objects->FileInGrid(&spit, true);
  objects->FileInGrid(&rocket, true);
}

}  // namespace
