// The chasers: strikes and the armour rule, the biter's growth, the beav's
// hunting turn and the berzerker's boost, hunting draw and blast.
#include "game/monsters/melee_monsters.h"

#include <cstdlib>

#include "game/monsters/shooting_monsters.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "game/world/random.h"
#include "support/arena_fixture.h"

namespace {

class MeleeMonstersTest : public ArenaTest {};

TEST_F(MeleeMonstersTest, StrikesHurtAnArmouredBugOnlyHeadOn) {
  // The attackers face right (2); only a bug facing left (0) faces them.
  for (uint32_t bugDir : {0u, 1u, 2u, 3u}) {
    for (int attackerKind : {kKindLemonShark, kKindBiter, kKindBeav}) {
      SetUp();
      CBaseMonster* attacker = static_cast<CBaseMonster*>(levels->CreateCreature(attackerKind));
      Put(attacker, 5, 5, 2);
      CMLBug* bug = Put(new CMLBug, 6, 5, bugDir);
      bug->hp = 3;
      const int32_t speedBefore = attacker->speed;
      attacker->Attack(bug);
      const int32_t damage = static_cast<int32_t>(attacker->damage);
      EXPECT_EQ(bug->hp, bugDir == 0 ? 3 - damage : 3) << attackerKind << " " << bugDir;
      EXPECT_EQ(attacker->speed, speedBefore);  // a biter has nothing to grow from
    }
  }
}

TEST_F(MeleeMonstersTest, BiterGrowsOnlyFromKillsAndWithinItsCaps) {
  struct Case {
    int32_t speed;
    uint32_t maxSpeed, reload, minReload;
    int32_t speedAfter;
    uint32_t maxSpeedAfter, reloadAfter, minReloadAfter;
  };
  const Case cases[] = {
      {2, 4, 120, 80, 3, 4, 100, 80},
      {4, 4, 60, 60, 5, 5, 40, 40},
      {7, 4, 50, 45, 8, 8, 40, 40},
      {8, 8, 40, 40, 8, 8, 40, 40},
  };
  for (const Case& c : cases) {
    for (bool kills : {true, false}) {
      SetUp();
      CMBiter* biter = Put(new CMBiter, 5, 5, 2);
      biter->speed = c.speed;
      biter->maxSpeed = c.maxSpeed;
      biter->reload = c.reload;
      biter->minReload = c.minReload;
      CMSoldier* victim = Put(new CMSoldier, 6, 5, 0);
      victim->hp = kills ? 1 : 2;
      biter->Attack(victim);
      EXPECT_EQ(victim->dead != 0, kills);
      EXPECT_EQ(biter->speed, kills ? c.speedAfter : c.speed);
      EXPECT_EQ(biter->maxSpeed, kills ? c.maxSpeedAfter : c.maxSpeed);
      EXPECT_EQ(biter->reload, kills ? c.reloadAfter : c.reload);
      EXPECT_EQ(biter->minReload, kills ? c.minReloadAfter : c.minReload);
      EXPECT_EQ(biter->hp, kills ? 4 : 3);
    }
  }
}

TEST_F(MeleeMonstersTest, StrikeOnADeadVictimOrByAFrozenBeavDoesNothing) {
  CMLemonShark* shark = Put(new CMLemonShark, 5, 5, 2);
  CMSoldier* victim = Put(new CMSoldier, 6, 5, 0);
  victim->dead = 1;
  victim->hp = 2;
  shark->Attack(victim);
  EXPECT_EQ(victim->hp, 2);

  CMBeav* beav = Put(new CMBeav, 5, 8, 2);
  CMSoldier* other = Put(new CMSoldier, 6, 8, 0);
  other->hp = 3;
  beav->freezeTimer = 3;
  beav->Attack(other);
  EXPECT_EQ(other->hp, 3);
  beav->freezeTimer = 0;
  beav->Attack(other);
  EXPECT_EQ(other->hp, 1);
}

TEST_F(MeleeMonstersTest, BitersChangePictureInStepEveryFifteenFrames) {
  CMBiter* a = Put(new CMBiter, 5, 5, 0);
  CMBiter* b = Put(new CMBiter, 8, 5, 0);
  CGameState* state = CGameState::Instance();
  const uint32_t frames[] = {14, 15, 16, 29, 30};
  const uint32_t expected[] = {0, 1, 1, 1, 0};
  for (int i = 0; i < 5; ++i) {
    state->frameCount = frames[i];
    a->Draw();
    b->Draw();
    EXPECT_EQ(a->frame, expected[i]) << frames[i];
    EXPECT_EQ(b->frame, expected[i]) << frames[i];
  }
}

TEST_F(MeleeMonstersTest, ChasersChargeAheadAndTurnTowardFoesAndDisks) {
  struct Case {
    int32_t kind;
    int column, row;  // of the object; the chaser stands at (10, 10) facing right
    bool disk;
    int result;
    uint32_t dir;
  };
  const Case cases[] = {
      {kKindLemonShark, 18, 10, false, 1, 2},  // ahead, 8 cells
      {kKindLemonShark, 19, 10, false, 0, 2},  // ahead, out of range
      {kKindLemonShark, 4, 10, true, 1, 0},    // a disk behind
      {kKindLemonShark, 10, 15, false, 1, 3},  // right-hand side, 5 cells
      {kKindLemonShark, 10, 5, true, 1, 1},    // left-hand side, a disk
      {kKindLemonShark, 15, 10, true, 0, 2},   // a disk ahead is not looked for
      {kKindBiter, 10, 17, false, 1, 3},       // right-hand side, 7 cells
      {kKindBeav, 6, 10, false, 1, 0},         // behind, 4 cells
      {kKindBeav, 10, 13, true, 0, 2},         // disks do not count
  };
  for (const Case& c : cases) {
    SetUp();
    CBaseMonster* chaser = static_cast<CBaseMonster*>(levels->CreateCreature(c.kind));
    Put(chaser, 10, 10, 2);
    if (c.disk) {
      Put(new CBaseSpar, c.column, c.row, 0);
    } else {
      Put(new CMSoldier, c.column, c.row, 0);
    }
    EXPECT_EQ(chaser->Think(), c.result) << c.kind << " " << c.column << "," << c.row;
    EXPECT_EQ(chaser->dir, c.dir) << c.kind << " " << c.column << "," << c.row;
  }
}

TEST_F(MeleeMonstersTest, HuntTurnSteersTowardPlayerOne) {
  struct Case {
    uint32_t dir;
    int playerColumn, playerRow;
    int wallColumn, wallRow;  // -1: none
    int result;
    uint32_t dirAfter;
  };
  // The hunter stands at (10, 10).
  const Case cases[] = {
      {2, 15, 15, -1, -1, 0, 2},  // closing in along its own axis
      {2, 5, 15, -1, -1, 1, 3},   // moving away: onto the other axis
      {2, 5, 15, 10, 11, 1, 1},   // that way walled: away from the player
      {2, 15, 15, 11, 10, 1, 3},  // blocked ahead
      {1, 5, 5, -1, -1, 0, 1},   {1, 5, 15, -1, -1, 1, 0},
      {2, 10, 10, -1, -1, 0, 2},  // same cell: right and down count as toward
  };
  for (const Case& c : cases) {
    SetUp();
    PutPlayer(c.playerColumn * 64, c.playerRow * 64);
    CMBeav* beav = Put(new CMBeav, 10, 10, c.dir);
    beav->turnLock = 0;
    if (c.wallColumn >= 0) Wall(c.wallColumn, c.wallRow);
    EXPECT_EQ(beav->Turn(), c.result) << c.dir << " " << c.playerColumn << "," << c.playerRow;
    EXPECT_EQ(beav->dir, c.dirAfter) << c.dir << " " << c.playerColumn << "," << c.playerRow;
    EXPECT_EQ(beav->turnLock, c.result == 1 ? 10 : 0);
  }
  // Both ways walled; and off a corner nothing is decided.
  SetUp();
  PutPlayer(5 * 64, 15 * 64);
  CMBeav* beav = Put(new CMBeav, 10, 10, 2);
  Wall(10, 11);
  Wall(10, 9);
  EXPECT_EQ(beav->Turn(), 0);
  beav->x += 8;
  EXPECT_EQ(beav->Turn(), 0);
}

TEST_F(MeleeMonstersTest, BerzerkerHuntsMoreOftenTheHigherTheLevel) {
  for (int32_t level : {0, 7, 19, 20, 40}) {
    levels->level = level;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SeedRand(seed);
      Rand();
      Rand();  // the two facing draws
      const bool expected = level > 19 || Rand() % (20 - level) == 0;
      const int next = Rand();
      SeedRand(seed);
      CMBerzerker berzerker;
      EXPECT_EQ(berzerker.hunting, expected ? 1 : 0) << level << " " << seed;
      EXPECT_EQ(Rand(), next) << "draws at level " << level;
    }
  }
}

