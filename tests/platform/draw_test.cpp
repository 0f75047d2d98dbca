/*
 * Checks the drawing routines on 16-bit pixels with 5 bits of red, 6 of green and 5 of blue. Each
 * test draws into a TestScreen and compares the result with pixels worked out by hand or computed
 * channel by channel. A TestScreen starts filled with one colour, and Changed maps each pixel that
 * no longer holds that colour to its new value. GuardsIntact confirms that nothing was written
 * past the screen's edges. The cases cover single pixels, plain and anti-aliased lines, circles,
 * plain, blended and centred rectangles and outlines, and the two-ring panel, with clipping to the
 * 320 by 240 screen tested in most groups.
 */
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/test_screen.h"

namespace {

using Pixels = std::map<std::pair<int, int>, uint16_t>;
using Points = std::vector<std::pair<int, int>>;

// A mid-level background on which both brightening and dimming show up.
constexpr uint16_t kGrey = 0x8410;  // red 16, green 32, blue 16

TEST(PixelTest, WritesAndReadsOnlyInsideTheScreen) {
  TestScreen screen;
  // Each point lies just past an edge or corner. With row-major indexing, x 320 would otherwise
  // land on the first pixel of the next row, or past the end for row 239.
  for (auto [x, y] : Points{{320, 0}, {0, 240}, {-1, 5}, {5, -1}, {-1, -1}, {320, 239}}) {
    PutPixel(x, y, 0xFFFF, screen.Pixels());
    BlendPixel(x, y, 0xFFFF, 0, screen.Pixels());
    TintPixel(x, y, 0, screen.Pixels(), 992, 2016, 992);
  }
  EXPECT_TRUE(screen.Changed().empty());
  EXPECT_TRUE(screen.GuardsIntact());

  PutPixel(319, 239, 0x1234, screen.Pixels());
  PutPixel(0, 0, 0x4321, screen.Pixels());
  // Index kScreenPixels - 1 is the last pixel, so rows are laid out one after another, 320 pixels
  // each.
  EXPECT_EQ(screen.Pixels()[kScreenPixels - 1], 0x1234);
  EXPECT_EQ(GetPixel(319, 239, screen.Pixels()), 0x1234);
  EXPECT_EQ(GetPixel(0, 0, screen.Pixels()), 0x4321);
  // Beyond the edges lies the guard, which GetPixel must not report.
  EXPECT_EQ(GetPixel(320, 239, screen.Pixels()), 0);
  EXPECT_EQ(GetPixel(-1, 0, screen.Pixels()), 0);
  EXPECT_EQ(GetPixel(0, 240, screen.Pixels()), 0);
}

TEST(PixelTest, BlendAddsTheShiftedBackgroundAndSaturatesEachChannel) {
  struct Case {
    uint16_t old, colour;
    unsigned shift;
    uint16_t expected;
  };
  // Each channel is the colour's channel plus the old channel shifted right, capped at 31, 63 and
  // 31. For kGrey with shift 1, red 8, green 16 and blue 8 plus 0x0841's 1, 2 and 1 give 9, 18 and
  // 9, packed as 0x4A49.
  const Case cases[] = {
      {0x1234, 0xFFFF, 0, 0xFFFF},
      {0x0000, 0xFFFF, 5, 0xFFFF},
      {0x1234, 0x0000, 0, 0x1234},
      {0xFFFF, 20 << 11, 3, (23 << 11) | (7 << 5) | 3},  // red 20 + (31 >> 3)
      // Green saturates alone: 40 + 63 >> 0 caps at 63, red and blue do not.
      {(1 << 11) | (63 << 5) | 2, (3 << 11) | (40 << 5) | 4, 0, (4 << 11) | (63 << 5) | 6},
      {kGrey, 0x0841, 1, 0x4A49},
      {0xFFFF, kPanelEdge, 3, 0xBDFF},
  };
  for (const Case& c : cases) {
    // A fresh screen filled with old per case, so only the one blended pixel can differ.
    TestScreen screen(c.old);
    BlendPixel(7, 9, c.colour, c.shift, screen.Pixels());
    EXPECT_EQ(screen.At(7, 9), c.expected) << std::hex << c.old << " + " << c.colour;
  }
}

TEST(PixelTest, TintMovesEachChannelTowardItsTarget) {
  struct Case {
    uint16_t old;
    unsigned shift;
    int red, green, blue;
    uint16_t expected;
  };
  // Targets are channels scaled by 32, so they run 0 to 992 for red and blue and 0 to 2016 for
  // green. Each channel moves old * 32 by (target - old * 32) >> shift and divides back by 32.
  // Shift 0 lands on the target, and shift 1 goes halfway: white toward black gives 992 - 496 =
  // 496, which is red 15. Shift 31 leaves the pixel as it was.
  const Case cases[] = {
      {0x1234, 0, 992, 2016, 992, 0xFFFF},
      {0x0000, 0, 992, 2016, 992, 0xFFFF},
      {0x0000, 1, 992, 2016, 992, (15 << 11) | (31 << 5) | 15},
      {0xFFFF, 1, 0, 0, 0, (15 << 11) | (31 << 5) | 15},
      {0xFFFF, 0, 0, 0, 0, 0x0000},
      // Red 10 up toward 31, green 40 down toward 0, blue 3 up toward a target
      // between steps: 320+168, 1280-320, 96+101, each divided by 32.
      {(10 << 11) | (40 << 5) | 3, 2, 992, 0, 500, (15 << 11) | (30 << 5) | 6},
      {0x1234, 31, 992, 2016, 992, 0x1234},
  };
  for (const Case& c : cases) {
    TestScreen screen(c.old);
    TintPixel(3, 4, c.shift, screen.Pixels(), c.red, c.green, c.blue);
    EXPECT_EQ(screen.At(3, 4), c.expected) << std::hex << c.old << " shift " << c.shift;
  }
}

// A particle's plus sign is its five pixels tinted one by one: inside the
// screen, on every edge and corner (where the pixels outside are left out)
// and wholly off it.
TEST(TintTest, ACrossIsFiveTintedPixels) {
  const int positions[][2] = {{100, 100}, {1, 1},    {318, 238}, {0, 50},    {319, 50},
                              {50, 0},    {50, 239}, {0, 0},     {319, 239}, {-1, 50},
                              {320, 50},  {50, -1},  {50, 240},  {-2, -2},   {1000, 5}};
  TestScreen crossed, single;
  for (int i = 0; i < kScreenPixels; ++i) {
    // Both screens get the same varied pattern, so they can be compared pixel for pixel after each
    // cross.
    crossed.Pixels()[i] = single.Pixels()[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  }
  for (const auto& at : positions) {
    const int x = at[0], y = at[1];
    // The centre takes the first shift, 1, and the four arms the second, 2.
    TintCross(x, y, 1, 2, crossed.Pixels(), 992, 100, 700);
    // Each of the five pixels is tinted once on its own, so any pixel the cross drops or tints
    // twice makes the screens differ.
    TintPixel(x, y + 1, 2, single.Pixels(), 992, 100, 700);
    TintPixel(x - 1, y, 2, single.Pixels(), 992, 100, 700);
    TintPixel(x, y, 1, single.Pixels(), 992, 100, 700);
    TintPixel(x + 1, y, 2, single.Pixels(), 992, 100, 700);
    TintPixel(x, y - 1, 2, single.Pixels(), 992, 100, 700);
    // The screens carry over between positions, so each cross is checked on top of all earlier
    // ones.
    ASSERT_TRUE(std::equal(crossed.Pixels(), crossed.Pixels() + kScreenPixels, single.Pixels()))
        << "cross at " << x << "," << y;
  }
  // The crosses partly or wholly off the screen must not write into the guard.
  EXPECT_TRUE(crossed.GuardsIntact());
}

TEST(LineTest, PlotsTheBresenhamPixels) {
  struct Case {
    int x0, y0, x1, y1;
    Points points;
  };
  // Each line sets one pixel per step along its longer axis. The 5 by 2 line steps y between x 1
  // and 2 and between 3 and 4, and the reversed line sets the same six pixels.
  const Case cases[] = {
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {10, 10, 7, 13, {{10, 10}, {9, 11}, {8, 12}, {7, 13}}},  // 45 degrees
      {4, 4, 4, 4, {{4, 4}}},
      {3, 8, 3, 5, {{3, 8}, {3, 7}, {3, 6}, {3, 5}}},
  };
  for (const Case& c : cases) {
    TestScreen screen;
    DrawLine(c.x0, c.y0, c.x1, c.y1, 0xF800, screen.Pixels());
    // Changed is a map, so only which pixels were set and their colour are compared, not the order
    // of drawing.
    EXPECT_EQ(screen.Changed(), Plain(c.points, 0xF800))
        << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
  }
}

TEST(LineTest, ClampsEndpointsOntoTheScreen) {
  TestScreen screen;
  // Endpoint x 400 clamps to 319, leaving the 20 pixels from 300 to 319.
  DrawLine(300, 10, 400, 10, 0xFFFF, screen.Pixels());
  Points run;
  for (int x = 300; x <= 319; ++x) run.push_back({x, 10});
  EXPECT_EQ(screen.Changed(), Plain(run, 0xFFFF));

  // Clamping moves the endpoint, not the line: (-10, 0) becomes (0, 0) and
  // the line is steeper than the one asked for.
  screen.Fill(0);
  DrawLine(-10, 0, 10, 20, 0xFFFF, screen.Pixels());
  const Pixels steep = screen.Changed();
  // From (0, 0) to (10, 20) the y axis is longer, so 21 pixels are set, one per row.
  EXPECT_EQ(steep.size(), 21u);
  EXPECT_EQ(steep.count({0, 0}), 1u);
  EXPECT_EQ(steep.count({10, 20}), 1u);
  // The requested line, of slope 1, passes through (5, 15); the clamped one crosses row 15 near x
  // 7.5.
  EXPECT_EQ(steep.count({5, 15}), 0u);

  screen.Fill(0);
  // Both ends clamp, to (0, 239) and (319, 0); x spans 320 pixels and y 240, so x is the long axis
  // and 320 pixels are set.
  DrawLine(-50, 500, 1000, -7, 0xFFFF, screen.Pixels());
  EXPECT_EQ(screen.Changed().size(), 320u);
  EXPECT_EQ(screen.At(0, 239), 0xFFFF);
  EXPECT_EQ(screen.At(319, 0), 0xFFFF);
  EXPECT_TRUE(screen.GuardsIntact());
}

TEST(SmoothLineTest, SpecialCasesDrawThePlainColour) {
  // count pixels from (x0, y0), each one step of (dxStep, dyStep) past the last.
  auto run = [](int x0, int y0, int dxStep, int dyStep, int count) {
    Points points;
    for (int i = 0; i < count; ++i) points.push_back({x0 + i * dxStep, y0 + i * dyStep});
    return points;
  };
  struct Case {
    int x0, y0, x1, y1;
    Points points;
  };
  // Horizontal, vertical and 45-degree lines in either direction, and a single point, draw the
  // plain colour with no blending. The last two cases clamp: x -5 and 400 become 0 and 319, and
  // (330, 250) becomes (319, 239), keeping the diagonal.
  const Case cases[] = {
      {10, 10, 20, 10, run(10, 10, 1, 0, 11)},
      {20, 10, 10, 10, run(10, 10, 1, 0, 11)},
      {7, 30, 7, 20, run(7, 20, 0, 1, 11)},
      {0, 0, 3, 3, run(0, 0, 1, 1, 4)},
      {3, 3, 0, 0, run(0, 0, 1, 1, 4)},
      {3, 0, 0, 3, run(3, 0, -1, 1, 4)},
      {9, 9, 9, 9, {{9, 9}}},
      {-5, 12, 400, 12, run(0, 12, 1, 0, 320)},
      {310, 230, 330, 250, run(310, 230, 1, 1, 10)},
  };
  for (const Case& c : cases) {
    // On grey, any blending would show as a colour other than plain red.
    TestScreen screen(kGrey);
    DrawSmoothLine(c.x0, c.y0, c.x1, c.y1, 0xF800, screen.Pixels());
    EXPECT_EQ(screen.Changed(), Plain(c.points, 0xF800))
        << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
  }
}

TEST(SmoothLineTest, WeightsSplitEachInnerPixelBetweenTwoNeighbours) {
  struct Case {
    uint16_t background, colour;
    int x0, y0, x1, y1;
    Pixels expected;
  };
  // Endpoints take the plain colour. Each inner step along the major axis shares the colour
  // between the two pixels on either side of the exact line, their weights adding up to roughly
  // the whole. For 0,0 to 4,1 on black, (2, 0) and (2, 1) each get about half white.
  const Case cases[] = {
      // x-major, no wrap of the accumulator
      {0x0000,
       0xFFFF,
       0,
       0,
       4,
       1,
       {{{0, 0}, 0xFFFF},
        {{1, 0}, 0xB5D6},
        {{1, 1}, 0x39E7},
        {{2, 0}, 0x7BCF},
        {{2, 1}, 0x7BEF},
        {{3, 0}, 0x39C7},
        {{3, 1}, 0xBDF7},
        {{4, 1}, 0xFFFF}}},
      // x-major; the accumulator wraps at the second and third columns
      {0x0000,
       0xFFFF,
       0,
       0,
       4,
       3,
       {{{0, 0}, 0xFFFF},
        {{1, 0}, 0x39C7},
        {{1, 1}, 0xBDF7},
        {{2, 1}, 0x7BCF},
        {{2, 2}, 0x7BEF},
        {{3, 2}, 0xB5D6},
        {{3, 3}, 0x39E7},
        {{4, 3}, 0xFFFF}}},
      {kGrey,
       0xF800,
       0,
       0,
       4,
       3,
       {{{0, 0}, 0xF800},
        {{1, 0}, 0x9B0C},
        {{1, 1}, 0xD0E3},
        {{2, 1}, 0xBA08},
        {{2, 2}, 0xB1E7},
        {{3, 2}, 0xD104},
        {{3, 3}, 0x92EB},
        {{4, 3}, 0xF800}}},
      // y-major toward the left; at (3, 2) the weight is 0, which on black
      // changes nothing and on grey still takes 1/64 off the background.
      {0x0000,
       0xFFFF,
       5,
       0,
       3,
       4,
       {{{3, 3}, 0x7BEF},
        {{3, 4}, 0xFFFF},
        {{4, 1}, 0x7BEF},
        {{4, 2}, 0xF7DE},
        {{4, 3}, 0x7BCF},
        {{5, 0}, 0xFFFF},
        {{5, 1}, 0x7BCF}}},
      {kGrey,
       0xF800,
       5,
       0,
       3,
       4,
       {{{3, 2}, 0x7BEF},
        {{3, 3}, 0xB1E7},
        {{3, 4}, 0xF800},
        {{4, 1}, 0xB1E7},
        {{4, 2}, 0xF000},
        {{4, 3}, 0xBA08},
        {{5, 0}, 0xF800},
        {{5, 1}, 0xBA08}}},
      // Given upward, the line is swapped and drawn downward: same pixels.
      {kGrey,
       0xF800,
       3,
       4,
       5,
       0,
       {{{3, 2}, 0x7BEF},
        {{3, 3}, 0xB1E7},
        {{3, 4}, 0xF800},
        {{4, 1}, 0xB1E7},
        {{4, 2}, 0xF000},
        {{4, 3}, 0xBA08},
        {{5, 0}, 0xF800},
        {{5, 1}, 0xBA08}}},
  };
  for (const Case& c : cases) {
    TestScreen screen(c.background);
    DrawSmoothLine(c.x0, c.y0, c.x1, c.y1, c.colour, screen.Pixels());
    EXPECT_EQ(screen.Changed(), c.expected) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1
                                            << " on " << std::hex << c.background;
  }
}

TEST(SmoothLineTest, StaysInsideTheEndpointsBoxAndKeepsThemExact) {
  // A fixed seed keeps the 300 random lines the same on every run.
  std::srand(7);
  TestScreen screen;
  for (int i = 0; i < 300; ++i) {
    // x runs from -40 to 359 and y from -40 to 279, so many endpoints fall off the screen.
    const int x0 = std::rand() % 400 - 40, y0 = std::rand() % 320 - 40;
    const int x1 = std::rand() % 400 - 40, y1 = std::rand() % 320 - 40;
    screen.Fill(kGrey);
    DrawSmoothLine(x0, y0, x1, y1, 0x07E0, screen.Pixels());
    // The clamped endpoints must be set exactly, and every changed pixel must lie in their
    // bounding box.
    const int cx0 = std::clamp(x0, 0, 319), cy0 = std::clamp(y0, 0, 239);
    const int cx1 = std::clamp(x1, 0, 319), cy1 = std::clamp(y1, 0, 239);
    EXPECT_EQ(screen.At(cx0, cy0), 0x07E0);
    EXPECT_EQ(screen.At(cx1, cy1), 0x07E0);
    for (const auto& [point, colour] : screen.Changed()) {
      EXPECT_GE(point.first, std::min(cx0, cx1));
      EXPECT_LE(point.first, std::max(cx0, cx1));
      EXPECT_GE(point.second, std::min(cy0, cy1));
      EXPECT_LE(point.second, std::max(cy0, cy1));
    }
  }
  EXPECT_TRUE(screen.GuardsIntact());
}

TEST(CircleTest, PlotsTheMidpointOutline) {
  struct Case {
    int radius;
    Points offsets;
  };
  // Radius 1 gives the four axis points, radius 2 adds the eight at offsets (1, 2) and (2, 1), and
  // radius 3 also adds the diagonals at (2, 2). Each is mirrored into all eight octants with no
  // pixel repeated.
  const Case cases[] = {
      {0, {{0, 0}}},
      {1, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}}},
      {2,
       {{0, 2},
        {0, -2},
        {2, 0},
        {-2, 0},
        {1, 2},
        {-1, 2},
        {1, -2},
        {-1, -2},
        {2, 1},
        {-2, 1},
        {2, -1},
        {-2, -1}}},
      {3,
       {{0, 3},
        {0, -3},
        {3, 0},
        {-3, 0},
        {1, 3},
        {-1, 3},
        {1, -3},
        {-1, -3},
        {3, 1},
        {-3, 1},
        {3, -1},
        {-3, -1},
        {2, 2},
        {-2, 2},
        {2, -2},
        {-2, -2}}},
  };
  for (const Case& c : cases) {
    TestScreen screen;
    DrawCircle(50, 60, c.radius, 0xFFE0, screen.Pixels());
    Points points;
    for (auto [dx, dy] : c.offsets) points.push_back({50 + dx, 60 + dy});
    EXPECT_EQ(screen.Changed(), Plain(points, 0xFFE0)) << "radius " << c.radius;
  }

