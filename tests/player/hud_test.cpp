// The status strip: layout, number formats and which values pulse.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "support/arena_fixture.h"

namespace {

class HudTest : public ArenaTest {
 protected:
  // Copies rows 232 to 239 of the 320-pixel-wide back buffer, the eight-pixel status strip at the
  // bottom of the screen.
  std::vector<uint16_t> Strip() {
    const uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
    return std::vector<uint16_t>(buffer + 232 * 320, buffer + 240 * 320);
  }
  // Clearing first leaves only this draw's pixels. Each call is one HUD frame, and DrawHud counts
  // down extraLifeFlash as it draws, as the flash test shows.
  std::vector<uint16_t> DrawnHud(CPlayer* player) {
    CGraphics::Instance()->ClearScreen();
    player->DrawHud();
    return Strip();
  }
  // The pixels of one value's box (x from x0 for width w) in the strip.
  static std::vector<uint16_t> Box(const std::vector<uint16_t>& strip, int x0, int width) {
    std::vector<uint16_t> box;
    for (int row = 0; row < 8; ++row) {
      for (int x = x0; x < x0 + width; ++x) box.push_back(strip[row * 320 + x]);
    }
    return box;
  }
  static bool Steady(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    return a == b;
  }
};

// The expected strip is rebuilt with DrawText at fixed positions and colours, with every value in
// white. The score is padded to eight digits, and level 9 is shown as 10.
TEST_F(HudTest, LayoutAndFormats) {
  CPlayer* player = GetPlayer(1);
  player->score = 7;
  player->lives = 3;
  player->hp = 3;
  player->disks = 2;
  levels->level = 9;
  const std::vector<uint16_t> drawn = DrawnHud(player);

  CGraphics::Instance()->ClearScreen();
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  DrawText("SCORE", 0, 232, 0x7FEF, buffer, 256);
  DrawText("00000007", 36, 232, 0xFFFF, buffer, 256);
  DrawText("LIVES", 90, 232, 0xFDEF, buffer, 256);
  DrawText("3", 126, 232, 0xFFFF, buffer, 256);
  DrawText("SHIELDS", 164, 232, 0x7DFF, buffer, 256);
  DrawText("3", 212, 232, 0xFFFF, buffer, 256);
  DrawText("LEVEL", 224, 232, 0xFFEF, buffer, 256);
  DrawText("10", 260, 232, 0xFFFF, buffer, 256);
  DrawText("DISKS", 278, 232, 0xFDFF, buffer, 256);
  DrawText("2", 314, 232, 0xFFFF, buffer, 256);
  EXPECT_TRUE(drawn == Strip());
}

// valueX and width select one value's box: the eight-digit score is 48 pixels wide at x 36, and
// each single digit is 6 wide.
struct PulseCase {
  const char* name;
  int32_t score, lives, hp;
  uint32_t disks;
  bool extraLifeGiven;
  int valueX, width;
  bool pulses;
};

// A score of 18001 pulses but 18000 doesn't, and having been given the extra life stops the pulse.
// One life, one shield and four disks pulse, while three disks stay steady.
TEST_F(HudTest, ValuesThatNeedAttentionPulse) {
  const PulseCase cases[] = {
      {"score 18000 is white", 18000, 3, 3, 0, false, 36, 48, false},
      {"score 18001 pulses", 18001, 3, 3, 0, false, 36, 48, true},
      {"not once the extra life was given", 38001, 3, 3, 0, true, 36, 48, false},
      {"last life", 0, 1, 3, 0, false, 126, 6, true},
      {"last shield", 0, 3, 1, 0, false, 212, 6, true},
      {"four disks", 0, 3, 3, 4, false, 314, 6, true},
      {"three disks", 0, 3, 3, 3, false, 314, 6, false},
  };
  CPlayer* player = GetPlayer(1);
  for (const PulseCase& c : cases) {
    SCOPED_TRACE(c.name);
    player->score = c.score;
    player->lives = c.lives;
    player->hp = c.hp;
    player->disks = c.disks;
    levels->extraLifeGiven = c.extraLifeGiven;
    // Two draws in a row: a pulsing value looks different between them, a steady one looks the
    // same.
    const std::vector<uint16_t> first = Box(DrawnHud(player), c.valueX, c.width);
    const std::vector<uint16_t> second = Box(DrawnHud(player), c.valueX, c.width);
    EXPECT_EQ(!Steady(first, second), c.pulses);
  }
}

// An extra life lights LIVES up for about two seconds: eight frames in a
// yellow box, eight in yellow letters, and then the strip is as before.
TEST_F(HudTest, AnExtraLifeFlashesLives) {
  // The box from x 88, 46 pixels wide, holds LIVES at 90 and its digit at 126. Columns 0 to 87 and
  // 134 to 319 are the rest of the strip.
  CPlayer* player = GetPlayer(1);
  player->score = 100;
  player->lives = 4;
  player->hp = 3;
  const std::vector<uint16_t> plainStrip = DrawnHud(player);
  const std::vector<uint16_t> plain = Box(plainStrip, 88, 46);
  player->extraLifeFlash = CPlayer::kExtraLifeFlashFrames;
  int boxed = 0, lettered = 0;
  for (int frame = 0; frame < CPlayer::kExtraLifeFlashFrames; ++frame) {
    const std::vector<uint16_t> strip = DrawnHud(player);
    const std::vector<uint16_t> box = Box(strip, 88, 46);
    const auto yellow = std::count(box.begin(), box.end(), uint16_t{0xFFE0});
    // More than half the box in yellow means the lit-box phase; otherwise the letters themselves
    // are yellow.
    if (yellow > int(box.size()) / 2) {
      ++boxed;  // lit box, dark letters
      EXPECT_GT(std::count(box.begin(), box.end(), uint16_t{0}), 10);
    } else {
      ++lettered;
      EXPECT_GT(yellow, 10);
      EXPECT_TRUE(box != plain);
    }
    // The rest of the strip is not touched.
    EXPECT_TRUE(Box(strip, 0, 88) == Box(plainStrip, 0, 88));
    EXPECT_TRUE(Box(strip, 134, 186) == Box(plainStrip, 134, 186));
  }
  // Only checks that the boxed and lettered frames are split roughly evenly, to within eight of
  // each other.
  EXPECT_NEAR(boxed, lettered, 8);
  EXPECT_EQ(0, player->extraLifeFlash);
  // Once the counter reaches zero, LIVES draws exactly as it did before the flash.
  EXPECT_TRUE(Box(DrawnHud(player), 88, 46) == plain);
}

}  // namespace
