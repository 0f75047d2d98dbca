// Mixes SECONDS seconds of audio with the music and all eight voices playing,
// as BM_MixOneSecond does, for bench/arm-frames.sh to count under qemu-arm:
// the difference of two counts is the cost of the seconds between them.
//
//   zv-mix-seconds SECONDS
#include <cstdio>
#include <cstdlib>

#include "game/audio/mixer.h"
#include "game/audio/sound_table.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zv-mix-seconds SECONDS\n");
    return 2;
  }
  const int seconds = std::atoi(argv[1]);
  CMixer mixer;
  mixer.StartMusic(1);
  mixer.musicVolume = 256;
  mixer.volume = 128;
  unsigned checksum = 0;
  for (int second = 0; second < seconds; ++second) {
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
    checksum += static_cast<unsigned>(mixer.ring[0]);
  }
  std::printf("%u\n", checksum);
  return 0;
}
