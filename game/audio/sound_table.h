// The built-in sounds: signed 16-bit mono PCM at 22050 samples per second.
// Ids 0..3 are the looping music tracks, 4..20 the effects.
#pragma once

#include <cstdint>

struct Sample {
  const int16_t* data;
  int32_t length;  // samples
};

constexpr int kSoundCount = 21;
constexpr int kSoundRate = 22050;

// Rendered at build time from the sources in assets/sounds.
extern const Sample* const kSoundTable[kSoundCount];
