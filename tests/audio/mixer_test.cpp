// The mixer's arithmetic, voice allocation, panning, music position and the
// hand-over of the ring to the device.
#include "game/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/audio/sound_table.h"
#include "game/player/player.h"
#include "platform/backends/headless/headless.h"
#include "platform/hardware.h"
#include "platform/sound_device.h"

namespace {

// A device that takes what the test tells it to and remembers every offer.
struct FakeDevice {
  struct Offer {
    const int16_t* from;
    int bytes;
  };
  std::vector<int> answers;  // one per write; once used up, everything is taken
  std::vector<Offer> offers;
  std::vector<int16_t> taken;
};
FakeDevice* fake = nullptr;

int FakeWrite(int /*device*/, const void* data, int bytes) {
  fake->offers.push_back({static_cast<const int16_t*>(data), bytes});
  int answer = bytes;
  if (fake->offers.size() <= fake->answers.size()) answer = fake->answers[fake->offers.size() - 1];
  if (answer > bytes) answer = bytes;  // a device takes no more than it is offered
  const auto* samples = static_cast<const int16_t*>(data);
  if (answer > 0) fake->taken.insert(fake->taken.end(), samples, samples + answer / 2);
  return answer;
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &device;
    mixer.deviceWrite = FakeWrite;
    mixer.volume = 256;
  }
  void TearDown() override { fake = nullptr; }

  // Empties the ring into the fake device.
  void Drain() {
    device.answers.clear();
    mixer.Flush();
  }

  void Play(int slot, const std::vector<int16_t>& samples, int left, int right) {
    Voice& voice = mixer.voices[slot];
    voice.active = 1;
    voice.data = samples.data();
    voice.length = static_cast<int32_t>(samples.size());
    voice.position = 0;
    voice.leftVolume = left;
    voice.rightVolume = right;
  }

  void Music(const std::vector<int16_t>& samples) {
    mixer.musicActive = 1;
    mixer.musicData = samples.data();
    mixer.musicLength = static_cast<int32_t>(samples.size());
    mixer.musicPosition = 0;
  }

  CMixer mixer;
  FakeDevice device;
};

TEST_F(MixerTest, SumsMusicAndVoicesThenAppliesTheOverallVolume) {
  const std::vector<int16_t> track(600, 1000);
  const std::vector<int16_t> sound(10, -3000);
  Music(track);
  mixer.musicVolume = 200;
  mixer.volume = 128;
  Play(3, sound, 256, 64);
  mixer.Mix();
  // L = (1000*200>>8) + (-3000*256>>8) = 781 - 3000 = -2219, then *128>>8
  // rounds toward minus infinity; R = 781 + (-3000*64>>8) = 31.
  EXPECT_EQ(-1110, mixer.ring[0]);
  EXPECT_EQ(15, mixer.ring[1]);
  EXPECT_EQ(1024, mixer.queued);
  EXPECT_EQ(0, mixer.writeIndex);  // full circle
}

TEST_F(MixerTest, ClipsTheSumBeforeTheOverallVolume) {
  const std::vector<int16_t> loud(10, 30000);
  const std::vector<int16_t> quiet(10, -30000);
  Play(0, loud, 256, 0);
  Play(1, loud, 256, 0);
  Play(2, quiet, 0, 256);
  Play(3, quiet, 0, 256);
  mixer.volume = 128;
  mixer.Mix();
  EXPECT_EQ(16383, mixer.ring[0]);   // 60000 -> 32767, halved
  EXPECT_EQ(-16384, mixer.ring[1]);  // -60000 -> -32768, halved
}

TEST_F(MixerTest, TheLastSampleOfASoundIsNotMixed) {
  const std::vector<int16_t> sound = {100, 200, 300};
  Play(5, sound, 256, 256);
  mixer.Mix();
  EXPECT_EQ(100, mixer.ring[0]);
  EXPECT_EQ(200, mixer.ring[2]);
  EXPECT_EQ(0, mixer.ring[4]);
  EXPECT_EQ(0, mixer.voices[5].active);
  EXPECT_EQ(2, mixer.voices[5].position);
}

