// Victims taken whole: the zombie's conversion, the ghost's and the grim's
// swallowing, the grim's beam and the high-level boost.
#include "game/monsters/undead_monsters.h"

#include <cstdint>

#include "game/monsters/melee_monsters.h"
#include "game/monsters/shooting_monsters.h"
#include "game/player/bullets.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/arena_fixture.h"

namespace {

class UndeadMonstersTest : public ArenaTest {
 protected:
  // The zombie created by the last conversion, if any.
  CMZombie* NewestZombie() const {
    const auto& listed = objects->Objects();
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
      if (*it != nullptr && (*it)->kind == kKindZombie) return static_cast<CMZombie*>(*it);
    }
    return nullptr;
  }
};

TEST_F(UndeadMonstersTest, ZombieConvertsAVictimIntoAZombieThatCarriesItsDisks) {
  struct Case {
    bool player;
    int32_t prevX, prevY;  // the victim's last position
    int32_t zombieX, zombieY;
  };
  // A player between cells gives the corner of its cell; a monster its exact
  // last position. A last position past the right or bottom edge is the same
  // place on the other side.
  const Case cases[] = {
      {true, 6 * 64 + 40, 5 * 64 + 3, 6 * 64, 5 * 64},
      {false, 6 * 64 + 40, 5 * 64 + 3, 6 * 64 + 40, 5 * 64 + 3},
      {true, 2560 + 5, 1856 + 70, 0, 64},
      {false, 2560 + 5, 1856 + 70, 5, 70},
  };
  for (const Case& c : cases) {
    SetUp();
    CMZombie* zombie = Put(new CMZombie, 5, 5, 2);
    CGameObject* victim = c.player ? static_cast<CGameObject*>(PutPlayer(6 * 64 + 48, 5 * 64))
                                   : Place(new CMSoldier, 6 * 64 + 48, 5 * 64, 3);
    victim->prevX = c.prevX;
    victim->prevY = c.prevY;
    victim->dir = 3;
    victim->disks = 3;
    zombie->Attack(victim);
    CMZombie* made = NewestZombie();
    ASSERT_NE(made, zombie) << c.player;
    EXPECT_EQ(made->x, c.zombieX) << c.player;
    EXPECT_EQ(made->y, c.zombieY) << c.player;
    EXPECT_EQ(made->dir, 3u);
    EXPECT_EQ(made->hp, 4);
    EXPECT_EQ(made->disks, 3u);
    EXPECT_EQ(made->orbitSpacing, 10);
    EXPECT_EQ(made->pendingPlacement, 0);
    EXPECT_EQ(made->materialiseTimer, 0);
    // In play at once: shots and sight find it before it first moves.
    EXPECT_TRUE(objects->Cell(made->x >> 6, made->y >> 6).Contains(made));
    EXPECT_TRUE(victim->dead);
    EXPECT_EQ(victim->hp, 0);
    EXPECT_FALSE(InGrid(victim)) << "filed at its last position as well as its present one";
    EXPECT_EQ(CountKind(kKindDisk), 0);  // nothing dropped: the new zombie has them

    // A player's bullet kills it for its own score and frees the disks.
    CPlayer* player = GetPlayer(1);
    const int32_t scoreBefore = player->score;
    made->hp = 1;
    CBaseBullet bullet(0, 0, 0, 2);
    bullet.owner = 1;
    made->OnHit(&bullet);
    EXPECT_EQ(player->score - scoreBefore, 100);
    EXPECT_EQ(CountKind(kKindDisk), 3);
  }
}

