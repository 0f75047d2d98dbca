// The built-in sounds as a listener would judge them, and the synthesizer
// that renders them at build time.
#include "game/audio/sound_ids.h"
#include "game/audio/sound_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/sounds/compiler/sound_sources.h"
#include "assets/sounds/compiler/synth.h"
#include "game/audio/mixer.h"
#include "game/player/player.h"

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

TEST(SoundTableTest, MusicTracksLastFortyToSixtySecondsAndJoinWithoutAClick) {
  for (int id = 0; id < kMusicCount; ++id) {
    SCOPED_TRACE(id);
    const Sample& track = *kSoundTable[id];
    EXPECT_GE(track.length, 40 * kSoundRate);
    EXPECT_LE(track.length, 60 * kSoundRate);
    // The join from the last sample to the first is an ordinary step of the
    // track, nothing like a jump from one waveform into another.
    const int join = std::abs(track.data[0] - track.data[track.length - 1]);
    EXPECT_LE(join, LargestStep(track) / 4);
  }
}

// Each track is one piece, not a short loop written out again: of its
// half-second stretches, most occur nowhere else in it sample for sample,
// so its sections differ and its repeats vary.
TEST(SoundTableTest, NoTrackRepeatsItselfWholesale) {
  const int32_t block = kSoundRate / 2;
  for (int id = 0; id < kMusicCount; ++id) {
    SCOPED_TRACE(id);
    const Sample& track = *kSoundTable[id];
    // A rolling hash of every stretch of `block` samples, at every offset.
    const uint64_t base = 1000003;
    uint64_t power = 1;
    for (int32_t i = 0; i < block; ++i) power *= base;
    std::vector<uint64_t> hashes;
    uint64_t h = 0;
    for (int32_t i = 0; i < track.length; ++i) {
      h = h * base + uint16_t(track.data[i]);
      if (i >= block) h -= power * uint16_t(track.data[i - block]);
      if (i >= block - 1) hashes.push_back(h);
    }
    std::vector<std::pair<uint64_t, int32_t>> sorted;
    for (int32_t i = 0; i < static_cast<int32_t>(hashes.size()); ++i) {
      sorted.emplace_back(hashes[i], i);
    }
    std::sort(sorted.begin(), sorted.end());
    int repeated = 0, blocks = 0;
    for (int32_t at = 0; at + block <= track.length; at += block, ++blocks) {
      auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(hashes[at], 0));
      // The same stretch somewhere else; a run of silence or a held note
      // matches itself a sample on, so only matches a stretch away count.
      bool elsewhere = false;
      for (; it != sorted.end() && it->first == hashes[at] && !elsewhere; ++it) {
        elsewhere = std::abs(it->second - at) >= block;
      }
      repeated += elsewhere;
    }
    EXPECT_LE(repeated * 2, blocks) << repeated << " of " << blocks << " half-seconds recur";
  }
}