TEST_F(MixerTest, SwappingExchangesOnlyFramesMixedAfterTheChange) {
  const std::vector<int16_t> sound(2000, 1000);
  Play(0, sound, 256, 128);  // left 1000, right 500
  mixer.Mix();
  device.answers = {512};  // the device takes 128 frames
  mixer.Flush();
  mixer.swapStereo = 1;
  mixer.Mix();  // refills those 128 frames, swapped
  EXPECT_EQ(256, mixer.writeIndex);
  EXPECT_EQ(500, mixer.ring[0]);
  EXPECT_EQ(1000, mixer.ring[1]);
  EXPECT_EQ(500, mixer.ring[254]);
  EXPECT_EQ(1000, mixer.ring[256]);  // mixed before the change
  EXPECT_EQ(500, mixer.ring[257]);
}

TEST_F(MixerTest, StoppedMusicKeepsItsPlaceAndLoops) {
  std::vector<int16_t> track(700);
  for (size_t i = 0; i < track.size(); ++i) track[i] = static_cast<int16_t>(i);
  Music(track);
  mixer.musicVolume = 256;
  mixer.Mix();
  EXPECT_EQ(512, mixer.musicPosition);
  mixer.Mix();  // the ring is full: nothing mixed, nothing advanced
  EXPECT_EQ(512, mixer.musicPosition);

  mixer.StopMusic();
  Drain();
  mixer.Mix();
  EXPECT_EQ(512, mixer.musicPosition);
  EXPECT_EQ(0, mixer.ring[0]);

  mixer.musicActive = 1;  // resumes where it stood, wrapping at the end
  Drain();
  mixer.Mix();
  EXPECT_EQ(512, mixer.ring[0]);
  EXPECT_EQ(699, mixer.ring[2 * 187]);
  EXPECT_EQ(0, mixer.ring[2 * 188]);
  EXPECT_EQ((512 + 512) % 700, mixer.musicPosition);

  mixer.StartMusic(1);  // a start always begins at the first sample
  EXPECT_EQ(0, mixer.musicPosition);
  EXPECT_EQ(kSoundTable[1]->data, mixer.musicData);
  EXPECT_EQ(kSoundTable[1]->length, mixer.musicLength);
}

TEST_F(MixerTest, FreeVoicesFromTheTopThenTakeOverOnlyLowerPriorities) {
  for (int expected = 7; expected >= 0; --expected) {
    ASSERT_TRUE(mixer.StartVoice(4, 128, 128, 1));
    EXPECT_EQ(1, mixer.voices[expected].active) << expected;
  }
  EXPECT_EQ(kSoundTable[4]->data, mixer.voices[0].data);
  EXPECT_EQ(kSoundTable[4]->length, mixer.voices[0].length);

  EXPECT_FALSE(mixer.StartVoice(7, 256, 256, 1));  // equal priority never takes over
  EXPECT_TRUE(mixer.StartVoice(18, 256, 200, 2));
  EXPECT_EQ(18, mixer.voices[0].soundId);
  EXPECT_EQ(2, mixer.voices[0].priority);
  EXPECT_EQ(200, mixer.voices[0].rightVolume);
  EXPECT_EQ(0, mixer.voices[0].position);
  EXPECT_TRUE(mixer.StartVoice(5, 256, 256, 2));
  EXPECT_EQ(5, mixer.voices[1].soundId);
  EXPECT_EQ(4, mixer.voices[2].soundId);
  EXPECT_FALSE(mixer.StartVoice(11, 256, 256, 0));

  mixer.voices[6].active = 0;  // a voice that ended is free again
  EXPECT_TRUE(mixer.StartVoice(9, 256, 256, 0));
  EXPECT_EQ(9, mixer.voices[6].soundId);
}

