/*
 * Unpacks an RGB565 pixel into 0..255 channels, changes them for the chosen view, and either
 * weighs them into one value or packs them back into RGB565. The deuteranopia view goes through
 * linear light: red and green are mixed into a single channel there, then returned to sRGB.
 */
#include "tools/assets/colour_views.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
  double r, g, b;  // 0..255
};

// Scales 5, 6 and 5 bits to 0..255; 0xFFFF gives 255 in each.
Rgb Channels(uint16_t v) {
  return {(v >> 11) * 255.0 / 31, ((v >> 5) & 0x3F) * 255.0 / 63, (v & 0x1F) * 255.0 / 31};
}

double ToLinear(double v) {
  v /= 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double FromLinear(double v) {
  // The mixes can leave 0..1, so they are clamped first.
  v = std::clamp(v, 0.0, 1.0);
  return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

double Luma(const Rgb& c) {
  return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

Rgb Seen(uint16_t pixel, ColourView view) {
  const Rgb c = Channels(pixel);
  switch (view) {
    case ColourView::Normal:
      return c;
    case ColourView::Grey: {
      const double y = Luma(c);
      return {y, y, y};
    }
    case ColourView::Deuteranopia: {
      const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
      // Red and green collapse to one value, so they differ only in brightness and blue.
      const double rg = FromLinear(0.29275 * r + 0.70725 * g);
      return {rg, rg, FromLinear(-0.02234 * r + 0.02234 * g + b)};
    }
  }
  return c;
}

// Rounds to the nearest step, so 255 at 31 levels gives 31 and 128 gives 16.
int Quantise(double v, int levels) {
  return std::clamp(static_cast<int>(std::lround(v * levels / 255.0)), 0, levels);
}

}  // namespace

double SeenValue(uint16_t pixel, ColourView view) {
  return Luma(Seen(pixel, view));
}

uint16_t SeenPixel(uint16_t pixel, ColourView view) {
  const Rgb c = Seen(pixel, view);
  return static_cast<uint16_t>((Quantise(c.r, 31) << 11) | (Quantise(c.g, 63) << 5) |
                               Quantise(c.b, 31));
}
