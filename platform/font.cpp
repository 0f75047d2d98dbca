// The built-in vector font: 40 glyphs of straight strokes on a 5 x 7 grid
// (the comma's tail reaches row 7), drawn with the anti-aliased line.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/draw.h"

namespace {

// Must agree with the entries of kGlyphPolylines and kDesignedStrokeCounts and with the indices
// GlyphIndex returns: 26 letters, 10 digits, 4 punctuation marks.
constexpr int kGlyphCount = 40;

// Each glyph as polylines: "0,6-0,1-1,0" is the strokes (0,6)-(0,1) and
// (0,1)-(1,0); polylines are separated by semicolons. Strokes are drawn in
// the order written, which matters where anti-aliased strokes overlap.
constexpr const char* kGlyphPolylines[kGlyphCount] = {
    "0,6-0,1-1,0-3,0-4,1-4,6; 4,3-0,3",                                      // A
    "0,0-0,6-3,6-4,5-4,4-3,3-0,3; 3,3-4,2-4,1-3,0-0,0",                      // B
    "4,1-3,0-1,0-0,1-0,5-1,6-3,6-4,5",                                       // C
    "0,0-0,6-3,6-4,5-4,1-3,0-0,0",                                           // D
    "0,0-0,6-4,6; 0,3-3,3; 0,0-4,0",                                         // E
    "0,0-0,6; 0,3-3,3; 0,0-4,0",                                             // F
    "4,1-3,0-1,0-0,1-0,5-1,6-3,6-4,5-4,3-2,3",                               // G
    "0,6-0,0; 0,3-4,3; 4,0-4,6",                                             // H
    "4,0-0,0; 2,0-2,6; 0,6-4,6",                                             // I
    "4,0-4,5-3,6-1,6-0,5-0,4",                                               // J
    "0,0-0,6; 0,3-2,3-4,5; 2,3-4,1; 4,6-4,5; 4,0-4,1",                       // K
    "0,0-0,6-4,6",                                                           // L
    "0,0-0,6; 4,0-4,6; 0,0-2,3; 4,0-2,3",                                    // M
    "0,0-0,6; 4,0-4,6; 0,0-4,6",                                             // N
    "4,1-3,0-1,0-0,1-0,5-1,6-3,6-4,5-4,1",                                   // O
    "0,6-0,0-3,0-4,1-4,2-3,3-0,3",                                           // P
    "4,1-3,0-1,0-0,1-0,5-1,6-3,6-4,5-4,1; 2,4-4,6",                          // Q
    "0,6-0,0-3,0-4,1-4,2-3,3-0,3; 3,3-4,6",                                  // R
    "4,1-3,0-1,0-0,1-0,2-1,3-3,3-4,4-4,5-3,6-1,6-0,5",                       // S
    "0,0-4,0; 2,0-2,6",                                                      // T
    "0,0-0,5-1,6-3,6-4,5-4,0",                                               // U
    "0,0-0,3-2,6-4,3-4,0",                                                   // V
    "0,0-0,6-2,4-4,6-4,0",                                                   // W
    "0,0-0,1-4,5-4,6; 4,0-4,1-0,5-0,6",                                      // X
    "0,0-0,2-2,3-2,6; 4,0-4,2-2,3",                                          // Y
    "0,0-4,0-4,1-0,5-0,6-4,6",                                               // Z
    "4,1-3,0-1,0-0,1-0,5-1,6-3,6-4,5-4,1-0,5",                               // 0
    "1,1-2,0-2,6; 1,6-3,6",                                                  // 1
    "0,1-1,0-3,0-4,1-4,2-0,6-4,6",                                           // 2
    "0,1-1,0-3,0-4,1-4,2-3,3-2,3; 3,3-4,4-4,5-3,6-1,6-0,5",                  // 3
    "0,0-0,3-4,3; 3,0-3,6",                                                  // 4
    "4,0-0,0-0,2-3,2-4,3-4,5-3,6-1,6-0,5",                                   // 5
    "4,1-3,0-1,0-0,1-0,5-1,6-3,6-4,5-4,4-3,3-0,3",                           // 6
    "0,0-4,0-2,6",                                                           // 7
    "4,1-3,0-1,0-0,1-0,2-1,3-0,4-0,5-1,6-3,6-4,5-4,4-3,3-4,2-4,1; 1,3-3,3",  // 8
    "0,5-1,6-3,6-4,5-4,1-3,0-1,0-0,1-0,2-1,3-4,3",                           // 9
    "2,5-2,6",                                                               // .
    "1,0-1,1; 3,0-3,1",                                                      // "
    "2,0-2,1; 2,5-2,6",                                                      // :
    "1,6-0,7",                                                               // ,
};

// Stroke counts of the glyphs as designed; the table above must yield them.
constexpr int kDesignedStrokeCounts[kGlyphCount] = {6, 10, 7, 6, 4,  3, 9,  3,  3, 5, 6, 2, 4, 3,
                                                    8, 6,  9, 7, 11, 2, 5,  4,  4, 6, 5, 5, 9, 3,
                                                    6, 11, 3, 8, 10, 2, 15, 10, 1, 2, 2, 1};

// The sum of kDesignedStrokeCounts; BuildFont cannot store more, and the static_assert checks that
// parsing yields exactly this many.
constexpr int kStrokeTotal = 226;

// One straight segment in grid units; each coordinate is a single digit when parsed, so it fits a
// byte. It is scaled only when drawn.
struct Stroke {
  uint8_t x0, y0, x1, y1;
};

struct Font {
  std::array<Stroke, kStrokeTotal> strokes{};
  // The 41st entry closes the last glyph's range, so first[g+1] exists for every g.
  std::array<uint16_t, kGlyphCount + 1> first{};  // glyph g is strokes first[g]..first[g+1]-1
};

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Parses the polylines once, at compile time; a malformed entry makes the
// build fail through the checks below rather than draw a wrong glyph.
constexpr Font BuildFont() {
  // This empty font is also what every parse failure returns. Its first[] is all zero, so every
  // glyph's count comes out 0 and the static_assert rejects it.
  Font font{};
  int count = 0;
  for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
    // Set before this glyph's strokes are added, so a glyph that yields none gets an empty range.
    font.first[glyph] = static_cast<uint16_t>(count);
    const char* p = kGlyphPolylines[glyph];
    bool havePrevious = false;
    int px = 0, py = 0;
    while (*p != '\0') {
      // Spaces and hyphens only separate points. Joining comes from havePrevious, which links each
      // point to the one before it.
      if (*p == ' ' || *p == '-') {
        ++p;
        continue;
      }
      if (*p == ';') {
        // Lifts the pen: the next point starts a new polyline instead of joining the last one.
        havePrevious = false;
        ++p;
        continue;
      }
      // A point: digit, comma, digit.
      if (!IsDigit(p[0]) || p[1] != ',' || !IsDigit(p[2])) return Font{};
      const int x = p[0] - '0';
      const int y = p[2] - '0';
      p += 3;
      if (havePrevious) {
        // Keeps writes inside the fixed array: one stroke too many returns an empty font.
        if (count >= kStrokeTotal) return Font{};
        font.strokes[count++] = Stroke{static_cast<uint8_t>(px), static_cast<uint8_t>(py),
                                       static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
      }
      px = x;
      py = y;
      havePrevious = true;
    }
  }
  font.first[kGlyphCount] = static_cast<uint16_t>(count);
  return font;
}

// constexpr makes the parse run during compilation, so no string is parsed when text is drawn.
constexpr Font kFont = BuildFont();

// Checks each glyph separately, so a dropped or added point fails the build even if the total
// still happens to match.
constexpr bool StrokeCountsMatch() {
  for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
    if (kFont.first[glyph + 1] - kFont.first[glyph] != kDesignedStrokeCounts[glyph]) return false;
  }
  return kFont.first[kGlyphCount] == kStrokeTotal;
}
static_assert(StrokeCountsMatch(), "glyph table does not yield the designed strokes");

