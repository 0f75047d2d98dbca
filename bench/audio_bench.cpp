// Mixing one second of audio with all eight voices and the music playing.
#include <benchmark/benchmark.h>

#include "bench/mix_second.h"
#include "game/audio/mixer.h"

namespace {

void BM_MixOneSecond(benchmark::State& state) {
  CMixer mixer;
  PrepareMixOneSecond(&mixer);
  for (auto _ : state) {
    MixOneSecond(&mixer);
    benchmark::DoNotOptimize(mixer.ring);
  }
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