TEST_F(MeleeMonstersTest, BerzerkerBoostsWhileAFoeIsAheadAndFortyTicksAfter) {
  CMBerzerker* berzerker = Put(new CMBerzerker, 10, 10, 2);
  CMSoldier* foe = Put(new CMSoldier, 15, 10, 0);
  EXPECT_EQ(berzerker->Think(), 1);
  EXPECT_EQ(berzerker->boostTimer, 40);
  EXPECT_EQ(berzerker->speed, 1);
  objects->FileInGrid(foe, true);
  for (int tick = 1; tick < 40; ++tick) {
    berzerker->Think();
    EXPECT_EQ(berzerker->speed, 3) << tick;
  }
  berzerker->Think();
  EXPECT_EQ(berzerker->boostTimer, 0);
  EXPECT_EQ(berzerker->speed, 1);
}

TEST_F(MeleeMonstersTest, BerzerkerExplodesOnContactOnceReady) {
  CPlayer* player = PutPlayer(1 * 64, 1 * 64);
  CMBerzerker* berzerker = Put(new CMBerzerker, 10, 10, 2);
  CMSoldier* foe = Put(new CMSoldier, 11, 10, 0);
  foe->hp = 5;
  // Boosted to 3 from the second tick, it first touches the foe on the
  // fourth (x 650, pixel 81) while its cooldown still runs.
  berzerker->cooldown = 5;
  for (int tick = 0; tick < 4; ++tick) berzerker->Update();
  EXPECT_FALSE(berzerker->dead);
  EXPECT_EQ(berzerker->x, 647);  // pushed back
  EXPECT_EQ(foe->hp, 5);
  berzerker->Update();
  EXPECT_TRUE(berzerker->dead);
  EXPECT_FALSE(InGrid(berzerker));
  EXPECT_EQ(foe->hp, 3);
  EXPECT_EQ(player->score, 0);
}