// The player's death must be heard: it takes a free voice as any sound does,
// and over eight busy ones the voice nearest its end, whatever it holds.
TEST_F(MixerTest, ASoundThatMustBeHeardTakesTheVoiceWithLeastLeft) {
  EXPECT_EQ(7, mixer.StartVoiceAlways(11, 256, 256, 2));  // a free voice, from the top
  EXPECT_EQ(11, mixer.voices[7].soundId);
  for (int slot = 0; slot < CMixer::kVoiceCount; ++slot) {
    mixer.voices[slot].soundId = 18;
    mixer.voices[slot].data = kSoundTable[18]->data;
    mixer.voices[slot].length = kSoundTable[18]->length;
    mixer.voices[slot].priority = 2;
    mixer.voices[slot].active = 1;
    mixer.voices[slot].position = 1000 * slot;  // voice 7 has the least left
  }
  mixer.voices[3].position = kSoundTable[18]->length - 10;  // ... until voice 3 nearly ends
  EXPECT_FALSE(mixer.StartVoice(11, 256, 256, 2));          // the ordinary way finds no voice
  EXPECT_EQ(3, mixer.StartVoiceAlways(11, 256, 200, 2));
  const Voice& taken = mixer.voices[3];
  EXPECT_EQ(11, taken.soundId);
  EXPECT_EQ(0, taken.position);
  EXPECT_EQ(200, taken.rightVolume);
  EXPECT_EQ(kSoundTable[11]->length, taken.length);
  // A lower-priority voice still goes first, as for any sound.
  mixer.voices[5].priority = 0;
  EXPECT_EQ(5, mixer.StartVoiceAlways(11, 256, 256, 2));
  EXPECT_EQ(-1, mixer.StartVoiceAlways(kSoundCount, 256, 256, 2));
}

// A track of the table plays once through and the next one follows from its
// first sample, 3 going round to 0; a stopped track resumes where it stood.
TEST_F(MixerTest, TracksTakeTurnsAtTheirEnd) {
  mixer.StartMusic(3);
  mixer.musicVolume = 256;
  mixer.musicPosition = kSoundTable[3]->length - 100;
  mixer.Mix();
  EXPECT_EQ(0, mixer.musicId);
  EXPECT_EQ(kSoundTable[0]->data, mixer.musicData);
  EXPECT_EQ(512 - 100, mixer.musicPosition);
  EXPECT_EQ(kSoundTable[3]->data[kSoundTable[3]->length - 1], mixer.ring[2 * 99]);
  EXPECT_EQ(kSoundTable[0]->data[0], mixer.ring[2 * 100]);
  EXPECT_EQ(kSoundTable[0]->data[411], mixer.ring[2 * 511]);

  mixer.StopMusic();
  Drain();
  mixer.Mix();
  EXPECT_EQ(412, mixer.musicPosition);
  mixer.ResumeMusic();
  Drain();
  mixer.Mix();
  EXPECT_EQ(kSoundTable[0]->data[412], mixer.ring[0]);
  EXPECT_EQ(0, mixer.musicId);
}

