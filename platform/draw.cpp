#include "platform/draw.h"

#include <algorithm>
#include <cstdlib>

#include "platform/hardware.h"
#include "platform/pixel_rows.h"

namespace {

inline bool Inside(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(kScreenWidth) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(kScreenHeight);
}

inline int ClampTo(int value, int maximum) {
  return value < 0 ? 0 : (value > maximum ? maximum : value);
}

// The part of [start, start + length) that lies in [0, limit); empty when
// low >= high. Wide arithmetic so that no argument can overflow.
inline void ClipSpan(int start, int length, int limit, int& low, int& high) {
  const long long end = static_cast<long long>(start) + length;
  low = start < 0 ? 0 : start;
  high = end > limit ? limit : static_cast<int>(end);
}

// Additive blend: the colour plus the old pixel dimmed by the shift, each
// channel saturating. The channels are spread apart in one 32-bit word (green
// in the upper half) so that all three are dimmed, added and capped at once;
// the panels of every menu blend tens of thousands of pixels a frame.
class Blender {
 public:
  Blender(uint16_t colour, unsigned shift)
      : colour(Spread(colour)),
        shift(shift),
        dimmedFields(((0x1Fu >> shift) << 11) | (0x1Fu >> shift) | ((0x3Fu >> shift) << 21)),
        colour16(colour) {
    plain = true;
    plainMask = 0;
    const struct { unsigned position, maximum; } channels[] = {{11, 0x1F}, {5, 0x3F}, {0, 0x1F}};
    for (const auto& channel : channels) {
      const unsigned value = (colour >> channel.position) & channel.maximum;
      const unsigned dimmedMaximum = channel.maximum >> shift;
      if (value + dimmedMaximum <= channel.maximum) {
        plainMask |= dimmedMaximum << channel.position;
      } else if (value != channel.maximum) {
        plain = false;
      }
    }
  }

  // Whether no channel can saturate except one the colour already fills:
  // then the blend is one masked add (AddDimmed), which equals the saturating
  // one for every old pixel. True for the panel colours.
  bool Plain() const { return plain; }
  uint16_t AddDimmed(uint16_t old) const {
    return static_cast<uint16_t>(colour16 + ((old >> shift) & plainMask));
  }
  // AddDimmed on both pixels of a word-aligned pair at once: the bits the
  // shift brings down from the upper pixel fall outside the mask, and no
  // masked add carries out of its field, so the halves stay apart.
  uint32_t AddDimmedPair(uint32_t old) const {
    return (colour16 | (uint32_t{colour16} << 16)) +
           ((old >> shift) & (plainMask | (plainMask << 16)));
  }

  uint16_t operator()(uint16_t old) const {
    const uint32_t sum = colour + ((Spread(old) >> shift) & dimmedFields);
    // A field that overflowed has its carry bit set just above it; turn the
    // carry into a full field.
    const uint32_t redBlueCarry = sum & 0x00010020u;
    const uint32_t greenCarry = sum & 0x08000000u;
    const uint32_t full = (redBlueCarry - (redBlueCarry >> 5)) | (greenCarry - (greenCarry >> 6));
    const uint32_t result = (sum | full) & kFields;
    return static_cast<uint16_t>(result | (result >> 16));
  }

 private:
  static constexpr uint32_t kFields = 0x07E0F81Fu;
  static uint32_t Spread(uint16_t pixel) { return (pixel | (uint32_t{pixel} << 16)) & kFields; }

