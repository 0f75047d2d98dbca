#include "game/audio/mixer.h"

#include "game/audio/sound_table.h"
#include "game/player/player.h"
#include "platform/sound_device.h"

namespace {

const Sample* TableSample(int id) {
  // Ids come from the game's own code; one outside the table plays nothing.
  if (id < 0 || id >= kSoundCount) return nullptr;
  return kSoundTable[id];
}

int32_t Clamp16(int32_t value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return value;
}

int32_t ClampVolume(int value) {
  if (value < 0) return 0;
  if (value > 256) return 256;
  return value;
}

}  // namespace

CMixer::CMixer() : deviceWrite(SoundDeviceWrite) {}

CMixer* CMixer::Instance() {
  static CMixer* instance = new CMixer();
  return instance;
}

bool CMixer::Open() {
  // The back end opens and configures the device: 22050 Hz, 16-bit stereo,
  // two 8192-byte fragments, writes that never block.
  device = SoundDeviceOpen();
  return device >= 0;
}

void CMixer::Close() {
  if (device >= 0) SoundDeviceClose(device);
  device = -1;
}

int CMixer::ChooseVoice(int priority) const {
  for (int i = kVoiceCount - 1; i >= 0; --i) {
    if (!voices[i].active) return i;
  }
  // All busy: the first voice playing something less important is cut.
  for (int i = 0; i < kVoiceCount; ++i) {
    if (voices[i].priority < priority) return i;
  }
  return -1;
}

void CMixer::BeginVoice(int slot, int id, int left, int right, int priority) {
  const Sample* sample = kSoundTable[id];
  Voice& chosen = voices[slot];
  chosen.soundId = id;
  chosen.data = sample->data;
  chosen.length = sample->length;
  chosen.position = 0;
  chosen.priority = priority;
  chosen.leftVolume = left;
  chosen.rightVolume = right;
  chosen.active = 1;
}

bool CMixer::StartVoice(int id, int left, int right, int priority) {
  if (TableSample(id) == nullptr) return false;
  const int slot = ChooseVoice(priority);
  if (slot < 0) return false;
  BeginVoice(slot, id, left, right, priority);
  return true;
}

int CMixer::StartVoiceAlways(int id, int left, int right, int priority) {
  if (TableSample(id) == nullptr) return -1;
  int slot = ChooseVoice(priority);
  if (slot < 0) {
    // Of eight busy voices, the one nearest its end is missed least.
    slot = 0;
    for (int i = 1; i < kVoiceCount; ++i) {
      if (voices[i].length - voices[i].position < voices[slot].length - voices[slot].position) {
        slot = i;
      }
    }
  }
  BeginVoice(slot, id, left, right, priority);
  return slot;
}

bool CMixer::StartVoiceAt(int id, int column, int row, int priority) {
  const CPlayer* player = GetPlayer(1);
  const int32_t dx = column - (player->x >> 6);
  const int32_t dy = row - (player->y >> 6);
  const int32_t d = (dx * dx + dy * dy) / 5;
  const int32_t vol = d > 256 ? 0 : 256 - d;  // silent beyond about 36 cells
  int32_t left;
  int32_t right;
  // A quarter of the volume goes from the far ear per cell to the side.
  if (dx >= 0) {
    right = vol;
    left = dx <= 3 ? (vol * (256 - 64 * dx)) >> 8 : 0;
  } else {
    left = vol;
    right = dx >= -3 ? (vol * (256 + 64 * dx)) >> 8 : 0;
  }
  return StartVoice(id, left, right, priority);
}

void CMixer::StartMusic(int id) {
  const Sample* sample = TableSample(id);
  if (sample == nullptr) return;
  musicId = id;
  musicData = sample->data;
  musicLength = sample->length;
  musicActive = 1;
  musicPosition = 0;
}

void CMixer::StopMusic() {
  musicActive = 0;
}

void CMixer::ResumeMusic() {
  if (musicData != nullptr && musicLength > 0) musicActive = 1;
}

void CMixer::SetMusicVolume(int value) {
  musicVolume = ClampVolume(value);
}

void CMixer::SetVolume(int value) {
  volume = ClampVolume(value);
}

void CMixer::EndOfTrack() {
  if (musicId >= 0 && musicId < kMusicCount) {
    StartMusic((musicId + 1) % kMusicCount);
  } else {
    musicPosition = 0;
  }
}

void CMixer::Mix() {
  // A place set from outside is taken round into the track first.
  if (musicLength > 0) {
    musicPosition = static_cast<int32_t>(static_cast<uint32_t>(musicPosition) %
                                         static_cast<uint32_t>(musicLength));
  }
  while (queued < kRingSamples) {
    int32_t left = 0;
    int32_t right = 0;
    if (musicActive) {
      const int32_t s = musicData[musicPosition];
      left = right = (s * musicVolume) >> 8;
      if (++musicPosition >= musicLength) EndOfTrack();
    }
    for (Voice& voice : voices) {
      if (!voice.active) continue;
      const int32_t s = voice.data[voice.position];
      left += (s * voice.leftVolume) >> 8;
      right += (s * voice.rightVolume) >> 8;
      ++voice.position;
      // The last sample of a sound is never mixed.
      if (voice.position >= voice.length - 1) voice.active = 0;
    }
    left = (Clamp16(left) * volume) >> 8;
    right = (Clamp16(right) * volume) >> 8;
    const int first = swapStereo == 1 ? 1 : 0;
    ring[writeIndex + first] = static_cast<int16_t>(left);
    ring[writeIndex + 1 - first] = static_cast<int16_t>(right);
    writeIndex = (writeIndex + 2) % kRingSamples;
    queued += 2;
  }
}

void CMixer::Flush() {
  const int firstBytes = kRingBytes - 2 * readIndex;
  const int written = deviceWrite(device, ring + readIndex, firstBytes);
  if (written <= 0) return;  // full, or an error: the same audio is offered next time
  int k = written / 2;
  readIndex = (readIndex + k) % kRingSamples;
  queued -= k;
  if (readIndex != 0) return;  // the device took only part
  // The ring wrapped: what lay before the old read index follows.
  const int secondBytes = kRingBytes - written;
  if (secondBytes <= 0) return;
  const int more = deviceWrite(device, ring, secondBytes);
  if (more <= 0) return;
  k = more / 2;
  readIndex = (readIndex + k) % kRingSamples;
  queued -= k;
}

void CMixer::Pump() {
  Mix();
  Flush();
}
