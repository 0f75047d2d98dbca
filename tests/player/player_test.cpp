// The player's tick, its reactions to what it touches, score and lives, the
// registry and the locator table.
#include <algorithm>
#include <iterator>

#include "game/audio/mixer.h"
#include "game/audio/sound_ids.h"
#include "game/audio/sound_table.h"
#include "game/player/bullets.h"
#include "game/player/spar.h"
#include "game/world/kinds.h"
#include "support/arena_fixture.h"

namespace {

class PlayerRulesTest : public ArenaTest {};

struct ScoreCase {
  int32_t score, points, lives;
  bool givenBefore;
  int32_t expectedLives;
  bool givenAfter;
};

TEST_F(PlayerRulesTest, OneExtraLifePerCrossingAtMostOncePerLevel) {
  const ScoreCase cases[] = {
      {19990, 20, 3, false, 4, true},   // crosses 20,000
      {19990, 20, 3, true, 3, true},    // this level's life was given
      {19990, 20, 9, false, 9, false},  // nine is the most
      {19990, 20, 8, false, 9, true},   {0, 19999, 3, false, 3, false},
      {39000, 2000, 1, false, 2, true},  // any multiple counts
      {0, 40000, 3, false, 3, false},    // lands on a multiple from 0: no crossing seen
  };
  CPlayer* player = GetPlayer(1);
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.score << " + " << c.points);
    player->score = c.score;
    player->lives = c.lives;
    levels->extraLifeGiven = c.givenBefore;
    player->AddScore(c.points);
    EXPECT_EQ(player->score, c.score + c.points);
    EXPECT_EQ(player->lives, c.expectedLives);
    EXPECT_EQ(levels->extraLifeGiven != 0, c.givenAfter);
  }
}

TEST_F(PlayerRulesTest, SecondCrossingNeedsTheNextLevel) {
  CPlayer* player = GetPlayer(1);
  player->score = 19990;
  player->AddScore(20);     // 20,010
  player->AddScore(19995);  // 40,005
  EXPECT_EQ(player->lives, 4);
  levels->extraLifeGiven = 0;  // a level start
  player->AddScore(19999);     // 60,004
  EXPECT_EQ(player->lives, 5);
}

// An extra life is heard (its own jingle) and seen (LIVES flashes); a score
// that crosses nothing plays nothing.
TEST_F(PlayerRulesTest, AnExtraLifeIsHeardAndSeen) {
  CMixer* mixer = CMixer::Instance();
  const auto playing = [mixer](int id) {
    return std::count_if(std::begin(mixer->voices), std::end(mixer->voices),
                         [id](const Voice& v) { return v.active && v.soundId == id; });
  };
  for (Voice& voice : mixer->voices) voice.active = 0;
  CPlayer* player = GetPlayer(1);
  player->score = 19000;
  player->AddScore(500);
  EXPECT_EQ(0, playing(kSoundExtraLife));
  EXPECT_EQ(0, player->extraLifeFlash);
  player->AddScore(600);
  EXPECT_EQ(1, playing(kSoundExtraLife));
  EXPECT_EQ(CPlayer::kExtraLifeFlashFrames, player->extraLifeFlash);
  for (Voice& voice : mixer->voices) voice.active = 0;
}

// The player's own death is heard even when eight voices are busy with
// sounds no less important than it.
TEST_F(PlayerRulesTest, ThePlayersDeathIsHeardOverEightBusyVoices) {
  CMixer* mixer = CMixer::Instance();
  for (int slot = 0; slot < CMixer::kVoiceCount; ++slot) {
    ASSERT_TRUE(mixer->StartVoice(18, 256, 256, 2));
    mixer->voices[slot].position = 100 * (slot + 1);
  }
  CPlayer* player = GetPlayer(1);
  Put(player, 10, 10, 0);
  player->Kill(0);
  // Voice 7 had the least left to play.
  EXPECT_EQ(kSoundPlayerDeath, mixer->voices[7].soundId);
  EXPECT_EQ(0, mixer->voices[7].position);
  EXPECT_EQ(256, mixer->voices[7].leftVolume);
  for (Voice& voice : mixer->voices) voice.active = 0;
}

TEST_F(PlayerRulesTest, FiringAddsAShotAheadOwnedByThePlayer) {
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  CInput::Instance()->buttonA = 1;
  player->Update();
  ASSERT_EQ(CountKind(16), 1);
  CGameObject* shot = objects->Objects().back();
  EXPECT_EQ(shot->x, 11 * 64);
  EXPECT_EQ(shot->y, 10 * 64);
  EXPECT_EQ(shot->dir, 2u);
  EXPECT_EQ(shot->speed, 14);
  EXPECT_EQ(shot->owner, 1u);
  EXPECT_NE(shot->images[2][0], nullptr);
  EXPECT_EQ(player->cooldown, 20u);
  player->Update();  // cooling down
  EXPECT_EQ(CountKind(16), 1);
}

