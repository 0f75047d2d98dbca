#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/graphics.h"
#include "world/world_fixture.h"

namespace {

using GameObjectTest = WorldTest;

TEST_F(GameObjectTest, StepForwardWrapsOneCellShortOfTheArena) {
  struct Case {
    uint32_t dir;
    int32_t x, y, speed;
    int32_t endX, endY;
  };
  const Case cases[] = {
      {0, 2, 64, 3, 2495, 64},     // left past 0
      {2, 2496, 64, 8, 8, 64},     // right past pixel 312
      {1, 64, 2, 3, 64, 1791},     // up past 0
      {3, 64, 1792, 8, 64, 8},     // down past pixel 224
      {2, 2490, 64, 3, 2493, 64},  // pixel 311 -> 311: no wrap
      {4, 100, 100, 8, 100, 100},  // no such direction: no movement
  };
  for (const Case& c : cases) {
    TestObject object;
    object.dir = c.dir;
    object.x = c.x;
    object.y = c.y;
    object.speed = c.speed;
    EXPECT_TRUE(object.StepForward()) << "dir " << c.dir;
    EXPECT_EQ(object.x, c.endX) << "dir " << c.dir;
    EXPECT_EQ(object.y, c.endY) << "dir " << c.dir;
  }
}

TEST_F(GameObjectTest, StepForwardRefusesAWallOnlyAtACellCorner) {
  CLevelManager::Instance()->cells[3 * 29 + 1] = 1;  // wall at (3, 1)
  TestObject object(2, 16, 8);                       // aligned at (2, 1)
  object.dir = 2;
  object.speed = 3;
  EXPECT_FALSE(object.StepForward());
  EXPECT_EQ(object.x, 128);
  // The 1/8-pixel bits do not count for alignment; a pixel off the corner does.
  object.x = 128 + 7;
  EXPECT_FALSE(object.StepForward());
  object.x = 128 + 8;
  EXPECT_TRUE(object.StepForward());
  EXPECT_EQ(object.x, 128 + 11);
  // Facing up with a wall at the wrapped row above.
  CLevelManager::Instance()->cells[2 * 29 + 28] = 1;
  TestObject top(2, 16, 0);
  top.dir = 1;
  top.speed = 3;
  EXPECT_FALSE(top.StepForward());
}

struct WrapCase {
  int32_t x, y, endX, endY;
};

// Where WrapOrClamp puts an object found at (x, y).
void ExpectWrapOrClamp(std::initializer_list<WrapCase> cases) {
  for (const WrapCase& c : cases) {
    TestObject object;
    object.x = c.x;
    object.y = c.y;
    object.WrapOrClamp();
    EXPECT_EQ(object.x, c.endX) << c.x << "," << c.y;
    EXPECT_EQ(object.y, c.endY) << c.x << "," << c.y;
  }
}

TEST_F(GameObjectTest, WrapOrClampWrapsOnTheFullArena) {
  ExpectWrapOrClamp({
      // Pixel 320 and pixel 232 lie past the last column and row: they are
      // column 0 and row 0 on the other side.
      {2560, 0, 0, 0},
      {2567, 0, 7, 0},
      {2559, 1855, 2559, 1855},  // the last position inside stays
      {2568, 0, 8, 0},
      {-1, 0, 2559, 0},
      {-2560, 0, 0, 0},
      {0, -1, 0, 1855},
      {0, 1856, 0, 0},
      {0, 1863, 0, 7},
      {0, 1864, 0, 8},
      {5200, 4000, 80, 288},  // further out, still the same place inside
  });
}

TEST_F(GameObjectTest, WrapOrClampKeepsTutorialObjectsInTheBox) {
  CGameState::Instance()->tutorialMode = 1;
  ExpectWrapOrClamp({
      {0, 1300, 128, 1300},       // column 0
      {127, 1300, 128, 1300},     // column 1
      {200, 1300, 200, 1300},     // inside
      {2432, 1300, 2368, 1300},   // column 38
      {2400, 1700, 2400, 1700},   // column 37, row 26 stay
      {2400, 1728, 2400, 1664},   // row 27
      {2400, 1215, 2400, 1216},   // row 18
      {-5000, -5000, 128, 1216},  // both replaced
  });
}

TEST_F(GameObjectTest, NeedsRefileLooksAtThePixelWithinTheCellAlongTheFacing) {
  TestObject object;
  object.prevX = 64;
  object.prevY = 64;
  object.x = 64 + 7;  // same pixel
  object.y = 64 + 8;  // next pixel, but across the facing
  object.dir = 2;
  EXPECT_FALSE(object.NeedsRefile());
  object.dir = 3;
  EXPECT_TRUE(object.NeedsRefile());
  object.x = 64 + 8;
  object.dir = 0;
  EXPECT_TRUE(object.NeedsRefile());
  object.x = 128;  // a whole cell on: same offset within the cell
  EXPECT_FALSE(object.NeedsRefile());
}

TEST_F(GameObjectTest, PositionAheadIsOneCellInTheDirection) {
  TestObject object(2, 20, 30);
  const int32_t expected[5][2] = {
      {160 - 64, 240}, {160, 240 - 64}, {160 + 64, 240}, {160, 240 + 64}, {160, 240}};
  for (uint32_t d = 0; d < 5; ++d) {
    int32_t x = 0, y = 0;
    object.PositionAhead(d, &x, &y);
    EXPECT_EQ(x, expected[d][0]) << d;
    EXPECT_EQ(y, expected[d][1]) << d;
  }
}

TEST_F(GameObjectTest, AlignmentAndOrbitSpacing) {
  TestObject object(2, 16, 24);
  object.x += 7;  // sub-pixel bits do not count
  EXPECT_TRUE(object.IsAligned());
  object.y += 8;
  EXPECT_FALSE(object.IsAligned());
  const uint32_t disks[] = {0, 1, 2, 3, 4, 5, 9};
  const int32_t spacing[] = {0, 0, 16, 10, 8, 6, 3};
  for (int i = 0; i < 7; ++i) {
    object.disks = disks[i];
    object.UpdateOrbitSpacing();
    EXPECT_EQ(object.orbitSpacing, spacing[i]) << disks[i];
  }
}

class DrawTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    pixels.assign(64, 0x1234);
    sprite = {8, 8, pixels.data()};
    CGraphics::Instance()->ClearScreen();
  }
  static uint16_t At(int x, int y) { return CGraphics::Instance()->GetBackBuffer()[y * 320 + x]; }

  std::vector<uint16_t> pixels;
  Image sprite{};
};

