// The settings reader on any file: what it applies is in range, saving keeps
// the file at 16 bytes, and reading the saved file changes nothing.
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_check.h"
#include "game/audio/mixer.h"
#include "game/audio/sound_manager.h"
#include "game/shell/game_state.h"

namespace {

struct Applied {
  int32_t soundVolume, musicVolume;
  uint8_t swapStereo;
  int32_t highestLevel;
  bool operator==(const Applied& o) const {
    return soundVolume == o.soundVolume && musicVolume == o.musicVolume &&
           swapStereo == o.swapStereo && highestLevel == o.highestLevel;
  }
};

Applied Load() {
  CSoundManager* sound = CSoundManager::Instance();
  sound->LoadSettings();
  return {sound->soundVolume, sound->musicVolume, sound->swapStereo,
          CGameState::Instance()->highestLevel};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The settings file lives in the working directory.
  if (chdir(ScratchDir()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile("zentravok.cfg", data, size);
  const Applied first = Load();
  FUZZ_CHECK(first.musicVolume >= 0 && first.musicVolume <= 256, "music volume out of range");
  FUZZ_CHECK(first.swapStereo <= 1, "swap flag is neither 0 nor 1");
  FUZZ_CHECK(first.highestLevel >= 0 && first.highestLevel <= 8, "highest level out of range");
  FUZZ_CHECK(CMixer::Instance()->volume >= 0 && CMixer::Instance()->volume <= 256,
             "the mixer plays outside its volume range");

  FUZZ_CHECK(CSoundManager::Instance()->SaveSettings(), "the settings could not be saved");
  struct stat info;
  FUZZ_CHECK(stat("zentravok.cfg", &info) == 0 && info.st_size == 16,
             "the saved settings file is not 16 bytes");
  FUZZ_CHECK(Load() == first, "reading the saved settings changed them");
  return 0;
}
