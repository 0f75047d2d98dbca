#include "game/audio/sound_manager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/audio/mixer.h"
#include "game/audio/sound_ids.h"
#include "game/audio/sound_table.h"
#include "game/shell/game_state.h"
#include "platform/hardware.h"
#include "platform/safe_file.h"
#include "platform/settings_path.h"
#include "platform/user_requests.h"

namespace {

constexpr int kSettingsBytes = 16;
// The new-game menu offers levels up to this; the level manager never
// records a higher one.
constexpr int32_t kHighestLevelKept = 8;

void PutInt32(uint8_t* at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetInt32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

void Encode(const Settings& settings, uint8_t* bytes) {
  PutInt32(bytes, settings.soundVolume);
  PutInt32(bytes + 4, settings.musicVolume);
  bytes[8] = settings.swapStereo;
  std::memcpy(bytes + 9, settings.padding, 3);
  PutInt32(bytes + 12, settings.highestLevel);
}

void Decode(const uint8_t* bytes, Settings* settings) {
  settings->soundVolume = GetInt32(bytes);
  settings->musicVolume = GetInt32(bytes + 4);
  settings->swapStereo = bytes[8];
  std::memcpy(settings->padding, bytes + 9, 3);
  settings->highestLevel = GetInt32(bytes + 12);
}

}  // namespace

CSoundManager::CSoundManager() : mixer(CMixer::Instance()) {}

CSoundManager* CSoundManager::Instance() {
  static CSoundManager* instance = new CSoundManager();
  return instance;
}

bool CSoundManager::Init() {
  mixer = CMixer::Instance();
  LoadSettings();
  return mixer->Open();
}

void CSoundManager::Shutdown(bool saveSettings) {
  if (saveSettings) SaveSettings();
  mixer->Close();
}

void CSoundManager::Update() {
  mixer->Pump();
}

void CSoundManager::Play(int id, int left, int right, int priority) {
  if (left != 0 || right != 0) mixer->StartVoice(id, left, right, priority);
}

void CSoundManager::PlayAt(int id, int column, int row, int priority) {
  mixer->StartVoiceAt(id, column, row, priority);
}

void CSoundManager::PlayPlayerDeath() {
  mixer->StartVoiceAlways(kSoundPlayerDeath, 256, 256, kPriorityInterface);
}

void CSoundManager::PlayMusic(int id) {
  mixer->StartMusic(id);
  musicState = 1;
}

void CSoundManager::StopMusic() {
  if (musicState != -1) mixer->StopMusic();
  musicState = -1;
}

void CSoundManager::PlayMusicFadeIn(int id) {
  PlayMusic(id);
  FadeIn();
}

void CSoundManager::ResumeMusicFadeIn(int id) {
  if (mixer->musicId >= 0 && mixer->musicId < kMusicCount) {
    mixer->ResumeMusic();
    musicState = 1;
  } else {
    PlayMusic(id);
  }
  FadeIn();
}

void CSoundManager::FadeIn() {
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
  mixer->SetMusicVolume(value);
}

void CSoundManager::SetSoundVolume(int value) {
  soundVolume = value;
  mixer->SetVolume(value);
}

// A volume read from a damaged file may sit anywhere in 32 bits, so the
// step is taken wide enough not to overflow.
void CSoundManager::SoundVolumeUp() {
  int64_t v = int64_t(soundVolume) + 1;
  if (v > 256) v = 256;
  SetSoundVolume(static_cast<int>(v));
  NoteSoundVolume(static_cast<int>(v));
}

void CSoundManager::SoundVolumeDown() {
  int64_t v = int64_t(soundVolume) - 1;
  if (v < 0) v = 0;
  SetSoundVolume(static_cast<int>(v));
  // What is heard: the mixer holds a damaged file's value to 256.
  NoteSoundVolume(static_cast<int>(v > 256 ? 256 : v));
}

void CSoundManager::SetSwapStereo(int flag) {
  swapStereo = static_cast<uint8_t>(flag);
  mixer->swapStereo = swapStereo;
}

void CSoundManager::ToggleSwapStereo() {
  swapStereo ^= 1;
  mixer->swapStereo = swapStereo;
}

void CSoundManager::LoadSettings() {
  settings = Settings();
  uint8_t bytes[kSettingsBytes];
  Encode(settings, bytes);
  // Only a missing file may be created at the end: one that is there but
  // cannot be read (no permission, a folder, a FIFO) holds what the player
  // has reached, and defaults must not be written over it.
  settingsUnreadable = false;
  if (std::FILE* file = OpenRegularFile(SettingsFile())) {
    // A short file replaces only the bytes it has; a longer one is read no
    // further than the record.
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    (void)got;
    settingsUnreadable = std::ferror(file) != 0;
    std::fclose(file);
  } else {
    settingsUnreadable = errno != ENOENT;
  }
  Decode(bytes, &settings);
  // A volume outside 0..256 can only come from a damaged file; it starts from
  // the default as a missing file does, rather than silencing the game for
  // good (the volume buttons step from the stored value).
  if (settings.soundVolume < 0 || settings.soundVolume > 256) {
    settings.soundVolume = Settings().soundVolume;
  }
  SetSoundVolume(settings.soundVolume);
  SetMusicVolume(settings.musicVolume);
  // Only 1 swaps the channels; any other byte would leave the menu showing
  // swapped channels that are not, and its toggle would never reach 1.
  SetSwapStereo(settings.swapStereo == 1 ? 1 : 0);
  // A damaged file must not offer levels the game never reached (nor
  // indices whose spawn intervals reach zero); the file keeps what it held.
  int32_t highest = settings.highestLevel;
  if (highest < 0) highest = 0;
  if (highest > kHighestLevelKept) highest = kHighestLevelKept;
  CGameState::Instance()->highestLevel = highest;
}

bool CSoundManager::SaveSettings() {
  settings.soundVolume = soundVolume;
  settings.musicVolume = musicVolume;
  settings.swapStereo = swapStereo;
  const int32_t highest = CGameState::Instance()->highestLevel;
  // The stored value never goes down.
  if (highest != 0 && highest > settings.highestLevel) settings.highestLevel = highest;
  uint8_t bytes[kSettingsBytes];
  Encode(settings, bytes);
  // The game goes on either way; the player is told where the settings went.
  if (settingsUnreadable) {
    std::fprintf(stderr,
                 "zentravok: %s could not be read, so the settings were not saved over it\n",
                 SettingsFile());
    return false;
  }
  SaveError error;
  if (!WriteFileSafely(SettingsFile(), bytes, sizeof bytes, &error)) {
    std::fprintf(stderr, "zentravok: the settings were not saved: %s\n", error.detail.c_str());
    return false;
  }
  return true;
}