TEST_F(DrawTest, InvulnerableObjectsBlinkOnOneValueInThree) {
  TestObject object(2, 40, 40);
  object.images[0][0] = &sprite;
  const uint32_t timers[] = {1500, 1499, 1498, 1497, 0};
  const bool shown[] = {true, false, false, true, true};
  for (int i = 0; i < 5; ++i) {
    CGraphics::Instance()->ClearScreen();
    object.invulnerableTimer = timers[i];
    object.Draw();
    EXPECT_EQ(At(40, 40) == 0x1234, shown[i]) << timers[i];
  }
  // Hidden, pending or materialising objects draw nothing.
  for (int field = 0; field < 3; ++field) {
    CGraphics::Instance()->ClearScreen();
    object.invulnerableTimer = 0;
    object.hiddenTimer = field == 0;
    object.pendingPlacement = field == 1;
    object.materialiseTimer = field == 2;
    object.Draw();
    EXPECT_EQ(At(40, 40), 0) << field;
  }
}

TEST_F(DrawTest, CarriedDisksOrbitAQuarterTurnApartAndStayOutOfTheStatusStrip) {
  TestObject object(2, 100, 100);
  object.disks = 4;
  object.UpdateOrbitSpacing();
  object.Draw();  // phase 0 -> 1, orbit position p = 0
  EXPECT_EQ(object.orbitPhase, 1);
  // Trail i covers orbit positions 8i, 8i + 1, 8i + 2; the last is white.
  const int ring[4][3][2] = {{{0, -1}, {1, -1}, {2, -2}},
                             {{8, 0}, {8, 1}, {9, 2}},
                             {{7, 8}, {6, 8}, {5, 9}},
                             {{-1, 7}, {-1, 6}, {-2, 5}}};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) {
      const uint16_t pixel = At(100 + ring[i][k][0], 100 + ring[i][k][1]);
      if (k == 2) {
        EXPECT_EQ(pixel, 0xFFFF) << i;
      } else {
        EXPECT_NE(pixel, 0) << i << "," << k;
        EXPECT_NE(pixel, 0xFFFF) << i << "," << k;
      }
    }
  }
  // Phase wraps at 64.
  object.orbitPhase = 63;
  object.Draw();
  EXPECT_EQ(object.orbitPhase, 0);

  // Near the bottom edge the trail's rows 232.. are the status strip.
  CGraphics::Instance()->ClearScreen();
  TestObject low(2, 100, 224);
  low.disks = 1;
  low.orbitPhase = 33;  // p = 17: positions 17..19 lie at dy 8 and 9
  low.Draw();
  for (int x = 90; x < 120; ++x) {
    for (int y = 232; y < 240; ++y) EXPECT_EQ(At(x, y), 0) << x << "," << y;
  }
}

