#pragma once

#include <cstdint>

// The game's random numbers. The rules draw from rand() in a fixed order, and
// runs are compared across builds, so the sequence is glibc's rand() (its
// additive feedback generator of degree 31, separation 3, seeded through the
// minimal standard generator) reproduced here: every C library, emscripten's
// and a handheld's included, then gives the same runs.
class CRandom {
 public:
  static CRandom* Instance();
  // A generator of its own, apart from the game's: a tool that draws from it
  // leaves the game's sequence as it is.
  explicit CRandom(uint32_t seed) { Seed(seed); }

  // As srand(seed): 0 seeds as 1, like glibc.
  void Seed(uint32_t seed);
  // As rand(): 0 .. 2^31 - 1.
  int Next();

  // The whole generator, so that a recorded game can start again from the
  // very draw it started from.
  struct State {
    uint32_t words[31];
    uint8_t front;  // 0..30; the rear word is always three behind it
  };
  State Save() const;
  // False, and nothing changes, for a front outside 0..30.
  bool Restore(const State& saved);

 private:
  CRandom() { Seed(1); }
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  int32_t state[kDegree];
  int front = kSeparation;
  int rear = 0;
};

// The two calls the rules name, on the game's generator.
inline int Rand() {
  return CRandom::Instance()->Next();
}
inline void SeedRand(uint32_t seed) {
  CRandom::Instance()->Seed(seed);
}
