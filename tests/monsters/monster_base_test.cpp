// The rules every monster shares: the tick order, turning, sight, factions
// and the contact protocol.
#include <cstdlib>

#include "game/monsters/base_monster.h"
#include "game/player/bullets.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "game/world/random.h"
#include "support/arena_fixture.h"

namespace {

// A monster whose decisions the test controls.
class CTestMonster : public CBaseMonster {
 public:
  // Positions are in units of 64 per cell (cell 5 is x 5 * 64), and speed 8 moves the monster 8
  // units along its facing per tick that it walks.
  explicit CTestMonster(int32_t k = kKindSoldier) {
    kind = k;
    speed = 8;
  }
  // Left empty so that the fields a test sets by hand are not overwritten when the monster is
  // placed.
  void Reset() override {}
  // Defers to the shared faction rule, so the faction table below exercises the base rule itself.
  int IsFoe(CGameObject* other) override { return IsFactionFoe(other); }
  // Only counts and remembers the victim, with no damage, so contact tests can see whether and
  // when a strike is made.
  void Attack(CGameObject* victim) override {
    ++attacks;
    lastVictim = victim;
  }
  // Returning 0 lets the base tick go on to draw a turn chance at a cell corner; returning 1 skips
  // that draw.
  int Think() override {
    ++thinks;
    return thinkResult;
  }

