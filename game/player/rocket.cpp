// The rocket's flight; its explosion is in explosion.cpp.
#include "game/player/rocket.h"

#include "game/world/kinds.h"

namespace {
constexpr uint16_t kRocketColours[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xA000};
}

// Movement comes from CBaseBullet; this constructor supplies only the rocket's kind and colours
// and sets its score value to zero.
CRocket::CRocket(int32_t atX, int32_t atY, uint32_t facing, int32_t shotSpeed)
    : CBaseBullet(atX, atY, facing, shotSpeed, kKindRocket, kRocketColours) {
  scoreValue = 0;
}

CRocket::~CRocket() = default;

void CRocket::Reset() {
  LoadImages(89);
}

void CRocket::Draw() {
  DrawPlain();
}
