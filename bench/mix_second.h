// One second of mixing with the music and all eight voices playing: what
// BM_MixOneSecond times on the PC and zv-mix-seconds counts on ARM.
#pragma once

#include "game/audio/mixer.h"
#include "game/audio/sound_table.h"

// The mixer plays music track 1 at full volume, overall volume 128.
inline void PrepareMixOneSecond(CMixer* mixer) {
  mixer->StartMusic(1);
  mixer->musicVolume = 256;
  mixer->volume = 128;
}

inline void MixOneSecond(CMixer* mixer) {
  // Voices read the long music samples, so none ends within the second.
  for (int v = 0; v < CMixer::kVoiceCount; ++v) {
    mixer->StartVoice(v % 4, 200, 100 + v, 1);
    mixer->voices[v].position = 0;
  }
  int frames = kSoundRate;
  while (frames > 0) {
    const int now = frames < CMixer::kRingSamples / 2 ? frames : CMixer::kRingSamples / 2;
    mixer->queued = CMixer::kRingSamples - 2 * now;  // the device took that much
    mixer->Mix();
    frames -= now;
  }
}
