/*
 * Builds a burst whose particle count, lifetime and spread follow its size, places its particles
 * at one point in 1/32-pixel units, moves them each effect frame once any delay is over, and draws
 * each as a tinted cross that changes size with age. SpawnBurst constructs, emits and hands
 * ownership to the effect manager.
 */
#include "game/effects/particle_system.h"

#include <cstdlib>

#include "game/effects/effect_manager.h"
#include "game/world/random.h"
#include "platform/draw.h"

CParticleSystem::CParticleSystem(bool implode, const uint16_t colours[4], int size)
    : implode(implode ? 1 : 0) {
  if (size < 0) size = 0;
  if (size > 2) size = 2;
  // Size 1 gives lifetime 32, 16 particles, spreadShift 5 and fadeShift 2.
  lifetime = 1 << (size + 4);
  particleCount = lifetime / 2;
  spreadShift = size + 4;
  fadeShift = size + 1;
  for (int i = 0; i < 4; ++i) this->colours[i] = colours[i];
}

void CParticleSystem::Emit(int x, int y) {
  // Emitting again only adds particles until kMaxParticles are out.
  for (int32_t i = 0; i < particleCount && emitted < kMaxParticles; ++i) {
    Particle& p = particles[emitted++];
    p.colour = colours[i % 4];
    p.implode = implode;
    p.x = x * 32;
    p.y = y * 32;
    p.vx = Rand() % 32;
    p.vy = Rand() % 32;
    if (Rand() & 1) p.vx = -p.vx;
    if (Rand() & 1) p.vy = -p.vy;
    p.red = (p.colour >> 11) << 5;
    p.green = p.colour & 0x7E0;
    p.blue = (p.colour & 0x1F) << 5;
    if (implode) {
      // Start where an outward particle ends its life, and fly back.
      p.x += p.vx * (1 << spreadShift);
      p.y += p.vy * (1 << spreadShift);
      p.vx = -p.vx;
      p.vy = -p.vy;
    }
  }
}

void CParticleSystem::Update() {
  if (delay != 0) {
    --delay;
    return;
  }
  age += 1;
  if (age == lifetime) {
    done = 1;
    return;
  }
  for (int32_t i = 0; i < emitted; ++i) {
    particles[i].x += particles[i].vx;
    particles[i].y += particles[i].vy;
  }
}

void CParticleSystem::Draw(uint16_t* buffer) {
  // Size 1 at age 20: (20 >> 2) >> 1 is 2, less 1 gives 1; an inward burst then draws 2 - 1 = 1.
  int32_t s = (age >> fadeShift) >> 1;
  if (s > 1) s -= 1;
  if (implode) s = 2 - s;
  // The drawing on the frame a burst finishes is one phase past its life; an
  // inward burst stays converged there instead of asking for a negative shift.
  if (s < 0) s = 0;
  const unsigned centre = static_cast<unsigned>(s);
  const unsigned arm = centre + 1;
  for (int32_t i = 0; i < emitted; ++i) {
    const Particle& p = particles[i];
    const int cx = p.x >> 5;
    const int cy = p.y >> 5;
    TintCross(cx, cy, centre, arm, buffer, p.red, p.green, p.blue);
  }
}

void SpawnBurst(int x, int y, int size, bool implode, const uint16_t colours[4]) {
  CParticleSystem* burst = new CParticleSystem(implode, colours, size);
  burst->Emit(x, y);
  CEffectManager::Instance()->Add(burst);
}