TEST_F(UndeadMonstersTest, ConversionNeedsAVulnerableLiveVictimAnUnfrozenZombieAndAFacingBug) {
  struct Case {
    const char* what;
    int32_t victimKind;
    uint32_t victimDir;
    uint32_t invulnerable;
    int32_t freeze;
    bool dead;
    bool converts;
  };
  // The zombie faces right (2).
  const Case cases[] = {
      {"soldier", kKindSoldier, 1, 0, 0, false, true},
      {"invulnerable", kKindSoldier, 1, 60, 0, false, false},
      {"frozen zombie", kKindSoldier, 1, 0, 90, false, false},
      {"already dead", kKindSoldier, 1, 0, 0, true, false},
      {"bug face to face", kKindLBug, 0, 0, 0, false, true},
      {"bug from behind", kKindLBug, 2, 0, 0, false, false},
      {"bug from the side", kKindLBug, 3, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    CMZombie* zombie = Put(new CMZombie, 5, 5, 2);
    zombie->freezeTimer = c.freeze;
    CBaseMonster* victim =
        static_cast<CBaseMonster*>(Put(levels->CreateCreature(c.victimKind), 6, 5, c.victimDir));
    victim->invulnerableTimer = c.invulnerable;
    victim->dead = c.dead ? 1 : 0;
    zombie->Attack(victim);
    EXPECT_EQ(CountKind(kKindZombie), c.converts ? 2 : 1) << c.what;
    EXPECT_EQ(victim->dead != 0, c.converts || c.dead) << c.what;
  }
}

TEST_F(UndeadMonstersTest, BerzerkerThatBlowsUpOnAToughTakerIsNotTakenToo) {
  for (int32_t kind : {kKindZombie, kKindGhost}) {
    SetUp();
    // The berzerker walks into the taker: its own attack kills it first, and
    // its blast leaves the taker 3 of its 5 hit points.
    CBaseMonster* taker = static_cast<CBaseMonster*>(Put(levels->CreateCreature(kind), 6, 5, 0));
    taker->cooldown = 0;
    taker->hp = 5;
    CMBerzerker* berzerker = Put(new CMBerzerker, 5, 5, 2);
    berzerker->cooldown = 0;
    berzerker->disks = 2;
    berzerker->x = berzerker->prevX = 5 * 64 + 7;  // one step short of touching
    berzerker->Update();
    EXPECT_TRUE(berzerker->dead);
    EXPECT_EQ(taker->hp, 3) << kind;  // one blast only
    EXPECT_EQ(taker->disks, 0u) << kind;
    EXPECT_EQ(CountKind(kKindZombie), kind == kKindZombie ? 1 : 0);
    EXPECT_EQ(CountKind(kKindDisk), 2) << kind;
  }
}

TEST_F(UndeadMonstersTest, PlayerConvertedInItsOwnMoveLosesALifeAndLeavesNoStaleFiling) {
  // The player steps right from pixel 47 (two columns) onto pixel 48 (one),
  // touching a zombie that stands still.
  CPlayer* player = PutPlayer(47 * 8, 5 * 64, 2);
  player->lives = 3;
  player->disks = 2;
  CMZombie* zombie = Place(new CMZombie, 55 * 8, 5 * 64, 0);
  zombie->Reset();
  zombie->cooldown = 0;
  zombie->speed = 0;
  CInput::Instance()->right = 1;
  for (int tick = 0; tick < 4 && CountKind(kKindZombie) == 1; ++tick) objects->UpdateAll();
  ASSERT_EQ(CountKind(kKindZombie), 2);
  // Both zombies have had their tick of the same pass since.
  EXPECT_EQ(zombie->cooldown, 239u);
  CMZombie* made = NewestZombie();
  EXPECT_EQ(made->prevX, 5 * 64);
  EXPECT_EQ(made->prevY, 5 * 64);
  EXPECT_EQ(made->disks, 2u);
  // The pass that saw it die has respawned it.
  EXPECT_EQ(player->lives, 2);
  EXPECT_EQ(player->disks, 0u);
  // Back at the start cell, waiting to appear; filed nowhere until then.
  EXPECT_TRUE(player->pendingPlacement);
  EXPECT_FALSE(InGrid(player));
}

TEST_F(UndeadMonstersTest, ZombieAndGhostRunOnlyAboveLevelTenForFortyTicksAfterASighting) {
  for (int32_t kind : {kKindZombie, kKindGhost}) {
    for (int32_t level : {10, 11}) {
      SetUp();
      levels->level = level;
      CBaseMonster* m = static_cast<CBaseMonster*>(Put(levels->CreateCreature(kind), 10, 10, 2));
      CMSoldier* foe = Put(new CMSoldier, 16, 10, 0);
      EXPECT_EQ(m->Think(), 1);
      EXPECT_EQ(m->speed, 1);
      objects->FileInGrid(foe, true);
      for (int tick = 1; tick <= 40; ++tick) {
        m->Think();
        const int32_t expected = level > 10 && tick < 40 ? 2 : 1;
        ASSERT_EQ(m->speed, expected) << kind << " " << level << " " << tick;
      }
    }
  }
}

TEST_F(UndeadMonstersTest, GhostSwallowsVictimsWithTheirDisksBeyondTheCap) {
  CMGhost* ghost = Put(new CMGhost, 5, 5, 2);
  ghost->hp = 8;
  CMSoldier* victim = Put(new CMSoldier, 6, 5, 0);
  victim->disks = 3;
  CPlayer* player = PutPlayer(20 * 64, 20 * 64);
  ghost->Attack(victim);
  EXPECT_TRUE(victim->dead);
  EXPECT_EQ(ghost->hp, 11);
  EXPECT_EQ(ghost->disks, 3u);
  EXPECT_EQ(CountKind(kKindDisk), 0);
  EXPECT_EQ(player->score, 0);
  // A disk picked up by contact brings the hit points back under the cap.
  CBaseSpar* disk = Put(new CBaseSpar, 5, 6, 0);
  disk->diskKind = 0;
  ghost->OnCollide(disk);
  EXPECT_EQ(ghost->hp, 9);
  EXPECT_EQ(ghost->disks, 4u);

  // The player is swallowed like anyone, but not while invulnerable.
  PutPlayer(5 * 64, 6 * 64);
  player->disks = 2;
  player->invulnerableTimer = 360;
  ghost->Attack(player);
  EXPECT_FALSE(player->dead);
  EXPECT_EQ(player->disks, 2u);
  player->invulnerableTimer = 0;
  ghost->Attack(player);
  EXPECT_TRUE(player->dead);
  EXPECT_EQ(ghost->disks, 6u);
  EXPECT_EQ(ghost->hp, 11);
}

class GrimTest : public UndeadMonstersTest {
 protected:
  // A grim at (10, 10) facing right, ready to pull.
  void SetUp() override {
    UndeadMonstersTest::SetUp();
    grim = Put(new CMGrim, 10, 10, 2);
    grim->cooldown = 0;
    buffer = CGraphics::Instance()->GetBackBuffer();
    for (int i = 0; i < 320 * 240; ++i) buffer[i] = 0xFFFF;
  }

  // Whether the beam's row shows one of the sixteen greys between the two.
  bool BeamShown(int fromX, int toX, int y) const {
    for (int px = fromX; px <= toX; ++px) {
      const uint16_t c = buffer[y * 320 + px];
      const int e = c & 31;
      if (e >= 16 || c != e * 2048 + e * 64 + e) return false;
    }
    return true;
  }

  CMGrim* grim = nullptr;
  uint16_t* buffer = nullptr;
};

TEST_F(GrimTest, BeamPullsATargetOnTheLaneTowardTheGrim) {
  CMSoldier* target = Put(new CMSoldier, 16, 10, 1);
  EXPECT_EQ(grim->Think(), 1);
  EXPECT_TRUE(BeamShown(88, 128, 84));
  EXPECT_EQ(target->x, 16 * 64 - 1);
  EXPECT_EQ(target->prevX, 16 * 64);
  EXPECT_EQ(target->dir, 0u);
  EXPECT_TRUE(objects->Cell(15, 10).Contains(target));

  // No beam while reloading; a beam but no pull off the lane.
  struct Case {
    const char* what;
    uint32_t cooldown;
    int32_t grimShift, targetShift;  // down, in 1/8 pixel
    bool beam;
  };
  const Case cases[] = {
      {"reloading", 5, 0, 0, false},
      {"grim off the lane", 0, 8, 8, true},
      {"target off the lane", 0, 0, 8, true},
      {"within a pixel is on the lane", 0, 7, 7, true},
  };
  for (const Case& c : cases) {
    SetUp();
    grim->cooldown = c.cooldown;
    grim->y += c.grimShift;
    CMSoldier* t = Place(new CMSoldier, 16 * 64, 10 * 64 + c.targetShift, 1);
    grim->Think();
    EXPECT_EQ(BeamShown(88, 128, 84 + (c.grimShift >> 3)), c.beam) << c.what;
    const bool pulled = c.beam && ((c.grimShift | c.targetShift) >> 3) == 0;
    EXPECT_EQ(t->x, pulled ? 16 * 64 - 1 : 16 * 64) << c.what;
  }
}

TEST_F(GrimTest, PulledIntoTheGrimAFoeIsSwallowed) {
  CMSoldier* target = Place(new CMSoldier, 11 * 64, 10 * 64, 1);
  target->disks = 2;
  grim->Think();
  EXPECT_TRUE(target->dead);
  EXPECT_FALSE(InGrid(target));
  EXPECT_EQ(grim->disks, 2u);
  EXPECT_EQ(grim->hp, 6);
  EXPECT_EQ(grim->cooldown, 0u);  // only a contact spends the reload
}

TEST_F(GrimTest, PlayerIsDraggedWhereverItCouldMove) {
  struct Case {
    int32_t yShift;  // below its row, in 1/8 pixel
    bool wall;       // at (13, 11), beside the lane when the player straddles rows
    bool dragged;
  };
  const Case cases[] = {{0, false, true}, {16, false, true}, {16, true, false}};
  for (const Case& c : cases) {
    SetUp();
    CPlayer* player = PutPlayer(14 * 64, 10 * 64 + c.yShift, 1);
    if (c.wall) Wall(13, 11);
    grim->Think();
    EXPECT_EQ(player->x, c.dragged ? 14 * 64 - 1 : 14 * 64) << c.yShift << c.wall;
    EXPECT_EQ(player->dir, c.dragged ? 0u : 1u);
  }
}

TEST_F(GrimTest, OnlyASpeedDiskPulledInOnAHighLevelStrengthensTheBeam) {
  struct Case {
    int32_t level;
    int32_t diskKind;
    int32_t strength, after;
  };
  const Case cases[] = {
      {9, 1, 1, 1}, {10, 1, 1, 2}, {10, 1, 2, 4}, {10, 1, 4, 6}, {10, 1, 6, 6}, {10, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    levels->level = c.level;
    grim->pullStrength = c.strength;
    CBaseSpar* disk = new CBaseSpar;
    disk->diskKind = c.diskKind;
    Place(disk, 11 * 64, 10 * 64, 0);
    disk->Reset();
    grim->Think();
    EXPECT_TRUE(disk->dead) << c.level << " " << c.strength;
    EXPECT_EQ(grim->disks, 1u);
    EXPECT_EQ(grim->pullStrength, c.after) << c.level << " " << c.strength;
  }
  // Walking onto a speed disk gives the usual speed-up and nothing more.
  SetUp();
  levels->level = 12;
  CBaseSpar* disk = new CBaseSpar;
  disk->diskKind = 1;
  Put(disk, 10, 11, 0);
  grim->OnCollide(disk);
  EXPECT_EQ(grim->speed, 2);
  EXPECT_EQ(grim->pullStrength, 1);
}

}  // namespace
