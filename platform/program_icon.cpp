/*
 * Scales the up-facing ship sprite to the icon's size by nearest-neighbour sampling, making its
 * zero background transparent and every other colour fully opaque.
 */
#include "platform/program_icon.h"

#include "platform/image.h"
#include "platform/rgb565.h"

namespace {

constexpr int kShipFacingUp = 47;

uint32_t Argb(uint16_t rgb565) {
  if (rgb565 == 0) return 0;  // the sprite's background
  return 0xFF000000u | Rgb565ToXrgb8888(rgb565);
}

}  // namespace

void DrawProgramIcon(uint32_t* pixels) {
  const Image& ship = *kImageTable[kShipFacingUp];
  for (int y = 0; y < kProgramIconSize; ++y) {
    for (int x = 0; x < kProgramIconSize; ++x) {
      // With an 8-wide sprite, icon column 63 reads source column 63*8/64 = 7, the last.
      const int sx = x * ship.width / kProgramIconSize;
      const int sy = y * ship.height / kProgramIconSize;
      pixels[y * kProgramIconSize + x] = Argb(ship.pixels[sy * ship.width + sx]);
    }
  }
}
