// The software mixer: eight effect voices and one looping music track summed
// into a stereo ring of signed 16-bit samples, which is handed to the sound
// device as far as the device takes it without waiting.
#pragma once

#include <cstdint>

struct Voice {
  int32_t soundId = 0;
  uint8_t active = 0;
  const int16_t* data = nullptr;
  int32_t length = 0;
  int32_t position = 0;
  int32_t priority = 0;
  int32_t leftVolume = 0;
  int32_t rightVolume = 0;
};

class CMixer {
 public:
  static constexpr int kVoiceCount = 8;
  static constexpr int kRingSamples = 1024;  // 512 stereo frames
  static constexpr int kRingBytes = kRingSamples * 2;

  // How the ring reaches the device; the sound device's non-blocking write
  // unless a test puts a stand-in here.
  using DeviceWrite = int (*)(int device, const void* data, int bytes);

  static CMixer* Instance();
  CMixer();

  bool Open();
  void Close();

  // Returns false when all eight voices hold sounds of equal or higher
  // priority and the sound was dropped.
  bool StartVoice(int id, int left, int right, int priority);
  // For a sound that must be heard (the player's own death): when no voice
  // is free or less important, the one with the least left to play gives
  // way, whatever it holds. Returns the voice's number, -1 for an unknown id.
  int StartVoiceAlways(int id, int left, int right, int priority);
  // Volumes from the cell's distance to player 1, panned toward its side.
  bool StartVoiceAt(int id, int column, int row, int priority);
  // A track of the table plays once through and hands over to the next one
  // (3 to 0), so that no loop wears out; any other sample loops on itself.
  void StartMusic(int id);
  // The track keeps its place and is not advanced while stopped.
  void StopMusic();
  // Plays on from where the track stopped.
  void ResumeMusic();
  void SetMusicVolume(int value);
  void SetVolume(int value);

  // Fills the ring; Flush hands it to the device; Pump does both.
  void Mix();
  void Flush();
  void Pump();

  uint8_t swapStereo = 0;
  int16_t ring[kRingSamples] = {};
  int32_t readIndex = 0;
  int32_t writeIndex = 0;
  int32_t queued = 0;
  int32_t musicVolume = 256;
  int32_t volume = 128;
  int device = -1;
  Voice voices[kVoiceCount];

  int32_t musicId = -1;
  uint8_t musicActive = 0;
  const int16_t* musicData = nullptr;
  int32_t musicLength = 0;
  int32_t musicPosition = 0;

  DeviceWrite deviceWrite;

 private:
  // The voice a new sound of this priority may take, -1 when none.
  int ChooseVoice(int priority) const;
  void BeginVoice(int slot, int id, int left, int right, int priority);
  // At the end of a track: the next track of the table, or the same again.
  void EndOfTrack();
  // Mixes FRAMES stereo frames (at most half the ring) into OUT.
  void MixFrames(int16_t* out, int frames);
};