  TestScreen edge;
  // A circle centred on the bottom-left corner is mostly off the screen. Its top at (0, 209) and
  // right at (30, 239) must still be drawn, with nothing written into the guard.
  DrawCircle(0, 239, 30, 0xFFE0, edge.Pixels());
  EXPECT_EQ(edge.At(0, 209), 0xFFE0);
  EXPECT_EQ(edge.At(30, 239), 0xFFE0);
  EXPECT_TRUE(edge.GuardsIntact());
}

TEST(RectTest, FillsClipToTheScreen) {
  TestScreen screen;
  // The span -2 to 2 clips to 0 to 2, a 3 by 3 block.
  FillRect(-2, -2, 5, 5, 0x001F, screen.Pixels());
  // 318 plus 10 clips to columns 318 and 319 and rows 238 and 239.
  FillRect(318, 238, 10, 10, 0x001F, screen.Pixels());
  // A zero or negative width or height, or a start past the right edge, draws nothing.
  FillRect(100, 100, 0, 5, 0x001F, screen.Pixels());
  FillRect(100, 100, 5, -1, 0x001F, screen.Pixels());
  FillRect(400, 0, 5, 5, 0x001F, screen.Pixels());
  Points points;
  for (int y = 0; y <= 2; ++y)
    for (int x = 0; x <= 2; ++x) points.push_back({x, y});
  for (int y = 238; y <= 239; ++y)
    for (int x = 318; x <= 319; ++x) points.push_back({x, y});
  EXPECT_EQ(screen.Changed(), Plain(points, 0x001F));
  EXPECT_TRUE(screen.GuardsIntact());
}

