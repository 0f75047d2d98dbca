#include "game/audio/sound_manager.h"

#include <cstdio>

#include "game/shell/game_state.h"
#include "platform/hardware.h"
#include "platform/safe_file.h"

namespace {
constexpr const char* kSettingsFile = "zentravok.cfg";
}

CSoundManager* CSoundManager::Instance() {
  static CSoundManager* instance = new CSoundManager();
  return instance;
}

bool CSoundManager::Init() {
  LoadSettings();
  return true;
}

void CSoundManager::Shutdown() { SaveSettings(); }

void CSoundManager::Update() {}

void CSoundManager::Play(int /*id*/, int /*left*/, int /*right*/, int /*priority*/) {}

void CSoundManager::PlayAt(int /*id*/, int /*column*/, int /*row*/, int /*priority*/) {}

void CSoundManager::PlayMusic(int /*id*/) { musicState = 1; }

void CSoundManager::StopMusic() { musicState = -1; }

void CSoundManager::PlayMusicFadeIn(int id) {
  PlayMusic(id);
  const int32_t target = musicVolume;
  if (target < 0) return;
  for (int32_t v = 0; v <= target; ++v) {
    SetMusicVolume(v);
    Update();
    WaitTicks(50);
  }
}

void CSoundManager::SetMusicVolume(int value) {
  if (value < 0) value = 0;
  if (value > 256) value = 256;
  musicVolume = value;
}

void CSoundManager::SetSoundVolume(int value) { soundVolume = value; }

void CSoundManager::SoundVolumeUp() {
  int32_t v = soundVolume + 1;
  if (v > 256) v = 256;
  SetSoundVolume(v);
}

void CSoundManager::SoundVolumeDown() {
  int32_t v = soundVolume - 1;
  if (v < 0) v = 0;
  SetSoundVolume(v);
}

void CSoundManager::SetSwapStereo(int flag) { swapStereo = static_cast<uint8_t>(flag); }

void CSoundManager::ToggleSwapStereo() { swapStereo ^= 1; }

void CSoundManager::LoadSettings() {
  settings = Settings();
  if (std::FILE* file = std::fopen(kSettingsFile, "rb")) {
    // A short file replaces only the bytes it has.
    size_t got = std::fread(&settings, 1, sizeof(settings), file);
    (void)got;
    std::fclose(file);
  }
  SetSoundVolume(settings.soundVolume);
  SetMusicVolume(settings.musicVolume);
  SetSwapStereo(settings.swapStereo);
  // A damaged file must not offer levels the game never reached (nor
  // indices that overflow when counted on); the file keeps what it held.
  int32_t highest = settings.highestLevel;
  if (highest < 0) highest = 0;
  if (highest > 8) highest = 8;
  CGameState::Instance()->highestLevel = highest;
}

void CSoundManager::SaveSettings() {
  settings.soundVolume = soundVolume;
  settings.musicVolume = musicVolume;
  settings.swapStereo = swapStereo;
  const int32_t highest = CGameState::Instance()->highestLevel;
  if (highest != 0 && highest > settings.highestLevel) settings.highestLevel = highest;
  WriteFileSafely(kSettingsFile, &settings, sizeof(settings));
}
