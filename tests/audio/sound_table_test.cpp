// The built-in sounds as a listener would judge them, and the synthesizer
// that renders them at build time.
#include "game/audio/sound_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/sounds/compiler/sound_sources.h"
#include "assets/sounds/compiler/synth.h"
#include "game/audio/mixer.h"

namespace {

double Rms(const int16_t* from, int32_t count) {
  double sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += double(from[i]) * from[i];
  return count > 0 ? std::sqrt(sum / count) : 0;
}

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
    EXPECT_GE(track.length, 146 * kSoundRate / 10);
    EXPECT_LE(track.length, 15 * kSoundRate);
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

// What each effect must do in play. Shots repeat every 130 ms while fire is
// held, so one falls quiet before the next; the frequent small events sit
// lower than the world's; everything leaves room for the music and a few
// other effects, and stands out above the music.
TEST(SoundTableTest, EachEffectFitsItsRole) {
  struct Role {
    int id;
    int quietAfterMs;     // below 1% of its peak from here on
    int peakPercent;      // at most
    int overMusicTenths;  // loudest 50 ms against the music's average, at least
  };
  const Role roles[] = {
      {4, 130, 60, 25},    // shot fired
      {5, 150, 60, 25},    // menu click, the eye's laser
      {6, 320, 65, 25},    // egg laid
      {7, 100, 50, 12},    // shot destroyed: frequent and small
      {8, 500, 65, 30},    // monster destroyed
      {9, 620, 60, 25},    // disk taken
      {10, 260, 65, 25},   // strike
      {11, 1550, 70, 30},  // player destroyed
      {12, 600, 65, 25},   // zombie strike
      {13, 800, 35, 10},   // materialise: at every arrival
      {14, 600, 60, 25},   // berzerker charge
      {16, 650, 60, 25},   // rocket launched
      {17, 1300, 70, 30},  // explosion
      {18, 1600, 70, 20},  // level complete
      {19, 320, 60, 20},   // shell glance
      {20, 480, 60, 20},   // grenade thrown
  };
  double music = 0;
  for (int id = 0; id < 4; ++id) {
    music = std::max(music, Rms(kSoundTable[id]->data, kSoundTable[id]->length));
  }
  const int window = kSoundRate / 20;
  for (const Role& role : roles) {
    SCOPED_TRACE(role.id);
    const Sample& sound = *kSoundTable[role.id];
    const int peak =
        *std::max_element(sound.data, sound.data + sound.length,
                          [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(peak), 32767 * role.peakPercent / 100);
    int32_t last = 0;
    for (int32_t i = 0; i < sound.length; ++i) {
      if (std::abs(sound.data[i]) * 100 > std::abs(peak)) last = i;
    }
    EXPECT_LE(last, int64_t(role.quietAfterMs) * kSoundRate / 1000);
    double loudest = 0;
    for (int32_t at = 0; at + window <= sound.length; at += window / 4) {
      loudest = std::max(loudest, Rms(sound.data + at, window));
    }
    EXPECT_GE(loudest * 10, music * role.overMusicTenths);
  }
}

// How long a sound rings (10 ms windows at or above a tenth of its loudest)
// and how high it sits (zero crossings a second over that time).
struct Shape {
  int ringMs;
  double crossingsPerSecond;
};

Shape ShapeOf(const Sample& sound) {
  const int window = kSoundRate / 100;
  std::vector<double> levels;
  for (int32_t at = 0; at + window <= sound.length; at += window) {
    levels.push_back(Rms(sound.data + at, window));
  }
  const double loudest = *std::max_element(levels.begin(), levels.end());
  int last = 0;
  for (int i = 0; i < int(levels.size()); ++i) {
    if (levels[i] * 10 >= loudest) last = i;
  }
  const int32_t end = (last + 1) * window;
  int crossings = 0;
  for (int32_t i = 1; i < end; ++i) {
    crossings += (sound.data[i - 1] < 0) != (sound.data[i] < 0);
  }
  return {(last + 1) * 10, crossings * double(kSoundRate) / end};
}

// A monster's death and a monster's strike come often and close together:
// the death rings on and falls from high, the strike is a short, low thud.
TEST(SoundTableTest, MonsterDeathAndStrikeDifferInLengthAndPitch) {
  const Shape death = ShapeOf(*kSoundTable[8]);
  const Shape strike = ShapeOf(*kSoundTable[10]);
  EXPECT_GE(death.ringMs, 2 * strike.ringMs) << death.ringMs << " and " << strike.ringMs;
  EXPECT_GE(death.crossingsPerSecond, 2 * strike.crossingsPerSecond)
      << death.crossingsPerSecond << " and " << strike.crossingsPerSecond;
}

std::vector<int16_t>* captured = nullptr;

int Capture(int /*device*/, const void* data, int bytes) {
  const auto* samples = static_cast<const int16_t*>(data);
  captured->insert(captured->end(), samples, samples + bytes / 2);
  return bytes;
}

// The loud world events piling up on the player, through the game's own
// mixer: each track at full music volume, four effects at full volume
// started a few tens of milliseconds apart, at eight places in the track.
TEST(SoundTableTest, SeveralLoudEffectsOverTheMusicRarelyClip) {
  const int loud[] = {8, 17, 11, 10, 16, 14, 12, 6};
  std::vector<int16_t> out;
  captured = &out;
  for (int count : {3, 4}) {
    SCOPED_TRACE(count);
    out.clear();
    for (int track = 0; track < 4; ++track) {
      for (int place = 0; place < 8; ++place) {
        CMixer mixer;
        mixer.deviceWrite = Capture;
        mixer.volume = 256;  // so that a clipped sum shows as full scale
        mixer.StartMusic(track);
        mixer.musicPosition = kSoundTable[track]->length / 8 * place;
        for (int k = 0; k < count; ++k) {
          mixer.StartVoice(loud[(place + 3 * k + track) % 8], 256, 256, 1);
          mixer.Pump();
          mixer.Pump();
        }
        auto busy = [&mixer] {
          return std::any_of(std::begin(mixer.voices), std::end(mixer.voices),
                             [](const Voice& v) { return v.active != 0; });
        };
        while (busy()) mixer.Pump();
      }
    }
    const auto clipped =
        std::count_if(out.begin(), out.end(), [](int16_t s) { return s == 32767 || s == -32768; });
    // A sample in a thousand (three effects) or five hundred (four) is a
    // click now and then in the loudest moments, not a crackle.
    EXPECT_LT(clipped * (count == 3 ? 1000 : 500), int64_t(out.size())) << clipped;
  }
  captured = nullptr;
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
      {false, "length 200\nlayer square duty 0:50 100:0 pitch 0:440 env 0:0 5:100 150:0\n",
       "bad value in 100:0"},
      {false, "length 200\nlayer sine pitch 0:440 echo 120:50 env 0:0 5:100 150:0\n",
       "(or its echo) runs past"},
      {false, "length 200\nlayer square pwm 2:60 pitch 0:440 env 0:0 5:100 150:0\n",
       "bad value for pwm"},
      {true, "tempo 130\nvoice a square ghost 0\npattern p C4 - - -\nplay a p*32\n",
       "bad value for ghost"},
      {true, "tempo 130\nvoice a square echo 3\npattern p C4 - - -\nplay a p*32\n",
       "bad value for echo"},
      {true, "tempo 130\nvoice a square\npattern p ~C4:0x7 - - -\nplay a p*32\n", "bad chord 0x7"},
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

// Zero crossings as a frequency, over samples [from, to).
double Frequency(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  return crossings * 0.5 * soundc::kRate / double(to - from);
}

size_t At(int ms) {
  return static_cast<size_t>(soundc::SamplesFromMs(ms));
}

int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < samples.size(); ++i)
    peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

// The share of a pulse's cycle spent high, read from the share of samples
// above zero (the wave is centred, so high is always positive).
double HighShare(const std::vector<int16_t>& samples, size_t from, size_t to) {
  const auto high =
      std::count_if(samples.begin() + from, samples.begin() + to, [](int16_t s) { return s > 0; });
  return double(high) / double(to - from);
}

TEST(SynthTest, DutySweepsAndSwingsShapeThePulse) {
  std::vector<std::string> errors;
  const soundc::Rendered sweep = Effect(
      "length 1000\nlayer square vol 50 pitch 0:100 duty 0:50 1000:10 env 0:0 1:100 999:100 1000:0",
      &errors);
  const soundc::Rendered swing = Effect(
      "length 1000\nlayer square vol 50 pitch 0:200 duty 30 pwm 2:20 env 0:0 1:100 999:100 1000:0",
      &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_NEAR(0.49, HighShare(sweep.samples, At(0), At(100)), 0.03);
  EXPECT_NEAR(0.12, HighShare(sweep.samples, At(900), At(1000)), 0.03);
  double lowest = 1, highest = 0;
  for (int ms = 0; ms < 1000; ms += 50) {
    const double share = HighShare(swing.samples, At(ms), At(ms + 50));
    lowest = std::min(lowest, share);
    highest = std::max(highest, share);
  }
  EXPECT_LT(lowest, 0.16);
  EXPECT_GT(highest, 0.44);
}

TEST(SynthTest, MetalNoiseRepeatsWhereHissDoesNot) {
  // One draw a sample: the short register comes round every 93 draws.
  const auto repeats = [](const char* wave) {
    std::vector<std::string> errors;
    const soundc::Rendered noise = Effect(std::string("length 500\nlayer ") + wave +
                                              " vol 50 pitch 0:22050 env 0:0 1:100 499:100 500:0",
                                          &errors);
    EXPECT_TRUE(errors.empty());
    int same = 0, total = 0;
    for (size_t i = At(10); i + 93 < At(490); ++i, ++total) {
      same += (noise.samples[i] > 0) == (noise.samples[i + 93] > 0);
    }
    return double(same) / total;
  };
  EXPECT_GT(repeats("metal"), 0.95);
  EXPECT_LT(repeats("noise"), 0.65);
}

TEST(SynthTest, VibratoWaitsForItsDelayAndEchoesFollowSofter) {
  std::vector<std::string> errors;
  const soundc::Rendered sung = Effect(
      "length 1500\nlayer sine vol 50 pitch 0:440 vibrato 6:100 vibdelay 400 env 0:0 1:100 "
      "1499:100 "
      "1500:0",
      &errors);
  const soundc::Rendered echoed =
      Effect("length 1000\nlayer sine vol 80 pitch 0:440 echo 300:50:2 env 0:0 2:100 98:100 100:0",
             &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_NEAR(440, Frequency(sung.samples, At(20), At(380)), 4);
  double lowest = 1e9, highest = 0;
  for (int ms = 900; ms + 80 <= 1500; ms += 40) {
    const double hz = Frequency(sung.samples, At(ms), At(ms + 80));
    lowest = std::min(lowest, hz);
    highest = std::max(highest, hz);
  }
  EXPECT_GT(highest - lowest, 25);

  const int first = Peak(echoed.samples, At(0), At(100));
  EXPECT_NEAR(first / 2, Peak(echoed.samples, At(300), At(400)), first / 50);
  EXPECT_NEAR(first / 4, Peak(echoed.samples, At(600), At(700)), first / 50);
  EXPECT_EQ(0, Peak(echoed.samples, At(110), At(290)));
  EXPECT_EQ(0, Peak(echoed.samples, At(710), At(1000)));
}

TEST(SynthTest, GlidesComeFromTheNoteBeforeAndSoftNotesAreSofter) {
  const std::string text =
      "tempo 130\nvoice a sine vol 40 glide 150 ghost 25 attack 1 release 10\n"
      "pattern p A4 - - - - - - - ~A5 - - - - - - - A4' - - - - - - - . . . . . . . .\n"
      "play a p*4\n";
  std::vector<std::string> errors;
  soundc::Rendered out;
  ASSERT_TRUE(soundc::RenderMusic(text, "src.txt", &out, &errors)) << errors[0];
  const size_t step = 2544;
  const size_t slide = 8 * step;
  EXPECT_NEAR(440, Frequency(out.samples, 0, 8 * step - 100), 3);
  const double start = Frequency(out.samples, slide, slide + At(40));
  EXPECT_GT(start, 445);
  EXPECT_LT(start, 620);
  EXPECT_NEAR(880, Frequency(out.samples, slide + At(200), slide + 8 * step - 100), 4);
  const int loud = Peak(out.samples, 0, 8 * step);
  EXPECT_NEAR(loud / 4, Peak(out.samples, 16 * step + At(20), 24 * step), loud / 40);
}

// Holds, glides, echoes and drum tails all carry over the loop's end, so
// the loop started from any bar is the same sound turned round: there is
// no seam to hear.
TEST(SynthTest, AMusicLoopSoundsTheSameFromAnyBar) {
  const char* bars[8] = {
      "- - - - E5 - ~G5 - . . C5' - - - - -", "C5 - - E5 - - G5 - - - A5' - ~B5 - - -",
      "C6 - - - - - - - B5 - A5 - G5 - - -",  "E5 - - - - - . . C5 - D5 - E5' - F5 -",
      "G5 - - - - - - - - - - - . . . .",     "A4:047 - - - - - - - C5 - - - E5 - - -",
      "F5 - - E5 - - D5 - C5 - - - B4 - - -", "D5 - - - - - - - - - - - G5 - - -"};
  const auto render = [&](int first) {
    std::string text =
        "tempo 130\ngain 40\n"
        "voice lead square duty 0:50 60:25 vol 30 arp 20 attack 2 decay 100 sustain 60 release 120 "
        "glide 40 echo 3:40:2 vibrato 6:20 vibdelay 80\n"
        "voice bass triangle vol 40 release 60\nvoice drums drums\n"
        "drum k sine vol 30 pitch 0:150 60:40 env 0:0 1:100 400:0\n"
        "pattern low C2 - - - C3 - - - C2 - - - G2 - - -\n"
        "pattern beat k . . . . . . . k . . . . . . k\n"
        "play bass low*8\nplay drums beat*8\n";
    for (int b = 0; b < 8; ++b) text += "pattern b" + std::to_string(b) + " " + bars[b] + "\n";
    text += "play lead";
    for (int b = 0; b < 8; ++b) text += " b" + std::to_string((first + b) % 8);
    std::vector<std::string> errors;
    soundc::Rendered out;
    EXPECT_TRUE(soundc::RenderMusic(text + "\n", "src.txt", &out, &errors)) << errors[0];
    return out.samples;
  };
  const std::vector<int16_t> plain = render(0);
  const std::vector<int16_t> turned = render(2);
  ASSERT_EQ(plain.size(), turned.size());
  const size_t bar = 16 * 2544;
  size_t differing = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    differing += turned[i] != plain[(i + 2 * bar) % plain.size()];
  }
  EXPECT_EQ(0u, differing);
}

}  // namespace
