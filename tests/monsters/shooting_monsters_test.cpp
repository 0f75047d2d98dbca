// The shooters: where they look, when they fire, and the bug's armour.
#include "game/monsters/shooting_monsters.h"

#include "game/monsters/melee_monsters.h"
#include "game/player/bullets.h"
#include "game/player/rocket.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "support/arena_fixture.h"

namespace {

// Tests for the shooting monsters, all run in the arena fixture. Each test puts a shooter on a
// cell, often with its cooldown cleared so it may fire at once, and adds a still target or a
// hand-built shot. It then makes a single Update, Think or OnCollide call and reads the outcome
// back from the shooter, the target and the object list. Shot finds the one live projectile of a
// kind in that list, and PutTarget supplies a foe that never moves. Looped cases call SetUp first
// so nothing from the previous case is left behind.
class ShootingMonstersTest : public ArenaTest {
 protected:
  // The one live projectile of a kind in the list, or null.
  CGameObject* Shot(int32_t kind) const {
    // Stays null when no live object of the kind is listed; a second match records a failure, but
    // the later match is still the one returned.
    CGameObject* found = nullptr;
    for (CGameObject* o : objects->Objects()) {
      // Null slots and dead objects are skipped, so a projectile killed on impact no longer
      // counts.
      if (o != nullptr && !o->dead && o->kind == kind) {
        EXPECT_EQ(found, nullptr) << "more than one";
        found = o;
      }
    }
    return found;
  }

  // A foe of the six shooters' factions that stands still.
  CMLemonShark* PutTarget(int column, int row) {
    CMLemonShark* target = Put(new CMLemonShark, column, row, 1);
    // Speed 0 keeps the target on its cell, so the distances the tests rely on stay exact.
    target->speed = 0;
    return target;
  }
};

TEST_F(ShootingMonstersTest, SoldierFiresBackwardsWithoutTurning) {
  // The soldier faces direction 0 while the target stands three cells behind it, toward direction
  // 2.
  CMSoldier* soldier = Put(new CMSoldier, 10, 5, 0);
  soldier->cooldown = 0;
  PutTarget(13, 5);
  soldier->Update();
  EXPECT_EQ(soldier->dir, 0u);
  // One unit short of its cell corner: the soldier still took its step toward direction 0 in the
  // tick it fired, without turning.
  EXPECT_EQ(soldier->x, 10 * 64 - 1);
  EXPECT_EQ(soldier->cooldown, 240u);
  CGameObject* bullet = Shot(kKindBullet);
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->dir, 2u);
  EXPECT_EQ(bullet->speed, 2);
  // One cell past the soldier plus one step at the bullet's speed of 2.
  EXPECT_EQ(bullet->x, 11 * 64 + 2);  // moved in the tick it was fired
}

TEST_F(ShootingMonstersTest, ShooterLooksSidewaysOnlyOnACellCorner) {
  // Offset 0 puts the soldier exactly on a cell corner and 8 puts it one pixel along; only the
  // first may see the target three rows below.
  for (int32_t offset : {0, 8}) {
    SetUp();
    CMSoldier* soldier = new CMSoldier;
    soldier->Reset();
    Place(soldier, 10 * 64 + offset, 5 * 64, 0);
    soldier->cooldown = 0;
    PutTarget(10, 8);
    // Only Think is called, so the soldier does not move between being placed and looking.
    soldier->Think();
    EXPECT_EQ(Shot(kKindBullet) != nullptr, offset == 0) << offset;
  }
}

TEST_F(ShootingMonstersTest, RocketeerHoldsFireAtFoesWithinTwoCells) {
  // At two cells the rocketeer must hold its fire; at three it fires.
  for (int cells : {2, 3}) {
    SetUp();
    CMRocketeer* rocketeer = Put(new CMRocketeer, 10, 5, 2);
    rocketeer->cooldown = 0;
    PutTarget(10 + cells, 5);
    // Think returns 0 whether or not the rocket was fired.
    EXPECT_EQ(rocketeer->Think(), 0);
    CGameObject* rocket = Shot(kKindRocket);
    EXPECT_EQ(rocket != nullptr, cells == 3) << cells;
    if (rocket != nullptr) {
      EXPECT_EQ(rocket->speed, 8);
      EXPECT_EQ(rocketeer->cooldown, 240u);
    }
  }
}

