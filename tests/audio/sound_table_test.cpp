// The built-in sounds as a listener would judge them, and the synthesizer
// that renders them at build time.
#include "game/audio/sound_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/sounds/compiler/sound_sources.h"
#include "assets/sounds/compiler/synth.h"

namespace {

int LargestStep(const Sample& sound) {
  int largest = 0;
  for (int32_t i = 1; i < sound.length; ++i) {
    largest = std::max(largest, std::abs(sound.data[i] - sound.data[i - 1]));
  }
  return largest;
}

TEST(SoundTableTest, MusicLoopsAreAboutFifteenSecondsAndJoinWithoutAClick) {
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE(id);
    const Sample& track = *kSoundTable[id];
    EXPECT_GE(track.length, 14 * kSoundRate);
    EXPECT_LE(track.length, 156 * kSoundRate / 10);
    // The join from the last sample to the first is an ordinary step of the
    // track, nothing like a jump from one waveform into another.
    const int join = std::abs(track.data[0] - track.data[track.length - 1]);
    EXPECT_LE(join, LargestStep(track) / 4);
  }
}

TEST(SoundTableTest, EffectsStartAndEndInSilenceAndNothingClips) {
  for (int id = 0; id < kSoundCount; ++id) {
    SCOPED_TRACE(id);
    const Sample& sound = *kSoundTable[id];
    if (id >= 4) {
      EXPECT_GE(sound.length, kSoundRate * 15 / 100);
      EXPECT_LE(sound.length, kSoundRate * 16 / 10);
      EXPECT_EQ(0, sound.data[0]);
      EXPECT_EQ(0, sound.data[sound.length - 1]);
    }
    const auto [low, high] = std::minmax_element(sound.data, sound.data + sound.length);
    EXPECT_GT(*low, -32767);
    EXPECT_LT(*high, 32767);
    if (id != 15) {  // played by nobody
      EXPECT_GT(*high, 3000) << "audible";
    }
  }
}

soundc::Rendered Effect(const std::string& text, std::vector<std::string>* errors) {
  soundc::Rendered out;
  soundc::RenderEffect(text, "test", &out, errors);
  return out;
}

TEST(SynthTest, NotesAndFrequenciesSoundAtTheirPitch) {
  EXPECT_NEAR(440.0 * 65536, double(soundc::HzQ16FromPitch(57 * 256)), 440.0 * 65536 * 1e-5);
  EXPECT_NEAR(57 * 256, soundc::PitchFromHzQ16(440u << 16), 1);
  std::vector<std::string> errors;
  for (const char* pitch : {"A4", "440", "C#5"}) {
    SCOPED_TRACE(pitch);
    const soundc::Rendered one = Effect(std::string("length 1000\nlayer sine vol 50 pitch 0:") +
                                            pitch + " env 0:0 1:100 999:100 1000:0",
                                        &errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    int crossings = 0;
    for (size_t i = 1; i < one.samples.size(); ++i) {
      crossings += (one.samples[i - 1] < 0) != (one.samples[i] < 0);
    }
    const int expected = std::string(pitch) == "C#5" ? 2 * 554 : 2 * 440;
    EXPECT_NEAR(expected, crossings, 3);
    EXPECT_NEAR(16384, one.peak, 50);
  }
}

TEST(SynthTest, BrokenSourcesAreRefusedWithTheirLine) {
  struct Case {
    bool music;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {false, "length 100\n", "length takes milliseconds"},
      {false, "length 200\nlayer square pitch 0:440 env 0:0 10:100\n", "env must run from 0:0"},
      {false, "length 200\nlayer square pitch 0:440 env 0:50 10:0\n", "env must run from 0:0"},
      {false, "length 200\nlayer square pitch 0:440 env 0:0 300:100 400:0\n", "past the sound"},
      {false, "length 200  # comments are fine\nlayer square vol 100 env 0:0 5:100 150:0\n",
       "a layer needs a pitch"},
      {false,
       "length 200\nlayer sine vol 100 pitch 0:200 env 0:0 5:100 150:0\n"
       "layer sine vol 100 pitch 0:200 env 0:0 5:100 150:0\n",
       "clips"},
      {false, "length 200\nlayer sine loud 3 pitch 0:200 env 0:0 150:0\n", "unknown key loud"},
      {true,
       "tempo 130\nvoice a square\nvoice b triangle\npattern p C4 - - -\nplay a p*32\nplay b p\n",
       "voice b plays 4 steps"},
      {true, "tempo 130\nvoice a square\npattern p C4 - - -\nplay a p*4\n", "the loop lasts"},
      {true, "tempo 130\nvoice a square\npattern p H4 - - -\nplay a p*32\n", "bad note H4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    soundc::Rendered out;
    const bool ok = c.music ? soundc::RenderMusic(c.text, "src.txt", &out, &errors)
                            : soundc::RenderEffect(c.text, "src.txt", &out, &errors);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_EQ(0u, errors[0].find("src.txt")) << errors[0];
  }
}

TEST(SynthTest, MusicWrapsTailsToTheStartOfTheLoop) {
  // One note held to the last step: its release sounds at the loop's start.
  const std::string text =
      "tempo 130\nvoice a sine vol 50 release 100\n"
      "pattern rest . . . . . . . . . . . . . . . .\n"
      "pattern last . . . . . . . . . . . . . . . A4\n"
      "play a rest*7 last\n";
  std::vector<std::string> errors;
  soundc::Rendered out;
  ASSERT_TRUE(soundc::RenderMusic(text, "src.txt", &out, &errors)) << errors[0];
  EXPECT_EQ(128u * 2544u, out.samples.size());
  const auto loud = [](int16_t s) { return std::abs(s) > 1000; };
  EXPECT_TRUE(std::any_of(out.samples.begin(), out.samples.begin() + 1000, loud));
  EXPECT_FALSE(std::any_of(out.samples.begin() + 3000, out.samples.end() - 2600, loud));
}

}  // namespace