TEST(RectTest, CentredFillBlendsEveryPixelOnce) {
  TestScreen screen(kGrey);
  // Corner (10 - 2, 10 - 2): an odd width loses its half pixel to the right.
  FillRectBlendCentred(10, 10, 5, 4, 0x0841, 1, screen.Pixels());
  Points points;
  for (int y = 8; y <= 11; ++y)
    for (int x = 8; x <= 12; ++x) points.push_back({x, y});
  EXPECT_EQ(screen.Changed(), Plain(points, 0x4A49));

  screen.Fill(kGrey);
  // Columns 317 to 326 clip to 317 to 319, and rows -1 to 1 clip to 0 and 1, giving 3 by 2 pixels.
  FillRectBlend(317, -1, 10, 3, 0x0841, 1, screen.Pixels());
  EXPECT_EQ(screen.Changed().size(), 3u * 2u);
  EXPECT_TRUE(screen.GuardsIntact());
}

// Over every 16-bit background, a blended fill is the colour plus the old
// pixel dimmed by the shift, each channel on its own and capped at its top,
// whether or not the colour lets a channel reach the cap (the panel colours
// fill blue and never overflow red or green; the others can).
TEST(RectTest, BlendedFillAddsEachChannelAndCapsItOverEveryBackground) {
  TestScreen screen;
  // The first 65536 pixels hold every 16-bit value once as a background; past that the cast wraps
  // and the values repeat.
  for (int i = 0; i < kScreenPixels; ++i) screen.Pixels()[i] = static_cast<uint16_t>(i);
  // The original backgrounds are kept so the screen can be restored before each colour and shift.
  const std::vector<uint16_t> every(screen.Pixels(), screen.Pixels() + kScreenPixels);
  const uint16_t colours[] = {kPanelFill, kPanelEdge, 0x0841, 0xF81F, 0x07E0, 0x8410, 0xFFFF, 0};
  for (uint16_t colour : colours) {
    for (unsigned shift : {0u, 1u, 3u, 5u}) {
      std::copy(every.begin(), every.end(), screen.Pixels());
      FillRectBlend(0, 0, kScreenWidth, kScreenHeight, colour, shift, screen.Pixels());
      int wrong = 0;
      // Stops after three wrong pixels so a failure stays readable.
      for (int i = 0; i < kScreenPixels && wrong < 3; ++i) {
        const unsigned old = every[i];
        // The colour's channel plus the old channel shifted right, capped at 31 for red and blue
        // and 63 for green.
        const unsigned red = std::min(31u, (colour >> 11) + ((old >> 11) >> shift));
        const unsigned green = std::min(63u, ((colour >> 5) & 63u) + (((old >> 5) & 63u) >> shift));
        const unsigned blue = std::min(31u, (colour & 31u) + ((old & 31u) >> shift));
        const auto expected = static_cast<uint16_t>((red << 11) | (green << 5) | blue);
        if (screen.Pixels()[i] != expected) {
          ++wrong;
          ADD_FAILURE() << std::hex << "colour " << colour << " shift " << shift << " over " << old
                        << ": " << screen.Pixels()[i] << ", expected " << expected;
        }
      }
    }
  }
  EXPECT_TRUE(screen.GuardsIntact());
}

