// The built-in sounds: signed 16-bit mono PCM at 22050 samples per second.
// Ids 0..3 are the music tracks, 4..21 the effects.
#pragma once

#include <cstdint>

struct Sample {
  const int16_t* data;
  int32_t length;  // samples
};

constexpr int kSoundCount = 22;
constexpr int kMusicCount = 4;  // ids 0..3
constexpr int kSoundRate = 22050;

// Rendered at build time from the sources in assets/sounds.
extern const Sample* const kSoundTable[kSoundCount];
