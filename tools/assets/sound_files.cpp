/*
 * Packs each built-in sound into a complete mono 16-bit PCM WAV held in memory, then writes one
 * file per sound table entry into an output directory. WriteSounds makes the directory, names each
 * file after its table index and hands MonoWav the sample data with the common sound rate.
 */
#include "tools/assets/sound_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/audio/sound_table.h"
#include "platform/safe_file.h"

namespace {

// Writes the low `bytes` bytes of `value` least significant first, as WAV expects; 0x1234 with 2
// bytes pushes 0x34 then 0x12.
void Put(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>* out, const char* tag) {
  out->insert(out->end(), tag, tag + 4);
}

}  // namespace

std::vector<uint8_t> MonoWav(const int16_t* samples, int32_t count, int32_t rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(count) * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(&out, "RIFF");
  // The RIFF size counts everything after this field: the 44-byte header less its first 8 bytes,
  // plus the samples.
  Put(&out, 36 + dataBytes, 4);
  PutTag(&out, "WAVE");
  PutTag(&out, "fmt ");
  Put(&out, 16, 4);
  Put(&out, 1, 2);  // PCM
  Put(&out, 1, 2);  // mono
  Put(&out, static_cast<uint32_t>(rate), 4);
  // Byte rate is the sample rate times 2 bytes per mono frame; the next two fields are the block
  // align (2) and the bits per sample (16).
  Put(&out, static_cast<uint32_t>(rate) * 2, 4);
  Put(&out, 2, 2);
  Put(&out, 16, 2);
  PutTag(&out, "data");
  Put(&out, dataBytes, 4);
  // The cast keeps a negative sample's two's-complement bits, so it is written as its 16-bit
  // pattern.
  for (int32_t i = 0; i < count; ++i) Put(&out, static_cast<uint16_t>(samples[i]), 2);
  return out;
}

int WriteSounds(const std::string& output) {
  // EEXIST lets a second run reuse the directory; if the name belongs to something that is not a
  // directory, the first write fails instead.
  if (mkdir(output.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "zv-assets: cannot create %s: %s\n", output.c_str(), std::strerror(errno));
    return 1;
  }
  for (int id = 0; id < kSoundCount; ++id) {
    char name[32];
    // Two-digit index, so id 7 becomes "/sound-07.wav".
    std::snprintf(name, sizeof name, "/sound-%02d.wav", id);
    const std::string path = output + name;
    const Sample& sound = *kSoundTable[id];
    const std::vector<uint8_t> file = MonoWav(sound.data, sound.length, kSoundRate);
    // The first failed write stops the run; files already written stay.
    if (!WriteFileSafely(path.c_str(), file.data(), file.size())) {
      std::fprintf(stderr, "zv-assets: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