  int attacks = 0;
  int thinks = 0;
  int thinkResult = 1;
  CGameObject* lastVictim = nullptr;
};

// The next value of Rand() without consuming it from the caller's view.
int PeekRand(unsigned seed, int skip) {
  // Reseeds the shared generator and discards skip draws, so the caller must reseed afterwards if
  // it wants the sequence from the start.
  SeedRand(seed);
  for (int i = 0; i < skip; ++i) Rand();
  return Rand();
}

class MonsterBaseTest : public ArenaTest {};

// Two ticks take freezeTimer 2 to 0, cooldown 2 to 0, turnLock 3 to 1 and hiddenTimer 4 to 2,
// while invulnerableTimer, Think and movement wait; the third tick thinks, counts invulnerability
// down and steps 8.
TEST_F(MonsterBaseTest, FrozenMonsterCountsDownCooldownTurnLockAndHiddenOnly) {
  CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
  m->freezeTimer = 2;
  m->cooldown = 2;
  m->turnLock = 3;
  m->hiddenTimer = 4;
  m->invulnerableTimer = 7;
  m->Update();
  m->Update();
  EXPECT_EQ(m->freezeTimer, 0);
  EXPECT_EQ(m->cooldown, 0u);  // ready the moment it thaws
  EXPECT_EQ(m->turnLock, 1);
  EXPECT_EQ(m->hiddenTimer, 2);
  EXPECT_EQ(m->invulnerableTimer, 7u);
  EXPECT_EQ(m->thinks, 0);
  EXPECT_EQ(m->x, 5 * 64);
  m->Update();
  EXPECT_EQ(m->thinks, 1);
  EXPECT_EQ(m->invulnerableTimer, 6u);
  EXPECT_EQ(m->x, 5 * 64 + 8);
}

// Removing m from the grid first leaves the blocker as the cell's only listed object; the timer
// goes 2 to 1 and then holds at 1 while the cell is taken.
TEST_F(MonsterBaseTest, MaterialisingMonsterEntersTheGridOnlyWhenItsSpotIsFree) {
  CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
  objects->FileInGrid(m, true);
  m->materialiseTimer = 2;
  CTestMonster* blocker = Put(new CTestMonster(kKindLemonShark), 5, 5, 0);
  blocker->speed = 0;

  m->Update();
  EXPECT_EQ(m->materialiseTimer, 1);
  m->Update();  // reaches 0 on an occupied spot: retries next tick
  EXPECT_EQ(m->materialiseTimer, 1);
  EXPECT_FALSE(InGrid(m));
  EXPECT_EQ(m->thinks, 0);
  EXPECT_EQ(objects->FirstInCell(5, 5), blocker);  // unseen while materialising

  blocker->Kill(0);
  // With the blocker dead the timer reaches 0, the monster files itself in the grid and thinks in
  // that same tick.
  m->Update();
  EXPECT_EQ(m->materialiseTimer, 0);
  EXPECT_TRUE(InGrid(m));
  EXPECT_EQ(m->thinks, 1);
}

// Walls right, above and below leave only the way back: dir 0 (left), lock 10, and a step of 8 to
// the left in the same Update.
TEST_F(MonsterBaseTest, BoxedInMonsterReversesAndWalksBackInTheSameTick) {
  Wall(6, 5);
  Wall(5, 4);
  Wall(5, 6);
  CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
  m->turnLock = 0;
  m->Update();
  EXPECT_EQ(m->dir, 0u);
  EXPECT_EQ(m->turnLock, 10);
  EXPECT_EQ(m->x, 5 * 64 - 8);
}

TEST_F(MonsterBaseTest, RandomTurnTakesTheDrawnSideThenTheOtherOne) {
  const unsigned seed = 7;
  // Directions are 0 left, 1 up, 2 right, 3 down, so facing right the drawn side is down (3) when
  // the draw is 1 and up (1) otherwise.
  const int drawn = PeekRand(seed, 0) % 2;          // 1: right-hand side
  const uint32_t drawnSide = drawn == 1 ? 3u : 1u;  // facing right: down or up
  const uint32_t otherSide = drawnSide == 3 ? 1u : 3u;
  struct Case {
    bool drawnFree;
    bool otherFree;
    int result;
    uint32_t dir;
  };
  // A free drawn side wins; a walled drawn side falls back to the other; both walled keep dir 2,
  // return 0 and leave the lock at 0.
  const Case cases[] = {
      {true, true, 1, drawnSide}, {false, true, 1, otherSide}, {false, false, 0, 2u}};
  for (const Case& c : cases) {
    SetUp();
    if (!c.drawnFree) Wall(5, drawnSide == 1 ? 4 : 6);
    if (!c.otherFree) Wall(5, otherSide == 1 ? 4 : 6);
    CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
    m->turnLock = 0;
    SeedRand(seed);
    EXPECT_EQ(m->RandomTurn(), c.result);
    EXPECT_EQ(m->dir, c.dir);
    EXPECT_EQ(m->turnLock, c.result == 1 ? 10 : 0);
  }
}

TEST_F(MonsterBaseTest, RandomTurnDrawsOnlyAtCellCorners) {
  CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
  // x is 8 units off a multiple of 64, so RandomTurn returns 0 without drawing, and the next Rand
  // equals the first draw of seed 3.
  m->x += 8;  // one pixel past the corner
  SeedRand(3);
  EXPECT_EQ(m->RandomTurn(), 0);
  const int next = Rand();
  EXPECT_EQ(next, PeekRand(3, 0));
}

TEST_F(MonsterBaseTest, TickDrawsTheTurnChanceOnlyWhenAlignedAndThinkReturnsZero) {
  struct Case {
    int32_t x;
    int thinkResult;
    int draws;
  };
  // Aligned with Think returning 0 makes one draw; 8 units off the corner, or with Think returning
  // 1, makes none. The lock of 5 keeps dir at 2 in every case.
  const Case cases[] = {{5 * 64, 0, 1}, {5 * 64 + 8, 0, 0}, {5 * 64, 1, 0}};
  for (const Case& c : cases) {
    SetUp();
    CTestMonster* m = new CTestMonster;
    Place(m, c.x, 5 * 64, 2);
    m->thinkResult = c.thinkResult;
    m->turnLock = 5;  // a draw is made even while the lock forbids the turn
    SeedRand(11);
    m->Update();
    const int next = Rand();
    EXPECT_EQ(next, PeekRand(11, c.draws)) << "x " << c.x << " think " << c.thinkResult;
    EXPECT_EQ(m->dir, 2u);
  }
}

TEST_F(MonsterBaseTest, TurnChanceOneTurnsAtEveryCornerWithoutLock) {
  CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
  m->thinkResult = 0;
  // With a chance of 1 the test expects a turn at the corner, whatever the draw turns out to be.
  m->turnChance = 1;
  m->turnLock = 0;
  m->Update();
  EXPECT_NE(m->dir, 2u);
  EXPECT_EQ(m->turnLock, 10);
}

TEST_F(MonsterBaseTest, ScanLineStopsAtWallsAndWrapsAtTheEdges) {
  CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
  CTestMonster* foe = Put(new CTestMonster(kKindLemonShark), 8, 5, 0);
  // The foe is 3 cells ahead, so a range of 3 reaches it and ranges 2 and 0 do not.
  EXPECT_EQ(m->ScanLine(2, 3), foe);
  EXPECT_EQ(m->ScanLine(2, 2), nullptr);
  EXPECT_EQ(m->ScanLine(2, 0), nullptr);
  Wall(7, 5);
  // A wall in column 7 ends the scan before column 8 however long the range.
  EXPECT_EQ(m->ScanLine(2, 10), nullptr);

  CTestMonster* edge = Put(new CTestMonster, 1, 0, 0);
  CTestMonster* acrossColumns = Put(new CTestMonster(kKindBeav), 38, 0, 0);
  EXPECT_EQ(edge->ScanLine(0, 3), acrossColumns);  // columns 0, 39, 38
  CTestMonster* acrossRows = Put(new CTestMonster(kKindBeav), 1, 28, 0);
  // From row 0, scanning up by one cell wraps to row 28, the last of the 29 rows.
  EXPECT_EQ(edge->ScanLine(1, 1), acrossRows);
  Wall(1, 28);
  // The wall in row 28 stops the upward scan at its first step, even with a range of 29.
  EXPECT_EQ(edge->ScanLine(1, 29), nullptr);
}

// A position past the last column or row (as a monster placed by hand may
// hold) is scanned from the cell it stands for: column 0 or row 0. Both
// coordinates are wrapped, whichever one the scan steps along.
TEST_F(MonsterBaseTest, ScanLineStartsFromTheCellInsideTheArena) {
  struct Case {
    int32_t x, y;
    int direction;
    int column, row;  // where the seen object stands
  };
  // 2560 is 40 * 64 and 1856 is 29 * 64, so they stand for column 0 and row 0. With range 2 the
  // scan reaches row 7 down from row 5, column 38 left from column 0, column 9 right from 7 and
  // row 27 up from row 0.
  const Case cases[] = {
      {2560, 5 * 64, 3, 0, 7},  // column 40 is column 0; scanning down
      {2560, 5 * 64, 0, 38, 5},
      {7 * 64, 1856, 2, 9, 0},  // row 29 is row 0; scanning right
      {7 * 64, 1856, 1, 7, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " dir " << c.direction);
    SetUp();
    CTestMonster* m = new CTestMonster;
    m->Reset();
    // The position is written straight into x and prevX and pendingPlacement cleared before Add,
    // so the scan starts from the coordinates as given.
    m->x = m->prevX = c.x;
    m->y = m->prevY = c.y;
    m->pendingPlacement = 0;
    objects->Add(m);
    CTestMonster* seen = Put(new CTestMonster(kKindBeav), c.column, c.row, 0);
    EXPECT_EQ(m->ScanLine(c.direction, 2), seen);
  }
}

TEST_F(MonsterBaseTest, ScanLineLooksOnlyAtTheFirstObjectOfEachCell) {
  CTestMonster* m = Put(new CTestMonster, 5, 5, 2);
  CTestMonster* a = Put(new CTestMonster(kKindLemonShark), 7, 5, 0);
  CTestMonster* b = Put(new CTestMonster(kKindLemonShark), 7, 5, 0);
  // A cell's first object is the one made first: the lower serial.
  CTestMonster* first = a->serial < b->serial ? a : b;
  CTestMonster* second = a->serial < b->serial ? b : a;
  ASSERT_EQ(objects->FirstInCell(7, 5), first);
  // While hidden, the first object blanks the whole cell to the scan, even though another object
  // shares it.
  first->hiddenTimer = 1;
  EXPECT_EQ(m->ScanLine(2, 5), nullptr);  // the second one is not examined
  first->hiddenTimer = 0;
  EXPECT_EQ(m->ScanLine(2, 5), first);
  // Taken out of the grid, the first object no longer heads the cell, so the second is found.
  objects->FileInGrid(first, true);
  EXPECT_EQ(m->ScanLine(2, 5), second);

  // Shots are not seen; rockets and disks are.
  CBaseBullet* bullet = new CBaseBullet(9 * 64, 5 * 64, 0, 2);
  Place(bullet, 9 * 64, 5 * 64, 0);
  objects->FileInGrid(second, true);
  EXPECT_EQ(m->ScanLine(2, 5), nullptr);
  CBaseSpar* disk = Put(new CBaseSpar, 6, 5, 0);
  EXPECT_EQ(m->ScanLine(2, 5), disk);
}

TEST_F(MonsterBaseTest, FactionsDecideWhoIsAFoe) {
  struct Case {
    int32_t self;
    int32_t other;
    int foe;
  };
  // Soldiers side with rocketeers, grenadeers, jousts and soldiers and oppose lemon sharks, the
  // player and the dummy; bullets, spit, bolts, rockets, disks and eggs are never foes.
  const Case cases[] = {
      {kKindSoldier, kKindRocketeer, 0},
      {kKindSoldier, kKindGrenadeer, 0},
      {kKindSoldier, kKindJoust, 0},
      {kKindSoldier, kKindSoldier, 0},
      {kKindSoldier, kKindLemonShark, 1},
      {kKindSoldier, kKindPlayer, 1},
      {kKindSoldier, kKindDummy, 1},
      {kKindSoldier, kKindBullet, 0},
      {kKindSoldier, kKindSpit, 0},
      {kKindSoldier, kKindTeleBolt, 0},
      {kKindSoldier, kKindRocket, 0},
      {kKindSoldier, kKindDisk, 0},
      {kKindSoldier, kKindEgg, 0},
      {kKindScorp, kKindChicken, 0},
      {kKindScorp, kKindZombie, 1},
      {kKindLBug, kKindBeav, 0},
      {kKindBiter, kKindGhost, 0},
      {kKindBiter, kKindGrim, 0},
      {kKindBiter, kKindEye, 1},
      {kKindWizard, kKindEye, 0},
      {kKindBerzerker, kKindLemonShark, 0},
      {kKindBerzerker, kKindBeav, 1},
  };
  for (const Case& c : cases) {
    CTestMonster self(c.self);
    CTestMonster other(c.other);
    EXPECT_EQ(self.IsFoe(&other), c.foe) << c.self << " vs " << c.other;
  }
}

TEST_F(MonsterBaseTest, FriendsWalkingHeadOnBothReverseButOneWalkedIntoFromBehindDoesNot) {
  for (uint32_t otherDir : {0u, 2u}) {
    SetUp();
    CTestMonster* a = Put(new CTestMonster(kKindSoldier), 5, 5, 2);
    CTestMonster* b = new CTestMonster(kKindRocketeer);
    // b stands one cell (64 units) ahead. a steps, touches b and is pushed back to x 5 * 64, and
    // reverses. b reverses with a lock of 10 only when it faced a; no strike is made between
    // friends.
    Place(b, 5 * 64 + 64, 5 * 64, otherDir);  // 8 pixels: touching after a's step
    b->turnLock = 0;
    a->Update();
    EXPECT_EQ(a->x, 5 * 64);  // pushed back
    EXPECT_EQ(a->dir, 0u);
    EXPECT_EQ(b->dir, 2u);  // reversed when it faced a, kept when it faced away
    EXPECT_EQ(b->turnLock, otherDir == 0 ? 10 : 0);
    EXPECT_EQ(a->attacks + b->attacks, 0);
  }
}

// A cooldown of 2 reaches 1 on the first tick, so the touch makes no strike, no reverse and a push
// back to the start. The second tick brings it to 0, strikes b and resets cooldown to reload.
TEST_F(MonsterBaseTest, FoeTouchedWhileCoolingDownIsPressedUntilReady) {
  CTestMonster* a = Put(new CTestMonster(kKindSoldier), 5, 5, 2);
  CTestMonster* b = new CTestMonster(kKindLemonShark);
  Place(b, 6 * 64, 5 * 64, 2);
  b->cooldown = 100;
  a->cooldown = 2;  // counts down to 1 before the touch
  a->Update();
  EXPECT_EQ(a->attacks, 0);
  EXPECT_EQ(a->dir, 2u);  // no reverse: keeps pressing
  EXPECT_EQ(a->x, 5 * 64);
  a->Update();
  EXPECT_EQ(a->attacks, 1);
  EXPECT_EQ(a->lastVictim, b);
  EXPECT_EQ(a->cooldown, a->reload);
  EXPECT_EQ(a->x, 5 * 64);
}

TEST_F(MonsterBaseTest, ShotsDamageAnyMonsterAndOnlyPlayerShotsScore) {
  CPlayer* player = PutPlayer(1 * 64, 1 * 64);
  // Owner 0 and owner 1 shots both kill a 1-hp monster and remove it from the grid; only owner 1
  // adds its scoreValue of 150.
  for (uint32_t owner : {0u, 1u}) {
    CTestMonster* m = Put(new CTestMonster(kKindSoldier), 5, 5, 2);
    m->hp = 1;
    m->scoreValue = 150;
    const int32_t before = player->score;
    CBaseBullet* bullet = new CBaseBullet(4 * 64, 5 * 64, 2, 2);
    bullet->owner = owner;
    m->OnCollide(bullet);
    EXPECT_TRUE(m->dead);
    EXPECT_FALSE(InGrid(m));
    EXPECT_EQ(player->score - before, owner == 1 ? 150 : 0);
    delete bullet;
  }
}

TEST_F(MonsterBaseTest, SpitFreezesAndTeleportBoltSendsAwayWithDisks) {
  CTestMonster* m = Put(new CTestMonster(kKindSoldier), 5, 5, 2);
  m->hp = 3;
  CSpitBullet* spit = new CSpitBullet(4 * 64, 5 * 64, 2, 4);
  objects->FileInGrid(spit, true);
  // Spit takes hp 3 to 2 and freezes the monster for 90 ticks.
  m->OnCollide(spit);
  EXPECT_EQ(m->hp, 2);
  EXPECT_EQ(m->freezeTimer, 90);
  delete spit;

  m->disks = 2;
  // With prevX 8 units past the cell, the teleport has to clear both filings and leave x equal to
  // prevX on a 64 boundary, in a free cell.
  m->prevX = 5 * 64 + 8;  // filed where it stood before its last step too
  objects->FileInGrid(m, m->prevX, m->prevY, false);
  CTeleBullet* bolt = new CTeleBullet(4 * 64, 5 * 64, 2, 3);
  objects->FileInGrid(bolt, true);
  // The bolt sets pendingPlacement and 60 ticks of invulnerability, keeps both disks and does no
  // damage.
  m->OnCollide(bolt);
  EXPECT_TRUE(m->pendingPlacement);
  EXPECT_EQ(m->invulnerableTimer, 60u);
  EXPECT_FALSE(InGrid(m));
  EXPECT_EQ(m->disks, 2u);
  EXPECT_EQ(m->hp, 2);
  EXPECT_EQ(m->x, m->prevX);
  EXPECT_EQ(m->x % 64, 0);
  EXPECT_TRUE(levels->IsFree(m->x >> 6, m->y >> 6));
  delete bolt;

  // Invulnerable after the teleport: shots do nothing.
  CBaseBullet* bullet = new CBaseBullet(4 * 64, 5 * 64, 2, 2);
  m->OnCollide(bullet);
  EXPECT_EQ(m->hp, 2);
  delete bullet;
}

TEST_F(MonsterBaseTest, DirectionToPrefersTheCurrentFacing) {
  CTestMonster m;
  m.x = 320;
  m.y = 320;
  CTestMonster other;
  struct Case {
    uint32_t dir;
    int32_t ox, oy;
    int expected;
  };
  // m at (320, 320): the offset along its current axis decides when it is non-zero. Facing right,
  // (300, 400) gives left (0), not down; facing left with dx 0, (320, 400) falls to the other
  // axis, down (3); the same spot gives -1.
  const Case cases[] = {
      {3, 300, 400, 3}, {2, 300, 400, 0},  {1, 400, 300, 1},
      {0, 400, 400, 2}, {2, 320, 320, -1}, {0, 320, 400, 3},
  };
  for (const Case& c : cases) {
    m.dir = c.dir;
    other.x = c.ox;
    other.y = c.oy;
    EXPECT_EQ(m.DirectionTo(&other), c.expected);
  }
}

}  // namespace
