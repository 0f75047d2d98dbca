/*
 * Tests CParticleSystem bursts on their own: size 0, 1 or 2 gives 8, 16 or 32 particles that live
 * twice that many updates. Emit uses four Rand draws per particle and cycles the four given
 * colours, and positions are kept in 32nds of a pixel. Each test reseeds the shared generator with
 * SeedRand so the expected draws can be replayed. The last test hands a burst to the effect
 * manager singleton and checks that it is removed once its life ends.
 */
#include "game/effects/particle_system.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/effects/effect_manager.h"
#include "game/shell/game_state.h"
#include "game/world/random.h"
#include "platform/graphics.h"

namespace {

const uint16_t kColours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};

TEST(ParticleSystemTest, SizesGiveCountsAndLifetimes) {
  const int counts[3] = {8, 16, 32};
  for (int size = 0; size < 3; ++size) {
    CParticleSystem burst(false, kColours, size);
    burst.Emit(100, 100);
    EXPECT_EQ(burst.ParticleCount(), counts[size]);
    // For size 1 this gives 16 particles and a lifetime of 32 updates, the numbers the
    // thirty-one-moves test relies on.
    EXPECT_EQ(burst.Lifetime(), 2 * counts[size]);
    EXPECT_EQ(burst.EmittedCount(), counts[size]);
  }
}

TEST(ParticleSystemTest, EmitDrawsFourRandomsPerParticleAndCyclesTheColours) {
  SeedRand(77);
  int expected[16][2];
  for (auto& v : expected) {
    // This replays Emit's draws in the same order: vx, vy, then one draw for each sign.
    v[0] = Rand() % 32;
    v[1] = Rand() % 32;
    if (Rand() % 2) v[0] = -v[0];
    if (Rand() % 2) v[1] = -v[1];
  }
  // This is the 65th value after seed 77; Emit must leave the generator at the same point, so it
  // takes exactly 16 × 4 draws.
  const int afterDraws = Rand();
  SeedRand(77);
  CParticleSystem burst(false, kColours, 1);
  burst.Emit(50, 60);
  EXPECT_EQ(Rand(), afterDraws);
  for (int i = 0; i < 16; ++i) {
    const Particle& p = burst.ParticleAt(i);
    EXPECT_EQ(p.x, 50 * 32);
    EXPECT_EQ(p.y, 60 * 32);
    EXPECT_EQ(p.vx, expected[i][0]) << i;
    EXPECT_EQ(p.vy, expected[i][1]) << i;
    EXPECT_EQ(p.colour, kColours[i % 4]);
  }
  // Each channel is kept as its field in the 565 colour, shifted left by 5: green's field is 63,
  // and 63 << 5 is 0x7E0, while full red and full blue are both 31 << 5.
  const Particle& fifth = burst.ParticleAt(5);
  EXPECT_EQ(fifth.colour, 0x07E0);
  EXPECT_EQ(fifth.red, 0);
  EXPECT_EQ(fifth.green, 0x7E0);
  EXPECT_EQ(fifth.blue, 0);
  EXPECT_EQ(burst.ParticleAt(0).red, 31 << 5);
  EXPECT_EQ(burst.ParticleAt(2).blue, 31 << 5);
}

TEST(ParticleSystemTest, ASizeOneBurstMovesThirtyOneTimesAndFinishesAtThirtyTwo) {
  SeedRand(1);
  CParticleSystem burst(false, kColours, 1);
  burst.Emit(160, 100);
  const Particle start = burst.ParticleAt(3);
  // Lifetime 32: updates 1 to 31 each move the particles by one step of their velocity.
  for (int i = 0; i < 31; ++i) burst.Update();
  EXPECT_FALSE(burst.done);
  EXPECT_EQ(burst.ParticleAt(3).x, start.x + 31 * start.vx);
  burst.Update();
  EXPECT_TRUE(burst.done);
  EXPECT_EQ(burst.ParticleAt(3).x, start.x + 31 * start.vx);  // no move on the last frame
}

TEST(ParticleSystemTest, DelayHoldsTheBurstBack) {
  CParticleSystem burst(false, kColours, 0);
  burst.Emit(10, 10);
  // With delay 2, the first two updates only count the delay down, and age starts on the third.
  burst.delay = 2;
  burst.Update();
  burst.Update();
  EXPECT_EQ(burst.Age(), 0);
  burst.Update();
  EXPECT_EQ(burst.Age(), 1);
}

TEST(ParticleSystemTest, AnImplodingBurstEndsOnItsPoint) {
  SeedRand(123);
  CParticleSystem burst(true, kColours, 2);
  burst.Emit(160, 120);
  // Size 2 gives lifetime 64, so this stops one update before the end; >> 5 turns positions back
  // into pixels.
  for (int i = 0; i < 63; ++i) burst.Update();
  ASSERT_FALSE(burst.done);
  for (int i = 0; i < burst.EmittedCount(); ++i) {
    const Particle& p = burst.ParticleAt(i);
    EXPECT_NEAR(p.x >> 5, 160, 1) << i;
    EXPECT_NEAR(p.y >> 5, 120, 1) << i;
  }
}

// Outward bursts start in full colour and fade; inward ones the other way,
// up to the last drawing on the frame the burst finishes. Only a shift of 0
// paints the colour exactly, however often a pixel is tinted.
TEST(ParticleSystemTest, FadeFollowsTheAge) {
  // With white in every slot, a fully lit pixel reads exactly 0xFFFF.
  const uint16_t white[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  struct Case {
    bool implode;
    int updates;
    bool full;
  };
  // Size 0 lives 16 updates, so {true, 16} is the frame on which the inward burst finishes and is
  // still drawn at full colour.
  const Case cases[] = {{false, 0, true},  {false, 14, false}, {true, 0, false},
                       {true, 15, true}, {true, 16, true}};
  for (const Case& c : cases) {
    SeedRand(5);
    CParticleSystem burst(c.implode, white, 0);
    burst.Emit(100, 100);
    for (int i = 0; i < c.updates; ++i) burst.Update();
    // Cleared before each case so pixels left by the previous burst cannot match.
    CGraphics::Instance()->ClearScreen();
    const Particle& p = burst.ParticleAt(0);
    burst.Draw(buffer);
    // This treats the back buffer as rows 320 pixels wide.
    const uint16_t centre = buffer[(p.y >> 5) * 320 + (p.x >> 5)];
    EXPECT_EQ(centre == 0xFFFF, c.full) << c.implode << " " << c.updates;
  }
}

TEST(ParticleSystemTest, SpawnBurstHandsTheBurstToTheManager) {
  // The manager and the pause flag are shared singletons, so they are reset first; a paused game
  // would only draw the burst and never age it.
  CEffectManager::Instance()->Clear();
  CGameState::Instance()->paused = 0;
  SpawnBurst(30, 40, 0, false, kColours);
  ASSERT_EQ(CEffectManager::Instance()->Effects().size(), 1u);
  // Size 0 lives 16 updates; on the 16th pass the burst finishes, is drawn once more and is
  // destroyed in that same pass.
  for (int i = 0; i < 16; ++i) CEffectManager::Instance()->UpdateAndDraw();
  EXPECT_TRUE(CEffectManager::Instance()->Effects().empty());
}

}  // namespace
