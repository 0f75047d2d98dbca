// The build-time synthesizer behind the sound table. Everything is integer
// arithmetic, so the same sources give the same samples on every machine.
#pragma once

#include <cstdint>
#include <vector>

namespace soundc {

constexpr int32_t kRate = 22050;
// Pitch is counted in 1/256 semitone above C0 (16.35 Hz).
constexpr int32_t kUnitsPerSemitone = 256;
constexpr int32_t kUnitsPerOctave = 12 * kUnitsPerSemitone;
constexpr int32_t kHighestPitch = 11 * kUnitsPerOctave;  // about 33 kHz
constexpr int32_t kFullLevel = 65536;                    // envelope levels are Q16

// Frequency in Hz * 65536 of a pitch in 0..kHighestPitch.
uint64_t HzQ16FromPitch(int32_t pitch);
// The pitch whose frequency is nearest to the given one (clamped to the range).
int32_t PitchFromHzQ16(uint64_t hzQ16);
// sin(2 pi phase / 2^32) scaled to -32767..32767.
int32_t Sine(uint32_t phase);
int32_t SamplesFromMs(int32_t ms);

// kNoise is the long 15-bit shift register (hiss); kMetal the short one,
// which repeats every 93 draws and so rings with a buzzy pitch.
enum class Wave { kSquare, kTriangle, kSaw, kSine, kNoise, kMetal };

// A value that moves in straight lines between points; times in samples
// from the start of the layer. Before the first point it holds the first
// value, after the last the last.
struct Point {
  int32_t time;
  int32_t value;
};
using Curve = std::vector<Point>;

// One sounding thing: an oscillator through an envelope, placed at `start`.
// The envelope's last point ends the layer.
struct Layer {
  Wave wave = Wave::kSquare;
  int32_t start = 0;
  int32_t volume = 100;           // percent of full scale at envelope level 100%
  Curve duty = {{0, 32768}};      // square: share of the cycle spent high, Q16
  int32_t pwmRateQ16 = 0;         // square: the duty swings up and down at this rate, Hz * 65536
  int32_t pwmDepth = 0;           // ... by this much either way, Q16 of a cycle
  uint32_t seed = 1;              // noise: the shift register's starting value
  Curve envelope;                 // level, Q16
  Curve pitch;                    // pitch units; noise: the rate new values are drawn at
  Curve cutoff;                   // one-pole low-pass, Hz * 65536; empty: none
  int32_t vibratoRateQ16 = 0;     // Hz * 65536
  int32_t vibratoDepth = 0;       // pitch units
  int32_t vibratoDelay = 0;       // samples of steady pitch before the vibrato fades in
  std::vector<int32_t> arpeggio;  // semitone offsets stepped through, in order
  int32_t arpeggioStep = 0;       // samples per offset
};

int32_t LayerLength(const Layer& layer);

// Adds the layer into `mix`. A looping buffer takes what runs past its end
// at its start, so that a loop joins without a seam; otherwise a layer that
// does not fit is an error for the caller to have caught.
void RenderLayer(const Layer& layer, std::vector<int32_t>* mix, bool wrap);

}  // namespace soundc
