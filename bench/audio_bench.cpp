// Mixing one second of audio with all eight voices and the music playing.
#include <benchmark/benchmark.h>

#include "game/audio/mixer.h"
#include "game/audio/sound_table.h"

namespace {

void BM_MixOneSecond(benchmark::State& state) {
  CMixer mixer;
  mixer.StartMusic(1);
  mixer.musicVolume = 256;
  mixer.volume = 128;
  for (auto _ : state) {
    // Voices read the long music samples, so none ends within the second.
    for (int v = 0; v < CMixer::kVoiceCount; ++v) {
      mixer.StartVoice(v % 4, 200, 100 + v, 1);
      mixer.voices[v].position = 0;
    }
    int frames = kSoundRate;
    while (frames > 0) {
      const int now = frames < CMixer::kRingSamples / 2 ? frames : CMixer::kRingSamples / 2;
      mixer.queued = CMixer::kRingSamples - 2 * now;  // the device took that much
      mixer.Mix();
      frames -= now;
    }
    benchmark::DoNotOptimize(mixer.ring);
  }
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