// A panel's fill goes two pixels at a time from the first even column: fills
// starting and ending at odd and even columns, one pixel wide too, blend
// exactly their own pixels, each once.
TEST(RectTest, BlendedFillOfAnySpanBlendsExactlyItsPixels) {
  TestScreen screen;
  // A varied pattern, so a blend applied to the wrong pixel or applied twice shows up.
  for (int i = 0; i < kScreenPixels; ++i) screen.Pixels()[i] = static_cast<uint16_t>(i * 40503u);
  const std::vector<uint16_t> before(screen.Pixels(), screen.Pixels() + kScreenPixels);
  // Left edges of both parities, plus 316 and 317, where widths of 5 and 9 run off the right edge.
  for (int left : {0, 1, 2, 3, 316, 317}) {
    for (int width : {1, 2, 3, 4, 5, 9}) {
      std::copy(before.begin(), before.end(), screen.Pixels());
      FillRectBlend(left, 5, width, 2, kPanelFill, 3, screen.Pixels());
      // Rows 4 and 7 lie just outside the two filled rows and must stay untouched.
      for (int y = 4; y <= 7; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          const unsigned old = before[y * kScreenWidth + x];
          const unsigned fill = kPanelFill;
          const bool inside = x >= left && x < left + width && y >= 5 && y <= 6;
          const unsigned red = std::min(31u, (fill >> 11) + ((old >> 11) >> 3));
          const unsigned green = std::min(63u, ((fill >> 5) & 63u) + (((old >> 5) & 63u) >> 3));
          const unsigned blue = std::min(31u, (fill & 31u) + ((old & 31u) >> 3));
          const auto blended = static_cast<uint16_t>((red << 11) | (green << 5) | blue);
          ASSERT_EQ(screen.At(x, y), inside ? blended : static_cast<uint16_t>(old))
              << "fill from " << left << ", " << width << " wide, at " << x << "," << y;
        }
      }
    }
  }
  EXPECT_TRUE(screen.GuardsIntact());
}