TEST_F(ShootingMonstersTest, JoustFiresAheadBeforeGoingAfterADisk) {
  for (bool foeAhead : {true, false}) {
    SetUp();
    CMJoust* joust = Put(new CMJoust, 5, 3, 2);
    joust->cooldown = 0;
    if (foeAhead) PutTarget(25, 3);
    Put(new CBaseSpar, 5, 23, 0);  // 20 cells on its right-hand side
    // With a foe ahead the joust fires along direction 2 and returns 0 without turning. With none
    // it returns 1 and turns to direction 3, toward the disk 20 rows below.
    const int result = joust->Think();
    if (foeAhead) {
      EXPECT_EQ(result, 0);
      ASSERT_NE(Shot(kKindBullet), nullptr);
      EXPECT_EQ(Shot(kKindBullet)->dir, 2u);
      EXPECT_EQ(joust->dir, 2u);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(Shot(kKindBullet), nullptr);
      EXPECT_EQ(joust->dir, 3u);
    }
  }
}

TEST_F(ShootingMonstersTest, BugKeepsAFoeInViewWhetherReadyOrNot) {
  CMLBug* bug = Put(new CMLBug, 10, 5, 0);
  PutTarget(5, 5);
  // A positive cooldown blocks the shot, but Think still returns 1 because the foe stays in view.
  bug->cooldown = 50;
  EXPECT_EQ(bug->Think(), 1);
  EXPECT_EQ(Shot(kKindBullet), nullptr);
  bug->cooldown = 0;
  EXPECT_EQ(bug->Think(), 1);
  ASSERT_NE(Shot(kKindBullet), nullptr);
  EXPECT_EQ(Shot(kKindBullet)->speed, 5);
}

TEST_F(ShootingMonstersTest, ScorpAndWizardShotsFollowTheirOwnSpeed) {
  CMScorp* scorp = Put(new CMScorp, 10, 5, 2);
  scorp->cooldown = 0;
  // The spit's speed is twice the scorp's: speed 3 gives 6.
  scorp->speed = 3;  // after a speed disk
  PutTarget(14, 5);
  scorp->Think();
  ASSERT_NE(Shot(kKindSpit), nullptr);
  EXPECT_EQ(Shot(kKindSpit)->speed, 6);

  CMWizard* wizard = Put(new CMWizard, 10, 9, 2);
  wizard->cooldown = 0;
  PutTarget(14, 9);
  wizard->Think();
  ASSERT_NE(Shot(kKindTeleBolt), nullptr);
  EXPECT_EQ(Shot(kKindTeleBolt)->speed, 3);
}

