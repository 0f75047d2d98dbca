#include "game/world/random.h"

CRandom* CRandom::Instance() {
  static CRandom instance;
  return &instance;
}

void CRandom::Seed(uint32_t seed) {
  if (seed == 0) seed = 1;
  // glibc keeps the seed in a signed 32-bit word, so seeds of 2^31 and more
  // start negative; Schrage's method keeps every step inside 32 bits.
  int32_t word = static_cast<int32_t>(seed);
  state[0] = word;
  for (int i = 1; i < kDegree; ++i) {
    const int32_t hi = word / 127773;
    const int32_t lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    state[i] = word;
  }
  front = kSeparation;
  rear = 0;
  // glibc discards the first ten rounds of the table.
  for (int i = 0; i < kDegree * 10; ++i) Next();
}

int CRandom::Next() {
  const uint32_t sum = static_cast<uint32_t>(state[front]) + static_cast<uint32_t>(state[rear]);
  state[front] = static_cast<int32_t>(sum);
  front = front + 1 == kDegree ? 0 : front + 1;
  rear = rear + 1 == kDegree ? 0 : rear + 1;
  return static_cast<int>(sum >> 1);
}

CRandom::State CRandom::Save() const {
  State saved;
  for (int i = 0; i < kDegree; ++i) saved.words[i] = static_cast<uint32_t>(state[i]);
  saved.front = static_cast<uint8_t>(front);
  return saved;
}

bool CRandom::Restore(const State& saved) {
  if (saved.front >= kDegree) return false;
  for (int i = 0; i < kDegree; ++i) state[i] = static_cast<int32_t>(saved.words[i]);
  front = saved.front;
  rear = (front + kDegree - kSeparation) % kDegree;
  return true;
}