TEST(RectTest, OutlineCoversOneMorePixelEachWay) {
  TestScreen screen;
  // From (2, 3) with width 4 and height 2, the outline covers columns 2 to 6 and rows 3 to 5.
  DrawRect(2, 3, 4, 2, 0xFFFF, screen.Pixels());
  EXPECT_EQ(screen.Changed(), Plain({{2, 3},
                                     {3, 3},
                                     {4, 3},
                                     {5, 3},
                                     {6, 3},
                                     {2, 4},
                                     {6, 4},
                                     {2, 5},
                                     {3, 5},
                                     {4, 5},
                                     {5, 5},
                                     {6, 5}},
                                    0xFFFF));
  // Off-screen sides are clamped onto the edge, like every line.
  screen.Fill(0);
  // The right and bottom sides, at 330 and 250, are clamped onto column 319 and row 239.
  DrawRect(310, 230, 20, 20, 0xFFFF, screen.Pixels());
  EXPECT_EQ(screen.At(319, 235), 0xFFFF);
  EXPECT_EQ(screen.At(315, 239), 0xFFFF);
}

TEST(RectTest, BlendedOutlineBlendsEachPixelOnce) {
  // Unlike DrawRect, the blended outline spans exactly its size: columns 18 to 21 and rows 19 to
  // 21.
  TestScreen screen(kGrey);
  DrawRectBlendCentred(20, 20, 4, 3, 0x0841, 1, screen.Pixels());  // corner (18, 19)
  // Blended once the pixel is 0x4A49; a corner blended twice would be 0x2965.
  EXPECT_EQ(screen.Changed(), Plain({{18, 19},
                                     {19, 19},
                                     {20, 19},
                                     {21, 19},
                                     {18, 20},
                                     {21, 20},
                                     {18, 21},
                                     {19, 21},
                                     {20, 21},
                                     {21, 21}},
                                    0x4A49));
}

TEST(PanelTest, TwoPixelEdgeAroundTheFill) {
  for (uint16_t background : {uint16_t{0xFFFF}, kGrey}) {
    TestScreen screen(background);
    // Centred on (10, 10): 8 wide from 10 - 4 and 6 high from 10 - 3, as the ring ranges below
    // show.
    DrawPanel(10, 10, 8, 6, kPanelEdge, kPanelFill, screen.Pixels());
    // Edge and fill are both blended over the background, so the expected values depend on it.
    const uint16_t edge = background == 0xFFFF ? 0xBDFF : 0xB59F;
    const uint16_t fill = background == 0xFFFF ? 0x6B7F : 0x631F;
    // Outer ring x 6..13, y 7..12; inner ring x 7..12, y 8..11; fill x 8..11, y 9..10.
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inOuter = x >= 6 && x <= 13 && y >= 7 && y <= 12;
        const bool inFill = x >= 8 && x <= 11 && y >= 9 && y <= 10;
        const uint16_t expected = inFill ? fill : (inOuter ? edge : background);
        EXPECT_EQ(screen.At(x, y), expected) << x << "," << y << " on " << std::hex << background;
      }
    }
  }
}

}  // namespace