TEST_F(GameObjectTest, OnHitTakesDamageAndKillsAtZero) {
  struct Case {
    int32_t hp;
    uint32_t damage, invulnerable;
    int32_t endHp;
    bool dead;
  };
  const Case cases[] = {
      {1, 1, 0, 0, true}, {2, 1, 0, 1, false}, {1, 3, 0, 0, true}, {1, 1, 5, 1, false}};
  for (const Case& c : cases) {
    CEffectManager::Instance()->Clear();
    TestObject* target = AddActive(64, 64);
    target->hp = c.hp;
    target->invulnerableTimer = c.invulnerable;
    TestObject shot(16);
    shot.damage = c.damage;
    target->OnHit(&shot);
    EXPECT_EQ(target->hp, c.endHp);
    EXPECT_EQ(target->dead != 0, c.dead);
    EXPECT_EQ(CEffectManager::Instance()->Effects().size(), c.invulnerable ? 0u : c.dead ? 2u : 1u);
    CObjectManager::Instance()->UpdateAll();
  }
}

// A blast or a strike can reach an object that died earlier in the same
// tick; it must not die twice (a second burst, drop and score).
TEST_F(GameObjectTest, AHitOnADeadObjectDoesNothing) {
  CEffectManager::Instance()->Clear();
  TestObject* target = AddActive(64, 64);
  target->scoreValue = 100;
  TestObject shot(16);
  shot.damage = 1;
  shot.owner = 1;
  target->OnHit(&shot);
  ASSERT_TRUE(target->dead);
  const size_t effects = CEffectManager::Instance()->Effects().size();
  target->OnHit(&shot);
  EXPECT_EQ(CEffectManager::Instance()->Effects().size(), effects);
  EXPECT_EQ(GetPlayer(1)->score, 100);
  CObjectManager::Instance()->UpdateAll();
}

TEST_F(GameObjectTest, KillLeavesTheGridAndCreditsThePlayer) {
  CObjectManager* manager = CObjectManager::Instance();
  TestObject* victim = AddActive(20, 20);
  victim->prevX = 20 * 8;
  victim->x = 21 * 8;  // moved without refiling: filed at both places
  manager->FileInGrid(victim, false);
  victim->scoreValue = 150;
  victim->hp = 4;
  victim->Kill(1);
  EXPECT_TRUE(victim->dead);
  EXPECT_EQ(victim->hp, 0);
  for (int c = 0; c < 40; ++c) {
    for (int r = 0; r < 29; ++r) EXPECT_TRUE(manager->Cell(c, r).Empty());
  }
  EXPECT_EQ(GetPlayer(1)->score, 150);
  EXPECT_EQ(manager->Objects().size(), 1u);  // removed by the next pass
}

}  // namespace