TEST_F(PlayerRulesTest, ShotIntoAWallDiesAtOnceButCostsTheReload) {
  Wall(11, 10);
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  CInput::Instance()->buttonA = 1;
  player->Update();
  EXPECT_EQ(CountKind(16), 0);
  EXPECT_EQ(objects->Objects().size(), 1u);
  EXPECT_EQ(player->cooldown, 20u);
  EXPECT_EQ(CEffectManager::Instance()->Effects().size(), 1u);  // its burst
}

TEST_F(PlayerRulesTest, MoveIntoAnObjectIsUndoneAfterTheHandlersRun) {
  CPlayer* player = PutPlayer(10 * 64 + 5, 10 * 64, 2);
  CBaseSpar* disk = new CBaseSpar();
  disk->diskKind = 0;
  disk->Reset();
  Place(disk, 11 * 64, 10 * 64, 0);
  CInput::Instance()->right = 1;
  player->Update();  // pixel 80 -> 81 touches the disk at pixel 88
  EXPECT_EQ(player->x, 10 * 64 + 5);
  EXPECT_EQ(player->disks, 1u);
  EXPECT_EQ(player->hp, 4);
  EXPECT_TRUE(disk->dead);
}

TEST_F(PlayerRulesTest, InvulnerabilityIgnoresShotsButNotDisks) {
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  player->invulnerableTimer = 100;
  CTeleBullet* bolt = new CTeleBullet(20 * 64, 10 * 64, 0, 3);
  objects->Add(bolt);
  player->OnCollide(bolt);
  EXPECT_FALSE(player->pendingPlacement);
  CBaseBullet shot(20 * 64, 12 * 64, 0, 3);
  player->OnCollide(&shot);
  EXPECT_EQ(player->hp, 3);
  CBaseSpar disk;
  disk.diskKind = 0;
  disk.Reset();
  player->OnCollide(&disk);
  EXPECT_EQ(player->disks, 1u);
}

TEST_F(PlayerRulesTest, TeleportBoltSendsThePlayerToARandomCell) {
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  CTeleBullet* bolt = new CTeleBullet(20 * 64, 10 * 64, 0, 3);
  objects->Add(bolt);
  player->OnCollide(bolt);
  EXPECT_TRUE(player->pendingPlacement);
  EXPECT_EQ(player->invulnerableTimer, 60u);
  EXPECT_EQ(player->locatorTimer, 360);
  EXPECT_FALSE(InGrid(player));
  EXPECT_EQ(player->x % 64, 0);
  EXPECT_EQ(player->prevX, player->x);
}

TEST_F(PlayerRulesTest, SpitFreezesMovementAndInvulnerabilityCountdown) {
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  CSpitBullet* spit = new CSpitBullet(20 * 64, 10 * 64, 0, 3);
  objects->Add(spit);
  player->OnCollide(spit);
  EXPECT_EQ(player->hp, 2);
  EXPECT_EQ(player->freezeTimer, 90);
  player->invulnerableTimer = 500;
  player->cooldown = 50;
  CInput::Instance()->right = 1;
  CInput::Instance()->buttonA = 1;
  for (int i = 0; i < 90; ++i) player->Update();
  EXPECT_EQ(player->x, 10 * 64);
  EXPECT_EQ(player->invulnerableTimer, 500u);
  EXPECT_EQ(player->cooldown, 0u);
  EXPECT_EQ(CountKind(16), 0);
  player->Update();
  EXPECT_GT(player->x, 10 * 64);
}

TEST_F(PlayerRulesTest, ShotHitKillsWithTheShootersCredit) {
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  player->hp = 1;
  player->score = 0;
  CBaseBullet shot(20 * 64, 10 * 64, 0, 3);
  shot.owner = 1;
  player->OnCollide(&shot);
  EXPECT_TRUE(player->dead);
  EXPECT_EQ(player->score, 5000);  // its own shot: its own score value
}

// Strikes the ship down on a chosen tick of the object manager's pass, as a
// shot, a blast or a monster's blow would from its place in the list.
class Striker : public CGameObject {
 public:
  Striker(CPlayer* target, int onTick) : target(target), ticksLeft(onTick) {
    kind = kKindBullet;
    pendingPlacement = 0;
    damage = 99;
  }
  void Reset() override {}
  void Update() override {
    if (--ticksLeft == 0) target->OnHit(this);
  }

 private:
  CPlayer* target;
  int ticksLeft;
};