  uint32_t colour;
  unsigned shift;
  uint32_t dimmedFields;
  uint16_t colour16;
  bool plain;
  unsigned plainMask;  // the dimmed fields of the channels that can take an add
};

// One anti-aliased pixel: weight W of 64 of the colour over 63 - W of 64 of
// the old pixel, each term rounded down on its own.
inline uint16_t Weighted(uint16_t old, uint16_t colour, unsigned weight) {
  const unsigned colourScale = 4u * weight;
  unsigned red = (((colour >> 11) << 8) * colourScale) >> 16;
  unsigned green = ((((colour >> 5) & 63u) << 8) * colourScale) >> 16;
  unsigned blue = (((colour & 31u) << 8) * colourScale) >> 16;
  // A black background adds nothing, and most lines are drawn over black.
  if (old != 0) {
    const unsigned oldScale = 4u * (63u - weight);
    red += (((old >> 11) << 8) * oldScale) >> 16;
    green += ((((old >> 5) & 63u) << 8) * oldScale) >> 16;
    blue += (((old & 31u) << 8) * oldScale) >> 16;
  }
  return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

inline void PlotWeighted(uint16_t* pixel, uint16_t colour, unsigned weight) {
  *pixel = Weighted(*pixel, colour, weight);
}

// Moves one channel, scaled by 32, toward its target by the shifted distance.
inline int TintChannel(int value, int target, unsigned shift) {
  if (value > target) return value - ((value - target) >> shift);
  return value + ((target - value) >> shift);
}

}  // namespace

void PutPixel(int x, int y, uint16_t colour, uint16_t* buffer) {
  if (Inside(x, y)) buffer[y * kScreenWidth + x] = colour;
}

uint16_t GetPixel(int x, int y, const uint16_t* buffer) {
  return Inside(x, y) ? buffer[y * kScreenWidth + x] : 0;
}

void BlendPixel(int x, int y, uint16_t colour, unsigned shift, uint16_t* buffer) {
  if (!Inside(x, y)) return;
  uint16_t* pixel = buffer + y * kScreenWidth + x;
  *pixel = Blender(colour, shift)(*pixel);
}

namespace {

inline void TintAt(uint16_t* pixel, unsigned shift, int targetRed, int targetGreen,
                   int targetBlue) {
  const unsigned old = *pixel;
  const int red = TintChannel(static_cast<int>(old >> 11) * 32, targetRed, shift);
  const int green = TintChannel(static_cast<int>(old & 0x07E0u), targetGreen, shift);
  const int blue = TintChannel(static_cast<int>(old & 31u) * 32, targetBlue, shift);
  // Masks keep a target beyond its channel's range from spilling into the
  // next channel.
  const unsigned tinted = ((static_cast<unsigned>(red >> 5) & 31u) << 11) |
                          (static_cast<unsigned>(green) & 0x07E0u) |
                          (static_cast<unsigned>(blue >> 5) & 31u);
  *pixel = static_cast<uint16_t>(tinted);
}

}  // namespace

void TintPixel(int x, int y, unsigned shift, uint16_t* buffer, int targetRed, int targetGreen,
               int targetBlue) {
  if (!Inside(x, y)) return;
  TintAt(buffer + y * kScreenWidth + x, shift, targetRed, targetGreen, targetBlue);
}

void TintCross(int x, int y, unsigned centreShift, unsigned armShift, uint16_t* buffer,
               int targetRed, int targetGreen, int targetBlue) {
  // Away from the edges no pixel needs its own test.
  if (static_cast<unsigned>(x - 1) < static_cast<unsigned>(kScreenWidth - 2) &&
      static_cast<unsigned>(y - 1) < static_cast<unsigned>(kScreenHeight - 2)) {
    uint16_t* centre = buffer + y * kScreenWidth + x;
    TintAt(centre + kScreenWidth, armShift, targetRed, targetGreen, targetBlue);
    TintAt(centre - 1, armShift, targetRed, targetGreen, targetBlue);
    TintAt(centre, centreShift, targetRed, targetGreen, targetBlue);
    TintAt(centre + 1, armShift, targetRed, targetGreen, targetBlue);
    TintAt(centre - kScreenWidth, armShift, targetRed, targetGreen, targetBlue);
    return;
  }
  TintPixel(x, y + 1, armShift, buffer, targetRed, targetGreen, targetBlue);
  TintPixel(x - 1, y, armShift, buffer, targetRed, targetGreen, targetBlue);
  TintPixel(x, y, centreShift, buffer, targetRed, targetGreen, targetBlue);
  TintPixel(x + 1, y, armShift, buffer, targetRed, targetGreen, targetBlue);
  TintPixel(x, y - 1, armShift, buffer, targetRed, targetGreen, targetBlue);
}

void DrawLine(int x0, int y0, int x1, int y1, uint16_t colour, uint16_t* buffer) {
  x0 = ClampTo(x0, kScreenWidth - 1);
  x1 = ClampTo(x1, kScreenWidth - 1);
  y0 = ClampTo(y0, kScreenHeight - 1);
  y1 = ClampTo(y1, kScreenHeight - 1);
  const int dx = std::abs(x1 - x0);
  const int sx = x1 >= x0 ? 1 : -1;
  const int dy = std::abs(y1 - y0);
  const int sy = y1 >= y0 ? 1 : -1;
  // Both endpoints are on the screen and the steps never pass them, so the
  // plots need no test.
  uint16_t* pixel = buffer + y0 * kScreenWidth + x0;
  const int rowStep = sy * kScreenWidth;
  *pixel = colour;
  if (2 * dy < 2 * dx) {
    int err = 2 * dy - dx;
    while (x0 != x1) {
      x0 += sx;
      pixel += sx;
      if (err >= 0) {
        pixel += rowStep;
        err -= 2 * dx;
      }
      *pixel = colour;
      err += 2 * dy;
    }
  } else {
    int err = 2 * dx - dy;
    while (y0 != y1) {
      y0 += sy;
      pixel += rowStep;
      if (err >= 0) {
        pixel += sx;
        err -= 2 * dy;
      }
      *pixel = colour;
      err += 2 * dx;
    }
  }
}

void DrawSmoothLine(int x0, int y0, int x1, int y1, uint16_t colour, uint16_t* buffer) {
  x0 = ClampTo(x0, kScreenWidth - 1);
  x1 = ClampTo(x1, kScreenWidth - 1);
  y0 = ClampTo(y0, kScreenHeight - 1);
  y1 = ClampTo(y1, kScreenHeight - 1);
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  uint16_t* pixel = buffer + y0 * kScreenWidth + x0;
  *pixel = colour;
  int dx = x1 - x0;
  int xdir = 1;
  if (dx < 0) {
    xdir = -1;
    dx = -dx;
  }
  const int dy = y1 - y0;

  if (dy == 0) {
    for (int i = 0; i < dx; ++i) *(pixel += xdir) = colour;
    return;
  }
  if (dx == 0) {
    for (int i = 0; i < dy; ++i) *(pixel += kScreenWidth) = colour;
    return;
  }
  if (dx == dy) {
    const int step = kScreenWidth + xdir;
    for (int i = 0; i < dx; ++i) *(pixel += step) = colour;
    return;
  }

  // The accumulator's wrap at 65536 is the step of the minor axis; its top
  // six bits are how far the line has moved toward the next pixel.
  uint16_t error = 0;
  if (dy > dx) {
    const uint16_t adjust =
        static_cast<uint16_t>((static_cast<uint32_t>(dx) << 16) / static_cast<uint32_t>(dy));
    for (int i = 1; i < dy; ++i) {
      pixel += kScreenWidth;
      const uint16_t next = static_cast<uint16_t>(error + adjust);
      if (next < error) pixel += xdir;
      error = next;
      const unsigned weight = error >> 10;
      PlotWeighted(pixel, colour, 63u - weight);
      PlotWeighted(pixel + xdir, colour, weight);
    }
  } else {
    const uint16_t adjust =
        static_cast<uint16_t>((static_cast<uint32_t>(dy) << 16) / static_cast<uint32_t>(dx));
    for (int i = 1; i < dx; ++i) {
      pixel += xdir;
      const uint16_t next = static_cast<uint16_t>(error + adjust);
      if (next < error) pixel += kScreenWidth;
      error = next;
      const unsigned weight = error >> 10;
      PlotWeighted(pixel, colour, 63u - weight);
      PlotWeighted(pixel + kScreenWidth, colour, weight);
    }
  }
  buffer[y1 * kScreenWidth + x1] = colour;
}

void DrawCircle(int cx, int cy, int radius, uint16_t colour, uint16_t* buffer) {
  PutPixel(cx, cy + radius, colour, buffer);
  PutPixel(cx, cy - radius, colour, buffer);
  PutPixel(cx + radius, cy, colour, buffer);
  PutPixel(cx - radius, cy, colour, buffer);
  int d = (5 - 4 * radius) >> 2;
  int x = 0;
  int y = radius;
  while (x < y) {
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 2;
    }
    if (x < y) {
      PutPixel(cx + x, cy + y, colour, buffer);
      PutPixel(cx - x, cy + y, colour, buffer);
      PutPixel(cx + x, cy - y, colour, buffer);
      PutPixel(cx - x, cy - y, colour, buffer);
      PutPixel(cx + y, cy + x, colour, buffer);
      PutPixel(cx - y, cy + x, colour, buffer);
      PutPixel(cx + y, cy - x, colour, buffer);
      PutPixel(cx - y, cy - x, colour, buffer);
    } else if (x == y) {
      PutPixel(cx + x, cy + y, colour, buffer);
      PutPixel(cx - x, cy + y, colour, buffer);
      PutPixel(cx + x, cy - y, colour, buffer);
      PutPixel(cx - x, cy - y, colour, buffer);
    }
  }
}

