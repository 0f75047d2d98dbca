// The sounds the mixer started since the last call, for tests of what a
// screen plays.
#pragma once

#include <vector>

#include "game/audio/mixer.h"

// Sound ids of the voices started since the last call, in the order they were
// started (free voices are taken from the last one down); frees them all.
inline std::vector<int> TakeSoundsPlayed(CMixer& mixer) {
  std::vector<int> ids;
  for (int i = CMixer::kVoiceCount - 1; i >= 0; --i) {
    Voice& voice = mixer.voices[i];
    if (voice.active) ids.push_back(voice.soundId);
    voice.active = 0;
  }
  return ids;
}
