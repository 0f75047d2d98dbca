// Mixes SECONDS seconds of audio with the music and all eight voices playing,
// as BM_MixOneSecond does (bench/mix_second.h), for bench/arm-frames.sh to
// count under qemu-arm: the difference of two counts is the cost of the
// seconds between them.
//
//   zv-mix-seconds SECONDS
#include <cstdio>
#include <cstdlib>

#include "bench/mix_second.h"
#include "game/audio/mixer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zv-mix-seconds SECONDS\n");
    return 2;
  }
  const int seconds = std::atoi(argv[1]);
  CMixer mixer;
  PrepareMixOneSecond(&mixer);
  unsigned checksum = 0;
  for (int second = 0; second < seconds; ++second) {
    MixOneSecond(&mixer);
    checksum += static_cast<unsigned>(mixer.ring[0]);
  }
  std::printf("%u\n", checksum);
  return 0;
}
