/*
 * Waits out delay, then lifetime, then marks itself done; Draw lays two adjacent lines, horizontal
 * when height is 2 and vertical otherwise.
 */
#include "game/effects/laser.h"

#include "platform/draw.h"

void CLaser::Update() {
  if (delay != 0) {
    --delay;
  } else if (lifetime != 0) {
    --lifetime;
  } else {
    done = 1;
  }
}

void CLaser::Draw(uint16_t* buffer) {
  const uint16_t c = static_cast<uint16_t>(colour);
  if (height == 2) {
    DrawLine(x, y, x + width, y, c, buffer);
    DrawLine(x, y + 1, x + width, y + 1, c, buffer);
  } else {
    DrawLine(x, y, x, y + height, c, buffer);
    DrawLine(x + 1, y, x + 1, y + height, c, buffer);
  }
}
