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
  if (queued >= kRingSamples) return;
  // Stereo frames until the ring is full; each adds two samples.
  int frames = (kRingSamples - queued + 1) / 2;
  while (frames > 0) {
    // The write index is always even, so a run ends exactly at the ring's end.
    const int roomToEnd = (kRingSamples - writeIndex) / 2;
    const int run = frames < roomToEnd ? frames : roomToEnd;
    MixFrames(ring + writeIndex, run);
    writeIndex = (writeIndex + 2 * run) % kRingSamples;
    queued += 2 * run;
    frames -= run;
  }
}

// Frame by frame, each sample is the music's share plus every voice's share,
// capped and scaled by the volume. The sums are integers, so they are built
// one source at a time over the whole run: each source's loop is short and
// the voices that are silent cost nothing.
void CMixer::MixFrames(int16_t* out, int frames) {
  int32_t left[kRingSamples / 2];
  int32_t right[kRingSamples / 2];
  if (musicActive) {
    int i = 0;
    while (i < frames) {
      // Up to the end of the track, where the next one takes over.
      int32_t run = musicLength - musicPosition;
      if (run > frames - i) run = frames - i;
      if (run < 1) run = 1;
      const int16_t* data = musicData + musicPosition;
      const int32_t scale = musicVolume;
      for (int k = 0; k < run; ++k) left[i + k] = right[i + k] = (data[k] * scale) >> 8;
      i += run;
      musicPosition += run;
      if (musicPosition >= musicLength) EndOfTrack();
    }
  } else {
    for (int i = 0; i < frames; ++i) left[i] = right[i] = 0;
  }
  for (Voice& voice : voices) {
    if (!voice.active) continue;
    // The last sample of a sound is never mixed; a voice mixes at least one.
    int32_t run = voice.length - 1 - voice.position;
    if (run > frames) run = frames;
    if (run < 1) run = 1;
    const int16_t* data = voice.data + voice.position;
    const int32_t leftScale = voice.leftVolume;
    const int32_t rightScale = voice.rightVolume;
    for (int k = 0; k < run; ++k) {
      const int32_t s = data[k];
      left[k] += (s * leftScale) >> 8;
      right[k] += (s * rightScale) >> 8;
    }
    voice.position += run;
    if (voice.position >= voice.length - 1) voice.active = 0;
  }
  const int first = swapStereo == 1 ? 1 : 0;
  const int32_t scale = volume;
  for (int i = 0; i < frames; ++i) {
    out[2 * i + first] = static_cast<int16_t>((Clamp16(left[i]) * scale) >> 8);
    out[2 * i + 1 - first] = static_cast<int16_t>((Clamp16(right[i]) * scale) >> 8);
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