// The ship runs into its fifth disk on tick 3. Whether it dies in that tick
// (after taking the disk, or before it gets there) or in the next one, and
// whether its death is dealt with in that pass or the next, it never ends
// the level: it drops its disks and loses a life as on any death, and
// nothing is left to be carried into a next level.
TEST_F(PlayerRulesTest, AShipThatDiesWithItsFifthDiskDoesNotCompleteTheLevel) {
  struct Case {
    const char* name;
    bool strikerFirst;  // before the ship in the list
    int strikeTick;     // 0: never
    int32_t lives;
    int completedFrom;  // first tick after which the level is complete; 0: never
  };
  const Case cases[] = {
      {"alive", false, 0, 3, 3},
      {"disk, then death in the same tick", false, 3, 3, 0},
      {"death before the disk in the same tick", true, 3, 3, 0},
      {"death in the next tick, handled at once", true, 4, 3, 3},
      {"death in the next tick, handled in the pass after", false, 4, 3, 3},
      {"last life", false, 3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CPlayer* player = GetPlayer(1);
    if (c.strikeTick != 0 && c.strikerFirst) objects->Add(new Striker(player, c.strikeTick));
    PutPlayer(10 * 64, 10 * 64, 2);
    player->disks = 4;
    player->lives = c.lives;
    if (c.strikeTick != 0 && !c.strikerFirst) objects->Add(new Striker(player, c.strikeTick));
    Put(new CBaseSpar, 11, 10, 0);
    CInput::Instance()->right = 1;
    for (int tick = 1; tick <= 6; ++tick) {
      objects->UpdateAll();
      const bool completed = c.completedFrom != 0 && tick >= c.completedFrom &&
                             (c.strikeTick == 0 || tick < c.strikeTick);
      EXPECT_EQ(completed, CompletesLevel(*player)) << "tick " << tick;
    }
    if (c.strikeTick == 0) continue;
    EXPECT_EQ(CountKind(kKindDisk), 5);  // dropped round it, or never taken
    if (c.lives > 1) {
      EXPECT_EQ(player->lives, c.lives - 1);
      EXPECT_EQ(player->disks, 0u);
      EXPECT_FALSE(player->dead);
    } else {
      EXPECT_TRUE(CGameState::Instance()->gameOver);
    }
  }
}

TEST_F(PlayerRulesTest, RespawnKeepsPowerUpsOnlyAtALevelStart) {
  CPlayer* player = GetPlayer(1);
  player->speed = 5;
  player->reload = 14;
  player->hp = 7;
  player->disks = 4;
  player->x = 900;
  player->invulnerableTimer = 1000;
  player->Respawn(false);
  EXPECT_EQ(player->speed, 5);
  EXPECT_EQ(player->reload, 14u);
  EXPECT_EQ(player->hp, 7);
  EXPECT_EQ(player->disks, 0u);
  EXPECT_EQ(player->x, 64);
  EXPECT_EQ(player->invulnerableTimer, 1000u);
  EXPECT_TRUE(player->pendingPlacement);
  player->dead = 1;
  player->Respawn(true);
  EXPECT_FALSE(player->dead);
  EXPECT_EQ(player->speed, 3);
  EXPECT_EQ(player->reload, 20u);
  EXPECT_EQ(player->hp, 3);
}

TEST_F(PlayerRulesTest, RegistryBuildsOnRequestAndForgets) {
  EXPECT_EQ(GetPlayer(0), nullptr);
  EXPECT_EQ(GetPlayer(3), nullptr);
  EXPECT_EQ(FindPlayer(1), nullptr);
  CPlayer* player = GetPlayer(1);
  EXPECT_EQ(GetPlayer(1), player);
  EXPECT_EQ(player->lives, 3);
  EXPECT_EQ(player->hp, 3);
  EXPECT_EQ(player->invulnerableTimer, 360u);
  // In the list, the full clear destroys it; the registry must not keep it.
  objects->Add(player);
  objects->Clear(true);
  EXPECT_EQ(FindPlayer(1), nullptr);
  // Out of the list (game over), forgetting destroys it.
  GetPlayer(1);
  ForgetPlayers();
  EXPECT_EQ(FindPlayer(1), nullptr);
}

TEST_F(PlayerRulesTest, LocatorTableUsesTheGamesPi) {
  BuildLocatorTable();
  const LocatorPoint* straight = LocatorTableRow(0);
  EXPECT_EQ(straight[0].x, 0);
  EXPECT_EQ(straight[0].y, 2048);
  EXPECT_EQ(straight[1].x, 2048);
  EXPECT_EQ(straight[1].y, 5120);
  // A quarter turn with pi as 3.14159 falls just short: the tip at
  // (-2047, 0), not (-2048, 0).
  const LocatorPoint* quarter = LocatorTableRow(15);
  EXPECT_EQ(quarter[0].x, -2047);
  EXPECT_EQ(quarter[0].y, 0);
  EXPECT_EQ(LocatorTableRow(60), nullptr);
}

TEST_F(PlayerRulesTest, LocatorTurnsOnEveryOtherTickOfEveryThirdFrame) {
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, 2);
  player->locatorTimer = 100;
  CGameState* state = CGameState::Instance();
  int turns = 0;
  for (uint32_t frame = 1; frame <= 30; ++frame) {
    state->frameCount = frame;
    for (int tick = 0; tick < 2; ++tick) {
      const int before = player->locatorAngle;
      player->Update();
      if (player->locatorAngle != before) ++turns;
    }
  }
  EXPECT_EQ(turns, 10);
  EXPECT_EQ(player->locatorTimer, 40);
  CInput::Instance()->buttonX = 1;
  player->Update();
  EXPECT_EQ(player->locatorTimer, 240);
}

}  // namespace