void FillRect(int x, int y, int width, int height, uint16_t colour, uint16_t* buffer) {
  int left, right, top, bottom;
  ClipSpan(x, width, kScreenWidth, left, right);
  ClipSpan(y, height, kScreenHeight, top, bottom);
  if (left >= right || top >= bottom) return;
  for (int row = top; row < bottom; ++row) {
    uint16_t* line = buffer + row * kScreenWidth;
    std::fill(line + left, line + right, colour);
  }
}

void FillRectBlend(int x, int y, int width, int height, uint16_t colour, unsigned shift,
                   uint16_t* buffer) {
  int left, right, top, bottom;
  ClipSpan(x, width, kScreenWidth, left, right);
  ClipSpan(y, height, kScreenHeight, top, bottom);
  if (left >= right || top >= bottom) return;
  const Blender blend(colour, shift);
  if (blend.Plain()) {
    for (int row = top; row < bottom; ++row) {
      uint16_t* pixel = buffer + row * kScreenWidth + left;
      uint16_t* const end = buffer + row * kScreenWidth + right;
      const uintptr_t address = reinterpret_cast<uintptr_t>(pixel);
      // Pairs start at a word boundary (frames are word-aligned; a buffer
      // that is not takes the pixels one by one).
      if ((address & 1u) == 0) {
        if ((address & 2u) != 0) {
          *pixel = blend.AddDimmed(*pixel);
          ++pixel;
        }
        for (; end - pixel >= 2; pixel += 2) {
          PixelPair* pair = reinterpret_cast<PixelPair*>(pixel);
          *pair = blend.AddDimmedPair(*pair);
        }
      }
      for (; pixel < end; ++pixel) *pixel = blend.AddDimmed(*pixel);
    }
    return;
  }
  for (int row = top; row < bottom; ++row) {
    uint16_t* line = buffer + row * kScreenWidth;
    for (int column = left; column < right; ++column) line[column] = blend(line[column]);
  }
}