// All the sample data, music and effects, within the share of the game's
// 24 MB that sound may take.
TEST(SoundTableTest, TheSoundTableFitsInEightMegabytes) {
  int64_t bytes = 0;
  for (int id = 0; id < kSoundCount; ++id) bytes += int64_t(kSoundTable[id]->length) * 2;
  EXPECT_LE(bytes, 8000000) << bytes;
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

// How long a sound rings (10 ms windows at or above a tenth of its loudest)
// and how high it sits (zero crossings a second over that time).
struct Shape {
  int ringMs;
  double crossingsPerSecond;
};

// The level of each 10 ms of a sound.
std::vector<double> Levels(const Sample& sound) {
  const int window = kSoundRate / 100;
  std::vector<double> levels;
  for (int32_t at = 0; at + window <= sound.length; at += window) {
    levels.push_back(Rms(sound.data + at, window));
  }
  return levels;
}

Shape ShapeOf(const Sample& sound) {
  const int window = kSoundRate / 100;
  const std::vector<double> levels = Levels(sound);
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

// The loudest 50 ms of a sound, as RMS.
double Loudness(const Sample& sound) {
  const int window = kSoundRate / 20;
  double loudest = 0;
  for (int32_t at = 0; at + window <= sound.length; at += window / 4) {
    loudest = std::max(loudest, Rms(sound.data + at, window));
  }
  return loudest;
}

// The music's level: the loudest track's average.
double MusicLevel() {
  double music = 0;
  for (int id = 0; id < kMusicCount; ++id) {
    music = std::max(music, Rms(kSoundTable[id]->data, kSoundTable[id]->length));
  }
  return music;
}

// What each effect must do in play. Effects are set by loudness (their
// loudest 50 ms against the music's average), not by peak: each role has its
// band, which leaves room for the music and several other effects. Shots
// repeat every 130 ms while fire is held, so one falls quiet before the
// next; the frequent small events sit lowest; the player's death is the
// loudest thing in the game.
TEST(SoundTableTest, EachEffectFitsItsRole) {
  struct Role {
    int id;
    int quietAfterMs;  // below 1% of its peak from here on
    int peakPercent;   // at most
    int lowTenths;     // loudest 50 ms against the music's average, at least
    int highTenths;    // and at most
  };
  const Role roles[] = {
      {4, 130, 45, 15, 26},    // shot fired
      {5, 150, 45, 15, 26},    // menu click, the eye's laser
      {6, 320, 45, 15, 26},    // egg laid
      {7, 60, 45, 7, 13},      // shot destroyed: frequent and small
      {8, 500, 45, 15, 26},    // monster destroyed
      {9, 620, 45, 15, 26},    // disk taken
      {10, 260, 45, 15, 26},   // strike
      {11, 1600, 75, 40, 60},  // player destroyed
      {12, 600, 45, 15, 26},   // zombie strike
      {13, 800, 30, 7, 13},    // materialise: at every arrival
      {14, 600, 45, 15, 26},   // berzerker charge
      {16, 650, 45, 15, 26},   // rocket launched
      {17, 1300, 45, 20, 34},  // explosion
      {18, 1600, 65, 20, 34},  // level complete
      {19, 320, 45, 15, 26},   // shell glance
      {20, 480, 45, 15, 26},   // grenade thrown
      {21, 760, 50, 20, 34},   // extra life
  };
  const double music = MusicLevel();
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
    const double loudness = Loudness(sound);
    EXPECT_GE(loudness * 10, music * role.lowTenths) << loudness / music;
    EXPECT_LE(loudness * 10, music * role.highTenths) << loudness / music;
  }
}

// The player's death stands above every other effect, by at least 3 dB.
TEST(SoundTableTest, ThePlayersDeathIsTheLoudestEffect) {
  const double death = Loudness(*kSoundTable[kSoundPlayerDeath]);
  for (int id = kMusicCount; id < kSoundCount; ++id) {
    if (id == kSoundPlayerDeath) continue;
    EXPECT_GE(death, 1.41 * Loudness(*kSoundTable[id])) << id;
  }
}

// The strongest repeat within a window: the best normalised autocorrelation
// over lags of 60 Hz to 2 kHz, and the lag that gives it.
struct Periodicity {
  double strength;
  int lag;
};

Periodicity PeriodicityAt(const Sample& sound, int32_t from, int32_t count) {
  Periodicity best{0, 0};
  for (int lag = kSoundRate / 2000; lag <= kSoundRate / 60; ++lag) {
    double product = 0, first = 0, second = 0;
    for (int32_t i = from; i < from + count; ++i) {
      const double a = sound.data[i], b = sound.data[i + lag];
      product += a * b;
      first += a * a;
      second += b * b;
    }
    const double r = first > 0 && second > 0 ? product / std::sqrt(first * second) : 0;
    if (r > best.strength) best = {r, lag};
  }
  return best;
}

// The player's death is a tune that falls, not a burst of noise: through its
// course it has a pitch (a clear repeat) in nearly every window, and that
// pitch ends at least an octave below where it began.
TEST(SoundTableTest, ThePlayersDeathIsATonalFall) {
  const Sample& death = *kSoundTable[kSoundPlayerDeath];
  const Shape shape = ShapeOf(death);
  const int32_t window = kSoundRate * 40 / 1000;
  std::vector<int> lags;
  int windows = 0;
  for (int ms = 150; ms + 40 <= shape.ringMs - 100; ms += 50, ++windows) {
    const Periodicity p = PeriodicityAt(death, int32_t(ms) * kSoundRate / 1000, window);
    if (p.strength >= 0.6) lags.push_back(p.lag);
  }
  ASSERT_GT(windows, 10);
  EXPECT_GE(lags.size() * 10, size_t(windows) * 8) << lags.size() << " of " << windows;
  ASSERT_GE(lags.size(), 2u);
  EXPECT_GE(lags.back(), 2 * lags.front()) << lags.front() << " to " << lags.back();
}

// The brightness of a sound while it rings: the spectral centroid, in Hz.
double Centroid(const Sample& sound, int ringMs) {
  const int size = 512;
  const int32_t end = std::min<int32_t>(sound.length, int32_t(ringMs) * kSoundRate / 1000);
  double weighted = 0, total = 0;
  for (int32_t at = 0; at < end; at += size / 2) {
    std::vector<std::complex<double>> frame(size);
    for (int i = 0; i < size; ++i) {
      const double sample = at + i < sound.length ? sound.data[at + i] : 0;
      frame[i] = sample * (0.5 - 0.5 * std::cos(2 * M_PI * i / size));
    }
    // A plain discrete Fourier transform: small and only in tests.
    for (int k = 1; k < size / 2; ++k) {
      std::complex<double> sum = 0;
      for (int i = 0; i < size; ++i) sum += frame[i] * std::polar(1.0, -2 * M_PI * k * i / size);
      const double power = std::norm(sum);
      weighted += power * k * kSoundRate / size;
      total += power;
    }
  }
  return total > 0 ? weighted / total : 0;
}

// Distinct onsets: the level (10 ms windows) rising past half its top after
// falling below a quarter.
int Onsets(const Sample& sound) {
  const std::vector<double> levels = Levels(sound);
  const double top = *std::max_element(levels.begin(), levels.end());
  int onsets = 0;
  bool low = true;
  for (double level : levels) {
    if (low && level >= top / 2) {
      ++onsets;
      low = false;
    } else if (level < top / 4) {
      low = true;
    }
  }
  return onsets;
}

// The small sounds of shooting come thick and fast and must never be taken
// for one another: an egg laid, the eye's laser (and the menu's click), a
// shot breaking and a shot fired differ pairwise by at least a factor of two
// in how long they ring or in how bright they are, or in their number of
// distinct onsets. (The scorpion's spit has no sound of its own when fired;
// when it breaks it is a shot breaking.)
TEST(SoundTableTest, TheSmallSoundsOfShootingAreToldApart) {
  struct Measured {
    int id;
    int ringMs;
    double centroid;
    int onsets;
  };
  std::vector<Measured> measured;
  for (int id : {6, 5, 7, 4}) {
    const Sample& sound = *kSoundTable[id];
    const Shape shape = ShapeOf(sound);
    measured.push_back({id, shape.ringMs, Centroid(sound, shape.ringMs), Onsets(sound)});
  }
  for (size_t i = 0; i < measured.size(); ++i) {
    for (size_t j = i + 1; j < measured.size(); ++j) {
      const Measured& a = measured[i];
      const Measured& b = measured[j];
      const double ring = double(std::max(a.ringMs, b.ringMs)) / std::min(a.ringMs, b.ringMs);
      const double bright = std::max(a.centroid, b.centroid) / std::min(a.centroid, b.centroid);
      EXPECT_TRUE(ring >= 2 || bright >= 2 || a.onsets != b.onsets)
          << "sounds " << a.id << " and " << b.id << ": " << a.ringMs << " and " << b.ringMs
          << " ms, " << a.centroid << " and " << b.centroid << " Hz, " << a.onsets << " and "
          << b.onsets << " onsets";
    }
  }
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

// A crowded level through the game's own mixer, at the default volumes: a
// minute of music with the world's sounds coming as thick as in a level
// full of shooting monsters (about thirteen a second: shots, shots
// breaking, arrivals, explosions, deaths, grenades, lasers), each placed a random distance
// away as the game places them. The sum must clip (before the overall
// volume) in under 1% of the displayed frames.
TEST(SoundTableTest, ACrowdedLevelClipsInUnderOnePercentOfItsFrames) {
  struct Source {
    int id;
    int perTenSeconds;
    int priority;
  };
  // Counted in recordings of the autopilot on levels 25 and 32.
  const Source sources[] = {{4, 30, 1}, {7, 25, 0}, {13, 14, 0}, {17, 13, 1}, {8, 11, 1},
                            {20, 8, 1}, {5, 8, 1},  {10, 5, 1},  {16, 5, 1},  {9, 3, 1},
                            {14, 2, 1}, {19, 2, 1}, {12, 1, 1},  {6, 1, 1}};
  std::vector<int16_t> out;
  captured = &out;
  CMixer mixer;
  mixer.deviceWrite = Capture;
  mixer.StartMusic(0);
  uint32_t state = 12345;
  const auto next = [&state](uint32_t range) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % range;
  };
  const int frameSamples = kSoundRate * 13 / 1000;  // one displayed frame
  const int frames = 60 * 1000 / 13;
  CPlayer* player = GetPlayer(1);
  player->x = 20 << 6;
  player->y = 14 << 6;
  for (int frame = 0; frame < frames; ++frame) {
    for (const Source& source : sources) {
      // perTenSeconds in 10 s of frames, on average.
      if (next(10000) < uint32_t(source.perTenSeconds) * 13) {
        mixer.StartVoiceAt(source.id, 20 + int(next(41)) - 20, 14 + int(next(29)) - 14,
                           source.priority);
      }
    }
    mixer.queued = 0;
    mixer.writeIndex = 0;
    mixer.readIndex = 0;
    // Mix one displayed frame's worth into the capture.
    while (static_cast<int>(out.size()) < 2 * frameSamples * (frame + 1)) {
      mixer.Mix();
      Capture(0, mixer.ring, CMixer::kRingBytes);
      mixer.queued = 0;
      mixer.writeIndex = 0;
    }
  }
  ForgetPlayers();
  captured = nullptr;
  // At the default volume 128 a clipped sum comes out as 16383 or -16384.
  const int16_t high = static_cast<int16_t>((32767 * 128) >> 8);
  const int16_t low = static_cast<int16_t>((-32768 * 128) >> 8);
  int clippedFrames = 0;
  for (int frame = 0; frame < frames; ++frame) {
    const auto from = out.begin() + 2 * frameSamples * frame;
    clippedFrames += std::any_of(from, from + 2 * frameSamples,
                                 [&](int16_t s) { return s == high || s == low; });
  }
  EXPECT_LT(clippedFrames * 100, frames) << clippedFrames << " of " << frames;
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
       "tempo 130\nvoice a square\nvoice b triangle\npattern p C4 - - -\nplay a p*88\nplay b p\n",
       "voice b plays 4 steps"},
      {true, "tempo 130\nvoice a square\npattern p C4 - - -\nplay a p*4\n", "the loop lasts"},
      {true, "tempo 130\nvoice a square\npattern p H4 - - -\nplay a p*88\n", "bad note H4"},
      {false, "length 200\nlayer square duty 0:50 100:0 pitch 0:440 env 0:0 5:100 150:0\n",
       "bad value in 100:0"},
      {false, "length 200\nlayer sine pitch 0:440 echo 120:50 env 0:0 5:100 150:0\n",
       "(or its echo) runs past"},
      {false, "length 200\nlayer square pwm 2:60 pitch 0:440 env 0:0 5:100 150:0\n",
       "bad value for pwm"},
      {true, "tempo 130\nvoice a square ghost 0\npattern p C4 - - -\nplay a p*88\n",
       "bad value for ghost"},
      {true, "tempo 130\nvoice a square echo 3\npattern p C4 - - -\nplay a p*88\n",
       "bad value for echo"},
      {true, "tempo 130\nvoice a square\npattern p ~C4:0x7 - - -\nplay a p*88\n", "bad chord 0x7"},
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
      "play a rest*21 last\n";
  std::vector<std::string> errors;
  soundc::Rendered out;
  ASSERT_TRUE(soundc::RenderMusic(text, "src.txt", &out, &errors)) << errors[0];
  EXPECT_EQ(352u * 2544u, out.samples.size());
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
      "play a p*11\n";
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
        "play bass low*24\nplay drums beat*24\n";
    for (int b = 0; b < 8; ++b) text += "pattern b" + std::to_string(b) + " " + bars[b] + "\n";
    text += "play lead";
    for (int b = 0; b < 24; ++b) text += " b" + std::to_string((first + b) % 8);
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
