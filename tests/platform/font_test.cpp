/*
 * Checks the glyph and text drawing calls by drawing onto a fresh TestScreen and comparing the
 * result with pixel lists, pinned hashes or a second screen built from simpler calls. Scale is
 * given in 256ths: 256 draws the stroke grid as it is, 512 doubles it and 384 takes it one and a
 * half times. Exact pixel lists cover glyphs made of plain strokes, and the rest of the font is
 * pinned by hash. Pen advance, centring and bold are each checked as equal to plain DrawGlyph or
 * DrawText calls at worked-out positions.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/draw.h"
#include "platform/test_screen.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Shifts cell-relative points to screen positions; the glyph cases pass the same (40, 50) corner
// to DrawGlyph.
Points Offset(const Points& points, int x, int y) {
  Points moved;
  for (auto [px, py] : points) moved.push_back({x + px, y + py});
  return moved;
}

// Both ends are inclusive, so Column(0, 0, 6) gives the seven points (0,0) to (0,6), and Row works
// the same way across.
Points Column(int x, int y0, int y1) {
  Points points;
  for (int y = y0; y <= y1; ++y) points.push_back({x, y});
  return points;
}

Points Row(int y, int x0, int x1) {
  Points points;
  for (int x = x0; x <= x1; ++x) points.push_back({x, y});
  return points;
}

// Concatenates the strokes of one glyph in the order given.
Points Join(std::initializer_list<Points> parts) {
  Points all;
  for (const Points& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Glyphs made only of straight and diagonal strokes draw in the plain colour,
// so their pixels can be written down from the strokes.
TEST(GlyphTest, AxisAlignedGlyphsPlotTheirStrokes) {
  struct Case {
    char c;
    uint16_t scale;
    Points points;  // relative to the cell's corner
  };
  const Case cases[] = {
      {'L', 256, Join({Column(0, 0, 6), Row(6, 0, 4)})},
      {'T', 256, Join({Row(0, 0, 4), Column(2, 0, 6)})},
      {'E', 256, Join({Column(0, 0, 6), Row(6, 0, 4), Row(3, 0, 3), Row(0, 0, 4)})},
      {'H', 256, Join({Column(0, 0, 6), Row(3, 0, 4), Column(4, 0, 6)})},
      {'.', 256, Column(2, 5, 6)},
      {':', 256, Join({Column(2, 0, 1), Column(2, 5, 6)})},
      {'"', 256, Join({Column(1, 0, 1), Column(3, 0, 1)})},
      {',', 256, {{1, 6}, {0, 7}}},
      {'L', 512, Join({Column(0, 0, 12), Row(12, 0, 8)})},
      // At 1.5 times each grid coordinate is scaled and rounded down on its
      // own: 0, 1, 3, 4, 6 across and 9 for the bottom row.
      {'H', 384, Join({Column(0, 0, 9), Row(4, 0, 6), Column(6, 0, 9)})},
  };
  for (const Case& c : cases) {
    TestScreen screen;
    // Each case gets its own screen, so Changed holds only that glyph's pixels.
    DrawGlyph(c.c, 40, 50, 0xFFE0, screen.Pixels(), c.scale);
    EXPECT_EQ(screen.Changed(), Plain(Offset(c.points, 40, 50), 0xFFE0))
        << "'" << c.c << "' at scale " << c.scale;
  }
}

TEST(GlyphTest, BytesWithoutAGlyphDrawNothing) {
  TestScreen screen;
  // Lower-case letters, the space, some punctuation and two bytes outside printable ASCII have no
  // glyph, and none of them may write a pixel.
  for (const char* text : {"a", "z", " ", "#", "!", "-", "\xC9", "\x7F"}) {
    DrawGlyph(text[0], 10, 10, 0xFFFF, screen.Pixels(), 256);
  }
  // Every byte of this string is lower case or a space, so the whole call must draw nothing.
  DrawText("lower case only", 10, 30, 0xFFFF, screen.Pixels(), 256);
  EXPECT_TRUE(screen.Changed().empty());
}

// The whole font, drawn and checked by eye once, then pinned by hash: any
// change to a stroke, the stroke order or the anti-aliasing shows here.
TEST(GlyphTest, FontRendersAsApproved) {
  struct Case {
    uint16_t scale;
    uint64_t hash;
  };
  const Case cases[] = {{256, 0xe75890035b3aebf1ull}, {512, 0xc337a9298c7fb974ull}};
  for (const Case& c : cases) {
    TestScreen screen;
    // The second line starts one text row lower: (9 × 256) >> 8 = 9 pixels at scale 256 and 18 at
    // 512.
    const int rowHeight = (9 * c.scale) >> 8;
    DrawText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, 2, 0xFFFF, screen.Pixels(), c.scale);
    DrawText("0123456789.\":,", 2, 2 + rowHeight, 0xFFFF, screen.Pixels(), c.scale);
    EXPECT_EQ(screen.Hash(), c.hash) << "scale " << c.scale << ": 0x" << std::hex << screen.Hash();
  }

  // Text over a panel: the anti-aliased strokes blend with a coloured ground.
  TestScreen screen(0x0010);
  // The panel is drawn before the text, so the hash covers strokes blended over the panel colours
  // as well as over the screen's 0x0010 ground.
  DrawPanel(160, 120, 240, 80, kPanelEdge, kPanelFill, screen.Pixels());
  DrawTextCentredBold("PAUSED", 160, 100, kWhite, screen.Pixels(), 512);
  DrawTextCentred("RESUME: LEVEL 07, \"OK\".", 160, 125, 0xFFE0, screen.Pixels(), 256);
  EXPECT_EQ(screen.Hash(), 0x6aab3635c8edb130ull) << std::hex << "panel: 0x" << screen.Hash();
}

TEST(TextTest, EveryByteAdvancesThePen) {
  struct Case {
    const char* text;
    uint16_t scale;
    int advance;
  };
  // B must land two advances after A, because the middle byte advances the pen whether or not it
  // has a glyph. Each expected advance equals (6 × scale) >> 8; at 300 that is 1800 >> 8 = 7.
  const Case cases[] = {
      {"A B", 256, 6},
      {"AxB", 256, 6},
      {"A#B", 512, 12},
      {"A\xC9"
       "B",
       300, 7},
  };
  for (const Case& c : cases) {
    TestScreen text, glyphs;
    DrawText(c.text, 20, 30, 0xFFFF, text.Pixels(), c.scale);
    DrawGlyph('A', 20, 30, 0xFFFF, glyphs.Pixels(), c.scale);
    DrawGlyph('B', 20 + 2 * c.advance, 30, 0xFFFF, glyphs.Pixels(), c.scale);
    EXPECT_TRUE(text == glyphs) << c.text << " at scale " << c.scale;
  }
}

TEST(TextTest, CentredTextStartsHalfItsWidthLeftAndHalfItsHeightUp) {
  struct Case {
    const char* text;
    uint16_t scale;
    int cx, cy, x, y;
  };
  // The expected corners fit a width of 6 per character and a height of 7 at scale 256. Ten
  // letters are 60 wide, so x = 160 − 30 = 130 and y = 100 − 3 = 97; at 512 both offsets double,
  // giving 100 and 93.
  const Case cases[] = {
      {"ABCDEFGHIJ", 256, 160, 100, 130, 97},
      {"ABCDEFGHIJ", 512, 160, 100, 100, 93},
      {"ABC", 256, 50, 50, 41, 47},
      {"A", 512, 50, 50, 44, 43},
  };
  for (const Case& c : cases) {
    TestScreen centred, placed;
    DrawTextCentred(c.text, c.cx, c.cy, 0xFFFF, centred.Pixels(), c.scale);
    DrawText(c.text, c.x, c.y, 0xFFFF, placed.Pixels(), c.scale);
    EXPECT_TRUE(centred == placed) << c.text << " at scale " << c.scale;
  }
}

TEST(TextTest, BoldDrawsTheTextTwiceOnePixelApart) {
  TestScreen bold, twice;
  DrawTextBold("ZV 07", 10, 10, 0xF81F, bold.Pixels(), 256);
  DrawTextCentredBold("MENU", 160, 60, 0xF81F, bold.Pixels(), 512);
  DrawText("ZV 07", 10, 10, 0xF81F, twice.Pixels(), 256);
  DrawText("ZV 07", 11, 10, 0xF81F, twice.Pixels(), 256);
  DrawTextCentred("MENU", 160, 60, 0xF81F, twice.Pixels(), 512);
  DrawTextCentred("MENU", 161, 60, 0xF81F, twice.Pixels(), 512);
  EXPECT_TRUE(bold == twice);
  // The copy drawn at x = 11 reaches column 15, one past 14, which is the last grid column (10 +
  // 4) of the first copy, so this pixel shows the second copy was drawn.
  EXPECT_EQ(bold.At(14, 10), 0xF81F);
  EXPECT_EQ(bold.At(15, 10), 0xF81F);
}

}  // namespace
