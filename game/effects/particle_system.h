// A burst of coloured pixels flying out of a point or into it.
#pragma once

#include <cstdint>

#include "game/effects/effect.h"

struct Particle {
  int32_t x, y;    // 1/32 pixel
  int32_t vx, vy;  // 1/32 pixel per effect frame
  uint16_t colour;
  int32_t red, green, blue;
  uint8_t implode;
};

class CParticleSystem : public CEffect {
 public:
  static constexpr int kMaxParticles = 32;

  // size 0, 1 or 2: 8, 16 or 32 particles living 16, 32 or 64 effect frames.
  CParticleSystem(bool implode, const uint16_t colours[4], int size);

  void Emit(int x, int y);
  void Update() override;
  void Draw(uint16_t* buffer) override;

  int32_t ParticleCount() const { return particleCount; }
  int32_t Lifetime() const { return lifetime; }
  int32_t Age() const { return age; }
  int32_t EmittedCount() const { return emitted; }
  const Particle& ParticleAt(int i) const { return particles[i]; }

 private:
  int32_t particleCount;
  int32_t lifetime;
  int32_t age = 0;
  int32_t spreadShift;
  int32_t fadeShift;
  uint16_t colours[4];
  uint8_t implode;
  Particle particles[kMaxParticles];
  int32_t emitted = 0;
};

// Emits a burst at pixel (x, y) and hands it to the effect manager.
void SpawnBurst(int x, int y, int size, bool implode, const uint16_t colours[4]);