// The bug faces left from cell (10, 5); shots come at it from three sides.
TEST_F(ShootingMonstersTest, BugIsHurtOnlyByShotsAtItsFaceAndTurnsTheRestBack) {
  // column and row place the shot, dir is its heading, and hpAfter is the bug's expected hit
  // points, where 2 means unharmed.
  struct Case {
    const char* name;
    int32_t shotKind;
    int column, row;
    uint32_t dir;
    int32_t hpAfter;
  };
  const Case cases[] = {
      {"bullet head-on", kKindBullet, 9, 5, 2, 1},
      {"bullet from the side", kKindBullet, 10, 4, 3, 2},
      {"bullet from behind", kKindBullet, 11, 5, 0, 2},
      {"spit from behind", kKindSpit, 11, 5, 0, 2},
      {"teleport bolt from the side", kKindTeleBolt, 10, 6, 1, 2},
      {"rocket from the side", kKindRocket, 10, 6, 1, 2},
      {"rocket head-on: the hit, then its blast", kKindRocket, 9, 5, 2, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    CMLBug* bug = Put(new CMLBug, 10, 5, 0);
    // Speed 0 keeps the bug still, so its x can be checked against 10 * 64 afterwards.
    bug->speed = 0;
    const int32_t sx = c.column * 64, sy = c.row * 64;
    CBaseBullet* shot = nullptr;
    switch (c.shotKind) {
      case kKindBullet:
        shot = new CBaseBullet(sx, sy, c.dir, 14);
        break;
      case kKindSpit:
        shot = new CSpitBullet(sx, sy, c.dir, 14);
        break;
      case kKindTeleBolt:
        shot = new CTeleBullet(sx, sy, c.dir, 14);
        break;
      default:
        shot = new CRocket(sx, sy, c.dir, 14);
        break;
    }
    shot->Reset();
    objects->Add(shot);
    // A single Update carries the shot into the bug within that tick.
    shot->Update();
    // Only the head-on cases land: the bullet takes one point and the rocket two, through its hit
    // and its blast.
    const bool hurts = c.hpAfter < 2;
    EXPECT_EQ(bug->hp, c.hpAfter) << c.name;
    EXPECT_EQ(bug->freezeTimer, 0) << c.name;
    EXPECT_FALSE(bug->pendingPlacement) << c.name;
    EXPECT_EQ(bug->x, 10 * 64) << c.name;
    EXPECT_EQ(shot->dead != 0, hurts) << c.name;
    if (!hurts) {
      // A deflected shot is reversed, so 2 becomes 0 and 3 becomes 1, and it is put back where it
      // started.
      EXPECT_EQ(shot->dir, (c.dir + 2) % 4) << c.name;
      EXPECT_EQ(shot->x, sx) << c.name;
      EXPECT_EQ(shot->y, sy) << c.name;
    }
  }
}

TEST_F(ShootingMonstersTest, ShotTheBugWalksIntoMovesBackWithItsGridFiling) {
  // A bolt that stepped down from (10, 4) and is filed where it stands; the
  // bug, facing left, runs into it from below and turns it back.
  CTeleBullet* bolt = new CTeleBullet(10 * 64, 5 * 64, 3, 8);
  // prevY one row up records where the bolt came from; the bounce sends it back there.
  bolt->prevY = 4 * 64;
  objects->Add(bolt);
  CMLBug* bug = Put(new CMLBug, 10, 6, 0);
  // The bug's collision handler reverses the bolt from 3 to 1, moves it back to prevY and refiles
  // it in the grid cell for row 4.
  bug->OnCollide(bolt);
  EXPECT_EQ(bolt->dir, 1u);
  EXPECT_EQ(bolt->y, 4 * 64);
  EXPECT_TRUE(objects->Cell(10, 4).Contains(bolt));
  EXPECT_FALSE(objects->Cell(10, 5).Contains(bolt));
  bolt->Kill(0);
  EXPECT_FALSE(InGrid(bolt));  // nothing left behind once it is destroyed
}

TEST_F(ShootingMonstersTest, BugsShotComesBackAtAPlayerWhoFiredAtItsSide) {
  CPlayer* player = PutPlayer(10 * 64, 1 * 64);
  CMLBug* bug = Put(new CMLBug, 10, 5, 0);
  bug->speed = 0;
  bug->cooldown = 1000;  // keeps its own fire
  CBaseBullet* shot = new CBaseBullet(10 * 64, 4 * 64, 3, 14);
  // Owner 1 makes the player the shot's owner.
  shot->owner = 1;
  shot->Reset();
  objects->Add(shot);
  // Runs at most 40 ticks and stops as soon as no bullet is left.
  for (int tick = 0; tick < 40 && CountKind(kKindBullet) != 0; ++tick) objects->UpdateAll();
  EXPECT_EQ(CountKind(kKindBullet), 0);
  EXPECT_EQ(bug->hp, 2);
  EXPECT_EQ(player->hp, 2);
}

}  // namespace