TEST_F(MeleeMonstersTest, BerzerkerBlastHitsTheClippedSquareAndScoresOnlyItsOwnKill) {
  CPlayer* player = PutPlayer(2 * 64, 2 * 64);
  player->hp = 3;
  CMBerzerker* berzerker = Put(new CMBerzerker, 0, 0, 2);
  CMLemonShark* friendInRange = Put(new CMLemonShark, 2, 1, 0);  // hp 3
  CMSoldier* killed = Put(new CMSoldier, 1, 2, 0);               // hp 2: dies, no score
  CMSoldier* wrapped = Put(new CMSoldier, 39, 0, 0);             // column 39: out
  CMSoldier* tooFar = Put(new CMSoldier, 3, 0, 0);
  CMSoldier* shielded = Put(new CMSoldier, 0, 2, 0);
  shielded->invulnerableTimer = 5;
  CMSoldier* materialising = Put(new CMSoldier, 1, 1, 0);
  objects->FileInGrid(materialising, true);
  materialising->materialiseTimer = 50;
  CBaseSpar* disk = Put(new CBaseSpar, 0, 1, 0);

  berzerker->Kill(1);
  EXPECT_EQ(player->score, 400);
  EXPECT_EQ(player->hp, 1);
  EXPECT_EQ(friendInRange->hp, 1);
  EXPECT_TRUE(killed->dead);
  EXPECT_EQ(wrapped->hp, 2);
  EXPECT_EQ(tooFar->hp, 2);
  EXPECT_EQ(shielded->hp, 2);
  EXPECT_EQ(materialising->hp, 2);
  EXPECT_FALSE(disk->dead);
}

TEST_F(MeleeMonstersTest, BlastsChainAndHitEachObjectOnce) {
  // The second berzerker must come before the victim in the first blast's
  // order (object identity: the serial), so that the victim is dead when that
  // order reaches it; a victim made later has the larger serial.
  CMBerzerker* first = Put(new CMBerzerker, 10, 10, 2);
  CMBerzerker* second = Put(new CMBerzerker, 11, 10, 2);
  CMSoldier* victim = Put(new CMSoldier, 12, 11, 0);
  ASSERT_LT(second->serial, victim->serial);
  victim->disks = 1;                                 // dropped once per death
  CMSoldier* outer = Put(new CMSoldier, 13, 12, 0);  // reached only by the second

  first->Kill(0);
  EXPECT_TRUE(second->dead);
  EXPECT_TRUE(victim->dead);
  EXPECT_EQ(outer->hp, 0);
  EXPECT_TRUE(outer->dead);
  EXPECT_EQ(CountKind(kKindDisk), 1);
}

}  // namespace
