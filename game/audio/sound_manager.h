// The game's single entry point to audio: effects by sound id, music, the
// user's volumes and the settings file "zentravok.cfg".
#pragma once

#include <cstdint>

class CMixer;

// The settings file's exact 16-byte layout (little-endian).
struct Settings {
  int32_t soundVolume = 128;
  int32_t musicVolume = 256;
  uint8_t swapStereo = 0;
  uint8_t padding[3] = {0, 0, 0};
  int32_t highestLevel = 0;
};
static_assert(sizeof(Settings) == 16, "the settings file is 16 bytes");

class CSoundManager {
 public:
  static CSoundManager* Instance();
  // Back to the state of a new instance: the one reset tests start from.
  void Reinitialise() { *this = CSoundManager(); }

  // Reads the settings and opens the sound output; false when it cannot.
  bool Init();
  // Saves the settings (unless told not to: a replay changes nothing the
  // player keeps) and closes the sound output.
  void Shutdown(bool saveSettings = true);
  // Feeds the sound output; called on every pass of every loop.
  void Update();

  // Priorities: 0 small events, 1 world events, 2 interface sounds.
  void Play(int id, int left, int right, int priority);
  // At a map cell: volume and panning by its distance from player 1.
  void PlayAt(int id, int column, int row, int priority);
  // The player's death: always heard, even over eight busy voices.
  void PlayPlayerDeath();
  void PlayMusic(int id);
  void StopMusic();
  // Blocks while the music volume ramps up from 0 (about 1.3 s at 256).
  void PlayMusicFadeIn(int id);
  // A level's music: the music goes on where it stopped, so tracks take
  // turns whatever the levels last; `id` starts when nothing has played.
  void ResumeMusicFadeIn(int id);

  void SetMusicVolume(int value);
  void SetSoundVolume(int value);
  void SoundVolumeUp();
  void SoundVolumeDown();
  void SetSwapStereo(int flag);
  void ToggleSwapStereo();

  void LoadSettings();
  // False, with one line on stderr, when the file could not be written (the
  // old file is then intact) or was there but could not be read (it is then
  // left as it is rather than replaced by settings that never came from it).
  bool SaveSettings();

  int32_t musicVolume = 256;
  uint8_t swapStereo = 0;
  int32_t musicState = -1;
  int32_t soundVolume = 128;
  CMixer* mixer;
  Settings settings;
  bool settingsUnreadable = false;

 private:
  CSoundManager();
  // Ramps the music volume from 0 back to its setting, feeding the output.
  void FadeIn();
};