// The mixer sums each source over a run of frames; the result must be the
// frame-by-frame sum: voices that end inside a run (and one with a single
// sample left), a looping track that wraps inside a run, partial takes by the
// device, the ring wrapping, clipping and swapped channels. The model
// here mixes one frame at a time.
TEST_F(MixerTest, MixingInRunsGivesTheFrameByFrameSum) {
  std::vector<int16_t> track(333);
  for (size_t i = 0; i < track.size(); ++i)
    track[i] = static_cast<int16_t>((i * 977) % 20000 - 9000);
  std::vector<std::vector<int16_t>> sounds;
  for (int length : {2, 3, 70, 511, 700, 2000, 40, 1300}) {
    std::vector<int16_t> sound(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
      sound[static_cast<size_t>(i)] = static_cast<int16_t>((i * 7919 + length) % 65536 - 32768);
    sounds.push_back(sound);
  }
  Music(track);
  mixer.musicVolume = 200;
  mixer.volume = 180;
  for (int slot = 0; slot < CMixer::kVoiceCount; ++slot) {
    Play(slot, sounds[static_cast<size_t>(slot)], 256 - 20 * slot, 40 + 25 * slot);
  }
  mixer.voices[5].position = 1998;  // one sample left to mix

  // The model's state, following the mixer's.
  struct ModelVoice {
    bool active;
    int32_t position;
  };
  std::vector<ModelVoice> voices;
  for (const Voice& voice : mixer.voices) voices.push_back({voice.active != 0, voice.position});
  int32_t musicPosition = 0;
  const auto modelFrame = [&](int16_t* left, int16_t* right) {
    int32_t l = 0, r = 0;
    l = r = (track[static_cast<size_t>(musicPosition)] * mixer.musicVolume) >> 8;
    if (++musicPosition >= static_cast<int32_t>(track.size())) musicPosition = 0;
    for (int slot = 0; slot < CMixer::kVoiceCount; ++slot) {
      ModelVoice& voice = voices[static_cast<size_t>(slot)];
      if (!voice.active) continue;
      const Voice& real = mixer.voices[slot];
      const int32_t sample = sounds[static_cast<size_t>(slot)][static_cast<size_t>(voice.position)];
      l += (sample * real.leftVolume) >> 8;
      r += (sample * real.rightVolume) >> 8;
      if (++voice.position >= static_cast<int32_t>(sounds[static_cast<size_t>(slot)].size()) - 1)
        voice.active = false;
    }
    const auto clamp = [](int32_t v) { return v > 32767 ? 32767 : (v < -32768 ? -32768 : v); };
    *left = static_cast<int16_t>((clamp(l) * mixer.volume) >> 8);
    *right = static_cast<int16_t>((clamp(r) * mixer.volume) >> 8);
  };

  std::vector<int16_t> expected;
  int modelQueued = 0;
  // Offers the device takes in part, whole stereo frames as a device does,
  // so the ring is refilled from many places.
  const int takes[] = {4, 1024, 8, 996, 300, 12, 4, 2048, 516, 92, 2048, 2048};
  mixer.swapStereo = 0;
  for (size_t step = 0; step < sizeof takes / sizeof takes[0]; ++step) {
    if (step == 6) mixer.swapStereo = 1;
    mixer.Mix();
    while (modelQueued < CMixer::kRingSamples) {
      int16_t left, right;
      modelFrame(&left, &right);
      expected.push_back(mixer.swapStereo == 1 ? right : left);
      expected.push_back(mixer.swapStereo == 1 ? left : right);
      modelQueued += 2;
    }
    device.offers.clear();
    device.answers.assign({takes[step], takes[step]});
    mixer.Flush();
    modelQueued = static_cast<int>(expected.size()) - static_cast<int>(device.taken.size());
  }
  ASSERT_GT(device.taken.size(), 4000u);
  for (size_t i = 0; i < device.taken.size(); ++i) {
    ASSERT_EQ(expected[i], device.taken[i]) << "sample " << i;
  }
  EXPECT_EQ(musicPosition, mixer.musicPosition);
  for (int slot = 0; slot < CMixer::kVoiceCount; ++slot) {
    EXPECT_EQ(voices[static_cast<size_t>(slot)].active, mixer.voices[slot].active != 0) << slot;
    EXPECT_EQ(voices[static_cast<size_t>(slot)].position, mixer.voices[slot].position) << slot;
  }
}

TEST_F(MixerTest, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
  CPlayer* player = GetPlayer(1);
  player->x = 10 << 6;
  player->y = 12 << 6;
  struct Case {
    int dx, dy, left, right;
  };
  const Case cases[] = {
      {0, 0, 256, 256},    // on the player
      {-2, 0, 256, 128},   // d = 4 / 5 = 0
      {3, 4, 62, 251},     // d = 25 / 5 = 5
      {1, 0, 192, 256},    // a quarter off the far ear per cell
      {-4, 0, 253, 0},     // beyond three cells the far ear hears nothing
      {0, -10, 236, 236},  // straight above: both ears
      {40, 0, 0, 0},       // d = 320: silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    mixer = CMixer();
    ASSERT_TRUE(mixer.StartVoiceAt(8, 10 + c.dx, 12 + c.dy, 1));
    EXPECT_EQ(1, mixer.voices[7].active);  // even a silent sound holds its voice
    EXPECT_EQ(c.left, mixer.voices[7].leftVolume);
    EXPECT_EQ(c.right, mixer.voices[7].rightVolume);
  }
  ForgetPlayers();
}

TEST_F(MixerTest, FlushHandsOverWhatTheDeviceTakesAndKeepsTheRest) {
  std::vector<int16_t> track(5000);
  for (size_t i = 0; i < track.size(); ++i) track[i] = static_cast<int16_t>(i);
  Music(track);
  mixer.musicVolume = 256;
  mixer.Mix();

  device.answers = {0, -1};  // full, then an error: nothing is consumed
  mixer.Flush();
  mixer.Flush();
  EXPECT_EQ(0, mixer.readIndex);
  EXPECT_EQ(1024, mixer.queued);
  ASSERT_EQ(2u, device.offers.size());
  EXPECT_EQ(2048, device.offers[0].bytes);

  device = FakeDevice();
  device.answers = {400};  // part: one write, the rest waits
  mixer.Flush();
  ASSERT_EQ(1u, device.offers.size());
  EXPECT_EQ(200, mixer.readIndex);
  EXPECT_EQ(824, mixer.queued);

  mixer.Mix();            // refills the 200 samples behind the read index
  device = FakeDevice();  // takes all: to the end of the ring, then from its start
  mixer.Flush();
  ASSERT_EQ(2u, device.offers.size());
  EXPECT_EQ(mixer.ring + 200, device.offers[0].from);
  EXPECT_EQ(2048 - 400, device.offers[0].bytes);
  EXPECT_EQ(mixer.ring, device.offers[1].from);
  EXPECT_EQ(400, device.offers[1].bytes);
  EXPECT_EQ(200, mixer.readIndex);
  EXPECT_EQ(0, mixer.queued);
  // Everything reached the device in the order it was mixed.
  ASSERT_EQ(1024u, device.taken.size());
  for (size_t frame = 0; frame < device.taken.size() / 2; ++frame) {
    ASSERT_EQ(static_cast<int16_t>(100 + frame), device.taken[2 * frame]) << frame;
  }

  mixer.Mix();
  device = FakeDevice();
  device.answers = {2048 - 400, 100};  // the wrap, and part of the rest
  mixer.Flush();
  EXPECT_EQ(50, mixer.readIndex);
  EXPECT_EQ(150, mixer.queued);
}

TEST(MixerDeviceTest, PumpingFillsTheDeviceAndThenKeepsPaceWithIt) {
  CMixer mixer;
  ASSERT_TRUE(mixer.Open());
  const uint64_t before = headless::SoundBytesAccepted();
  for (int pass = 0; pass < 100; ++pass) mixer.Pump();
  EXPECT_EQ(16384u, headless::SoundBytesAccepted() - before);  // two fragments, no more
  const uint32_t start = headless::Counter();
  WaitTicks(1000);  // about 0.1 s, in which the device plays about 2205 frames
  const uint64_t played = uint64_t(headless::Counter() - start) * 22050 / 7372800;
  for (int pass = 0; pass < 100; ++pass) mixer.Pump();
  const uint64_t refilled = headless::SoundBytesAccepted() - before - 16384;
  EXPECT_NEAR(double(played * 4), double(refilled), 4);
  mixer.Close();
  EXPECT_EQ(-1, mixer.device);
}

}  // namespace
