#include "platform/program_icon.h"

#include "platform/image.h"

namespace {

constexpr int kShipFacingUp = 47;

uint32_t Argb(uint16_t rgb565) {
  if (rgb565 == 0) return 0;  // the sprite's background
  // Each channel widened to 8 bits with its high bits repeated below.
  const uint32_t r = (rgb565 >> 11) & 0x1F;
  const uint32_t g = (rgb565 >> 5) & 0x3F;
  const uint32_t b = rgb565 & 0x1F;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

}  // namespace

void DrawProgramIcon(uint32_t* pixels) {
  const Image& ship = *kImageTable[kShipFacingUp];
  for (int y = 0; y < kProgramIconSize; ++y) {
    for (int x = 0; x < kProgramIconSize; ++x) {
      const int sx = x * ship.width / kProgramIconSize;
      const int sy = y * ship.height / kProgramIconSize;
      pixels[y * kProgramIconSize + x] = Argb(ship.pixels[sy * ship.width + sx]);
    }
  }
}
