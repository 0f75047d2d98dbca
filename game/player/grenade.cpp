#include "game/player/grenade.h"

#include <cmath>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/player/explosion.h"
#include "game/world/kinds.h"
#include "platform/draw.h"
#include "platform/graphics.h"

namespace {

int32_t grenadeScale[kGrenadeFlightTicks];
GrenadePoint grenadePoints[kGrenadeFlightTicks][kGrenadeShapePoints];

// The shape in pixels, turned about (6, 8).
constexpr int kShape[kGrenadeShapePoints][2] = {
    {3, 0},  {6, 0},  {7, 1},  {7, 3}, {2, 3}, {2, 1},  {11, 3}, {11, 9}, {9, 5}, {9, 13},
    {7, 15}, {2, 15}, {0, 13}, {0, 5}, {2, 6}, {2, 12}, {4, 5},  {4, 13}, {6, 6}, {6, 12}};

struct GrenadeLine {
  int from;
  int to;
  uint16_t colour;
};

constexpr GrenadeLine kLines[] = {
    // cap
    {4, 5, 0xCE59},
    {5, 0, 0xCE59},
    {0, 1, 0xCE59},
    {1, 2, 0xCE59},
    {2, 3, 0xCE59},
    // lever
    {2, 6, 0xFFFF},
    {6, 7, 0xFFFF},
    // body
    {3, 4, 0x14C6},
    {4, 13, 0x14C6},
    {13, 12, 0x14C6},
    {12, 11, 0x14C6},
    {11, 10, 0x14C6},
    {10, 9, 0x14C6},
    {9, 8, 0x14C6},
    {8, 3, 0x14C6},
    // stripes
    {14, 15, 0x03E0},
    {16, 17, 0x03E0},
    {18, 19, 0x03E0}};

}  // namespace

void BuildGrenadeTable() {
  for (int i = 0; i < kGrenadeFlightTicks; ++i) {
    grenadeScale[i] = static_cast<int32_t>(std::sin(i * 3.14159 / 120) * 256.0);
    const double a = i * 3.14159 / 90;
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (int j = 0; j < kGrenadeShapePoints; ++j) {
      const double px = (kShape[j][0] - 6) * 256;
      const double py = (kShape[j][1] - 8) * 256;
      grenadePoints[i][j].x = static_cast<int16_t>(px * c - py * s);
      grenadePoints[i][j].y = static_cast<int16_t>(py * c + px * s);
    }
  }
}

int32_t GrenadeScale(int flightFrame) {
  return grenadeScale[flightFrame];
}

const GrenadePoint* GrenadePointsRow(int flightFrame) {
  return grenadePoints[flightFrame];
}

CGrenade::CGrenade(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY)
    : stepX((targetX - startX) / kGrenadeFlightTicks),
      stepY((targetY - startY) / kGrenadeFlightTicks),
      targetX(targetX),
      targetY(targetY) {
  kind = kKindGrenade;
  x = startX;
  y = startY;
  WrapOrClamp();
  prevX = x;
  prevY = y;
  burstColours[0] = 0x8000;
  burstColours[1] = 0xF800;
  burstColours[2] = 0x83E0;
  burstColours[3] = 0xFFE0;
  damage = 1;
  pendingPlacement = 0;
}

CGrenade::~CGrenade() = default;

void CGrenade::Reset() {}

void CGrenade::Update() {
  ++flightFrame;
  x += stepX;
  y += stepY;
  if (flightFrame == kGrenadeFlightTicks) {
    // Thrown at something by the right or bottom edge, it may come down past
    // the last column or row: that is the first one on the other side.
    WrapIntoArena();
    Kill(0);
  }
}

void CGrenade::Draw() {
  // A grenade is removed in the pass in which it lands; should one be drawn
  // after landing all the same, it shows as the dot it has shrunk to.
  const int i = flightFrame < kGrenadeFlightTicks ? flightFrame : kGrenadeFlightTicks - 1;
  const int32_t s = flightFrame < kGrenadeFlightTicks ? grenadeScale[i] : 0;
  const GrenadePoint* p = grenadePoints[i];
  const int32_t cx = x >> 3;
  const int32_t cy = y >> 3;
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  for (const GrenadeLine& line : kLines) {
    const GrenadePoint& a = p[line.from];
    const GrenadePoint& b = p[line.to];
    DrawSmoothLine(cx + ((a.x * s) >> 16), cy + ((a.y * s) >> 16), cx + ((b.x * s) >> 16),
                   cy + ((b.y * s) >> 16), line.colour, buffer);
  }
}

void CGrenade::Kill(int /*killer*/) {
  dead = 1;
  CSoundManager::Instance()->PlayAt(kSoundExplosion, x >> 6, y >> 6, kPriorityWorld);
  BlastArea(this, kRedRing);
}
