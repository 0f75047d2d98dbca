/*
 * Drives the CGraphics singleton on the headless backend. Each test starts from a back buffer
 * filled with kBackground, draws, and compares the buffer pixel by pixel. The tests cover image
 * lookup, whole-or-nothing sprite placement in the game and editor areas, the title picture, the
 * wall grid and screen clearing. PresentTest moves the headless counter by hand to check that
 * Present waits out the frame period, hands a late frame over at once, and counts the period from
 * the end of the previous hand-over. Program kind is reset to Game on setup and on teardown,
 * because the singleton keeps it from one test to the next.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/hardware.h"
#include "platform/ticks.h"

namespace {

// Small test pictures start at 0x1000, so none of their pixels take this value, and an untouched
// pixel can be told from a drawn one.
constexpr uint16_t kBackground = 0x0821;

// A picture whose every pixel differs, so a misplaced row or column shows.
struct TestPicture {
  TestPicture(int width, int height) : pixels(width * height) {
    // Pixel i gets 0x1000 + i in row-major order, so an 8-by-8 picture spans 0x1000 to 0x103F.
    for (int i = 0; i < width * height; ++i) pixels[i] = static_cast<uint16_t>(0x1000 + i);
    // image borrows pixels.data(), so it is valid only while this object's vector keeps that
    // storage.
    image = Image{width, height, pixels.data()};
  }
  std::vector<uint16_t> pixels;
  Image image;
};

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = CGraphics::Instance();
    graphics->SetProgramKind(ProgramKind::Game);
    std::fill(Screen(), Screen() + kScreenPixels, kBackground);
  }
  void TearDown() override { graphics->SetProgramKind(ProgramKind::Game); }

  uint16_t* Screen() { return graphics->GetBackBuffer(); }
  uint16_t At(int x, int y) { return Screen()[y * kScreenWidth + x]; }
  bool Untouched() {
    return std::all_of(Screen(), Screen() + kScreenPixels,
                       [](uint16_t p) { return p == kBackground; });
  }
  // True when the picture sits at (x, y) and nothing else was drawn.
  bool DrawnExactlyAt(const Image& image, int x, int y) {
    // Checks every pixel of the screen, so a stray write anywhere outside the picture fails as
    // well.
    for (int row = 0; row < kScreenHeight; ++row) {
      for (int column = 0; column < kScreenWidth; ++column) {
        const int c = column - x, r = row - y;
        const bool inside = c >= 0 && c < image.width && r >= 0 && r < image.height;
        const uint16_t expected = inside ? image.pixels[r * image.width + c] : kBackground;
        if (At(column, row) != expected) return false;
      }
    }
    return true;
  }

  CGraphics* graphics = nullptr;
};

TEST_F(GraphicsTest, ImageTableHoldsTheSizesTheProgramsRelyOn) {
  struct Size {
    int index, width, height;
  };
  // Index 4 is the 320-by-240 title picture, and indices 5, 54 and 116 are 8-by-8 tiles; 54 and
  // 116 are used again by the wall test.
  for (const Size& s : {Size{0, 8, 2}, Size{1, 2, 8}, Size{2, 8, 2}, Size{3, 2, 8},
                        Size{4, 320, 240}, Size{5, 8, 8}, Size{54, 8, 8}, Size{116, 8, 8}}) {
    const Image* image = graphics->GetImage(s.index);
    ASSERT_NE(image, nullptr) << s.index;
    EXPECT_EQ(image->width, s.width) << s.index;
    EXPECT_EQ(image->height, s.height) << s.index;
  }
  // Both 117 and -1 give null, and the draws that follow with them must leave the buffer as SetUp
  // filled it.
  EXPECT_EQ(graphics->GetImage(117), nullptr);
  EXPECT_EQ(graphics->GetImage(-1), nullptr);
  graphics->DrawImageByIndex(0, 0, 117);
  graphics->DrawImage(0, 0, nullptr);
  EXPECT_TRUE(Untouched());
}

TEST_F(GraphicsTest, SpritesAreDrawnWhollyOrNotAtAll) {
  struct Case {
    ProgramKind kind;
    int width, height, x, y;
    bool drawn;
  };
  // Odd columns too: there the rows go to the frame a halfword off its words.
  const Case cases[] = {
      {ProgramKind::Game, 8, 8, 312, 0, true},     {ProgramKind::Game, 8, 8, 313, 0, false},
      {ProgramKind::Game, 8, 8, 0, 224, true},     {ProgramKind::Game, 8, 8, 312, 224, true},
      {ProgramKind::Game, 8, 8, 0, 225, false},    {ProgramKind::Game, 8, 8, 0, 232, false},
      {ProgramKind::Game, 8, 8, -1, 0, false},     {ProgramKind::Game, 8, 8, 0, -1, false},
      {ProgramKind::Game, 2, 8, 318, 100, true},   {ProgramKind::Game, 2, 8, 319, 100, false},
      {ProgramKind::Game, 8, 2, 100, 230, true},   {ProgramKind::Game, 8, 2, 100, 231, false},
      {ProgramKind::Editor, 8, 8, 0, 232, true},   {ProgramKind::Editor, 8, 8, 312, 232, true},
      {ProgramKind::Editor, 8, 8, 0, 233, false},  {ProgramKind::Editor, 8, 8, 313, 232, false},
      {ProgramKind::Editor, 8, 8, -1, 232, false}, {ProgramKind::Game, 8, 8, 101, 17, true},
      {ProgramKind::Game, 8, 8, 311, 3, true},     {ProgramKind::Game, 8, 2, 7, 230, true},
  };
  // These cases pin the bounds. A game sprite must end by column 320 and row 232, so 8 rows fit at
  // y 224 but not at 225, and 2 rows fit at 230 but not at 231. The editor allows rows down to
  // 240, so 8 rows fit at y 232 but not at 233. Negative coordinates are never drawn.
  for (const Case& c : cases) {
    // SetUp runs again for each case, refilling the background and restoring Game before the case
    // sets its own kind.
    SetUp();
    graphics->SetProgramKind(c.kind);
    TestPicture picture(c.width, c.height);
    graphics->DrawImage(c.x, c.y, &picture.image);
    const bool editor = c.kind == ProgramKind::Editor;
    if (c.drawn) {
      EXPECT_TRUE(DrawnExactlyAt(picture.image, c.x, c.y))
          << (editor ? "editor " : "game ") << c.width << "x" << c.height << " at " << c.x << ","
          << c.y;
    } else {
      EXPECT_TRUE(Untouched()) << (editor ? "editor " : "game ") << c.width << "x" << c.height
                               << " at " << c.x << "," << c.y;
    }
  }
}

TEST_F(GraphicsTest, TitlePictureFillsTheScreenOnlyAtTheOrigin) {
  TestPicture title(320, 240);
  for (ProgramKind kind : {ProgramKind::Game, ProgramKind::Editor}) {
    graphics->SetProgramKind(kind);
    // Even one pixel off the origin leaves a 320-by-240 picture hanging past the screen edge, so
    // nothing may be drawn.
    for (auto [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -8}}) {
      graphics->DrawImage(x, y, &title.image);
      EXPECT_TRUE(Untouched()) << x << "," << y;
    }
    graphics->DrawImage(0, 0, &title.image);
    EXPECT_TRUE(DrawnExactlyAt(title.image, 0, 0));
    // Refills the background so the next program kind starts from an untouched screen.
    SetUp();
  }
  // The stored title at index 4 must be placed the same way as a caller's picture.
  graphics->DrawImageByIndex(0, 0, 4);
  EXPECT_TRUE(DrawnExactlyAt(*graphics->GetImage(4), 0, 0));
}

TEST_F(GraphicsTest, WallsCopyTheirKindsPictureAndSkipOtherValues) {
  uint8_t tiles[kMapCells] = {};
  // Tiles are column-major: a cell's index is column × kMapRows + row.
  auto cell = [&](int column, int row) -> uint8_t& { return tiles[column * kMapRows + row]; };
  cell(0, 0) = 1;
  cell(1, 0) = 2;
  cell(0, 1) = 3;
  cell(39, 28) = 4;
  cell(20, 10) = 5;
  cell(21, 10) = 255;
  cell(22, 10) = 0;
  // CacheWallImages runs once before DrawWalls. Values 1 to 4 are expected to draw images 54, 55,
  // 115 and 116, while 5, 255 and 0 must leave their cells at the background colour.
  graphics->CacheWallImages();
  graphics->DrawWalls(tiles);

  struct Wall {
    int column, row, image;
  };
  std::vector<uint16_t> expected(Screen(), Screen() + kScreenPixels);
  std::fill(expected.begin(), expected.end(), kBackground);
  for (const Wall& wall : {Wall{0, 0, 54}, Wall{1, 0, 55}, Wall{0, 1, 115}, Wall{39, 28, 116}}) {
    const Image* picture = graphics->GetImage(wall.image);
    for (int r = 0; r < 8; ++r) {
      // Each wall is an 8-by-8 block at (column × 8, row × 8), so cell (39, 28) covers columns 312
      // to 319 and rows 224 to 231.
      std::memcpy(&expected[(wall.row * 8 + r) * kScreenWidth + wall.column * 8],
                  picture->pixels + r * 8, 8 * sizeof(uint16_t));
    }
  }
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Screen()));
}

TEST_F(GraphicsTest, ClearScreenBlanksTheWholeBuffer) {
  graphics->ClearScreen();
  EXPECT_TRUE(std::all_of(Screen(), Screen() + kScreenPixels, [](uint16_t p) { return p == 0; }));
}

class PresentTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    graphics->SetFramePeriod(130);
    // Whatever came before, the last hand-over is now.
    graphics->Present(false);
  }
  static uint32_t UnitsSince(uint32_t start) { return TicksBetween(start, headless::Counter()); }
  // Moves the fake counter forward by whole units, so no real time passes and every measured wait
  // is exact.
  static void Work(uint32_t units) {
    headless::SetCounter(headless::Counter() + units * kCountsPerUnit);
  }
};

TEST_F(PresentTest, WaitsOutTheRestOfThePeriod) {
  EXPECT_EQ(graphics->GetFramePeriod(), 130u);
  // Each Present ends the previous hand-over, so frameStart marks the start of a fresh period, and
  // work of 0, 50 or 129 units is topped up to exactly 130.
  for (uint32_t work : {0u, 50u, 129u}) {
    const uint32_t frameStart = headless::Counter();
    Work(work);
    graphics->Present(false);
    EXPECT_EQ(UnitsSince(frameStart), 130u) << "after " << work << " units of work";
  }
}

TEST_F(PresentTest, LateFrameIsHandedOverAtOnce) {
  const uint32_t frames = headless::FramesShown();
  Screen()[123] = 0xBEEF;
  Work(200);
  const uint32_t late = headless::Counter();
  graphics->Present(false);
  // Work of 200 units overruns the 130-unit period. Present must then leave the counter where it
  // is and still show the frame: one more frame, equal to the back buffer, including the pixel
  // written at index 123.
  EXPECT_EQ(headless::Counter(), late);
  EXPECT_EQ(headless::FramesShown(), frames + 1);
  EXPECT_TRUE(std::equal(Screen(), Screen() + kScreenPixels, headless::LastFrame()));
}

TEST_F(PresentTest, PeriodRunsFromTheEndOfTheLastHandOver) {
  // The vertical-sync wait inside the hand-over is not part of the next
  // frame's period. Starting on a sync makes that wait long: the period ends
  // some 47 units before the next one.
  WaitVsync();
  Work(10);
  const uint32_t before = headless::Counter();
  graphics->Present(true);
  const uint32_t handedOver = headless::Counter();
  // The hand-over just after a sync takes at least 160 units, more than a whole period. If that
  // time counted toward the next period, the following Present would wait less than 130 units from
  // handedOver.
  ASSERT_GE(TicksBetween(before, handedOver), 160u);
  graphics->Present(false);
  EXPECT_EQ(UnitsSince(handedOver), 130u);
}

}  // namespace