// -1 for every byte without a glyph: it draws nothing but still advances.
int GlyphIndex(char c) {
  // Only upper-case letters have glyphs, so 'a' draws nothing. Digits follow the letters at 26..35
  // in table order.
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  // The four punctuation glyphs take 36..39, in the order of the table.
  switch (c) {
    case '.':
      return 36;
    case '"':
      return 37;
    case ':':
      return 38;
    case ',':
      return 39;
    default:
      return -1;
  }
}

// Scale is in 1/256 of a pixel per grid unit, so this is six grid units per character (3 * scale /
// 128). Example: scale 512 gives (1536 >> 7) = 12 pixels.
inline int Advance(uint16_t scale) {
  return (scale * 3) >> 7;
}

}  // namespace

void DrawGlyph(char c, int x, int y, uint16_t colour, uint16_t* buffer, uint16_t scale) {
  const int glyph = GlyphIndex(c);
  if (glyph < 0) return;
  // Each grid coordinate is multiplied by scale and shifted right 8 bits, so scale 256 is one
  // pixel per grid unit. Example: point (4,6) at scale 512 lands at (x+8, y+12).
  const int s = scale;
  for (int i = kFont.first[glyph]; i < kFont.first[glyph + 1]; ++i) {
    const Stroke& stroke = kFont.strokes[i];
    DrawSmoothLine(x + ((stroke.x0 * s) >> 8), y + ((stroke.y0 * s) >> 8),
                   x + ((stroke.x1 * s) >> 8), y + ((stroke.y1 * s) >> 8), colour, buffer);
  }
}

void DrawText(const char* text, int x, int y, uint16_t colour, uint16_t* buffer, uint16_t scale) {
  const int advance = Advance(scale);
  // The pen moves the same distance for every byte, including those without a glyph, so a space
  // leaves a gap one character wide.
  for (int pen = x; *text != '\0'; ++text, pen += advance) {
    DrawGlyph(*text, pen, y, colour, buffer, scale);
  }
}

void DrawTextCentred(const char* text, int cx, int cy, uint16_t colour, uint16_t* buffer,
                     uint16_t scale) {
  const int length = static_cast<int>(std::strlen(text));
  // Example: 5 characters at scale 256 advance 6 pixels each, a width of 30, so the text starts 15
  // pixels left of cx.
  const int x = cx - (length * Advance(scale)) / 2;
  // Centres on the glyph height of 7 grid units. At scale 256 that is (1792 >> 8) = 7, and integer
  // halving lifts the text 3 rows.
  const int y = cy - ((7 * scale) >> 8) / 2;
  DrawText(text, x, y, colour, buffer, scale);
}

void DrawTextBold(const char* text, int x, int y, uint16_t colour, uint16_t* buffer,
                  uint16_t scale) {
  DrawText(text, x, y, colour, buffer, scale);
  // The second pass, one pixel to the right, thickens vertical and slanted strokes. Horizontal
  // ones only grow one pixel longer.
  DrawText(text, x + 1, y, colour, buffer, scale);
}

void DrawTextCentredBold(const char* text, int cx, int cy, uint16_t colour, uint16_t* buffer,
                         uint16_t scale) {
  DrawTextCentred(text, cx, cy, colour, buffer, scale);
  // Each pass centres on its own cx, so the bold text is one pixel wider than its centring allows
  // for.
  DrawTextCentred(text, cx + 1, cy, colour, buffer, scale);
}