void FillRectBlendCentred(int cx, int cy, int width, int height, uint16_t colour, unsigned shift,
                          uint16_t* buffer) {
  FillRectBlend(cx - width / 2, cy - height / 2, width, height, colour, shift, buffer);
}

void DrawRect(int x, int y, int width, int height, uint16_t colour, uint16_t* buffer) {
  DrawLine(x, y, x + width, y, colour, buffer);
  DrawLine(x, y + height, x + width, y + height, colour, buffer);
  DrawLine(x, y, x, y + height, colour, buffer);
  DrawLine(x + width, y, x + width, y + height, colour, buffer);
}

namespace {

// The outline of DrawRectBlend: the top and bottom rows from x to right, the
// sides between them, each pixel through `blend`. An outline one pixel high
// or wide has its two rows or sides on the same pixels, which blend twice.
template <typename Blend>
void BlendOutline(int x, int y, int right, int bottom, uint16_t* buffer, Blend blend) {
  const auto row = [buffer, x, right, &blend](int py) {
    if (static_cast<unsigned>(py) >= static_cast<unsigned>(kScreenHeight)) return;
    uint16_t* line = buffer + py * kScreenWidth;
    const int from = x < 0 ? 0 : x;
    const int to = right > kScreenWidth - 1 ? kScreenWidth - 1 : right;
    for (int i = from; i <= to; ++i) line[i] = blend(line[i]);
  };
  const auto side = [buffer, y, bottom, &blend](int px) {
    if (static_cast<unsigned>(px) >= static_cast<unsigned>(kScreenWidth)) return;
    const int from = y + 1 < 0 ? 0 : y + 1;
    const int to = bottom - 1 > kScreenHeight - 1 ? kScreenHeight - 1 : bottom - 1;
    for (int j = from; j <= to; ++j) {
      uint16_t* pixel = buffer + j * kScreenWidth + px;
      *pixel = blend(*pixel);
    }
  };
  row(y);
  row(bottom);
  side(x);
  side(right);
}

}  // namespace

void DrawRectBlend(int x, int y, int width, int height, uint16_t colour, unsigned shift,
                   uint16_t* buffer) {
  const int bottom = y + height - 1;
  const int right = x + width - 1;
  const Blender blend(colour, shift);
  if (blend.Plain()) {
    BlendOutline(x, y, right, bottom, buffer,
                 [&blend](uint16_t old) { return blend.AddDimmed(old); });
  } else {
    BlendOutline(x, y, right, bottom, buffer, [&blend](uint16_t old) { return blend(old); });
  }
}

void DrawRectBlendCentred(int cx, int cy, int width, int height, uint16_t colour, unsigned shift,
                          uint16_t* buffer) {
  DrawRectBlend(cx - width / 2, cy - height / 2, width, height, colour, shift, buffer);
}

void DrawPanel(int cx, int cy, int width, int height, uint16_t edge, uint16_t fill,
               uint16_t* buffer) {
  // The background shows through at an eighth of its strength.
  constexpr unsigned kPanelShift = 3;
  DrawRectBlendCentred(cx, cy, width, height, edge, kPanelShift, buffer);
  DrawRectBlendCentred(cx, cy, width - 2, height - 2, edge, kPanelShift, buffer);
  FillRectBlendCentred(cx, cy, width - 4, height - 4, fill, kPanelShift, buffer);
}
