#include "assets/sounds/compiler/synth.h"

#include <algorithm>

namespace soundc {

namespace {

// 2^(s/12) for s = 0..11, Q30.
constexpr uint64_t kSemitoneRatio[12] = {1073741824, 1137589835, 1205234447, 1276901417,
                                         1352829926, 1433273380, 1518500250, 1608794974,
                                         1704458901, 1805811301, 1913190429, 2026954652};
// 2^(2^b / 3072) for b = 0..7, Q30: any fraction of a semitone is a product of them.
constexpr uint64_t kFineRatio[8] = {1073984124, 1074226478, 1074711351, 1075681754,
                                    1077625190, 1081522600, 1089359758, 1105204861};
constexpr uint64_t kC0HzQ16 = 1071618;  // 16.3516 Hz

// sin(pi y / 2) on -1..1 as an odd polynomial with Q30 coefficients, its
// highest term set so that the peak is exactly 1.
constexpr int64_t kSine1 = 1686629713;
constexpr int64_t kSine3 = -693598668;
constexpr int64_t kSine5 = 85569306;
constexpr int64_t kSine7 = -4858527;

constexpr int64_t kOne = 65536;

// Phase step per sample for a frequency, 2^32 = one cycle.
uint64_t PhaseStep(uint64_t hzQ16) {
  return hzQ16 * 65536 / kRate;
}

// The correction that rounds off a jump of a naive wave over the sample
// that straddles it (a polynomial band-limited step), Q16.
int64_t Blep(int64_t t, int64_t dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    const int64_t x = t * kOne / dt;
    return 2 * x - ((x * x) >> 16) - kOne;
  }
  if (t > kOne - dt) {
    const int64_t x = (t - kOne) * kOne / dt;
    return ((x * x) >> 16) + 2 * x + kOne;
  }
  return 0;
}

// Reads a curve at increasing sample times.
class CurveReader {
 public:
  explicit CurveReader(const Curve& curve) : points(curve) {}
  int32_t At(int32_t time) {
    if (points.empty()) return 0;
    while (next < points.size() && points[next].time <= time) ++next;
    if (next == 0) return points.front().value;
    if (next == points.size()) return points.back().value;
    const Point& a = points[next - 1];
    const Point& b = points[next];
    const int64_t span = b.time - a.time;
    return static_cast<int32_t>(a.value + (int64_t(b.value) - a.value) * (time - a.time) / span);
  }

 private:
  const Curve& points;
  size_t next = 0;
};

}  // namespace

uint64_t HzQ16FromPitch(int32_t pitch) {
  pitch = std::clamp(pitch, 0, kHighestPitch);
  const int32_t octave = pitch / kUnitsPerOctave;
  const int32_t within = pitch % kUnitsPerOctave;
  uint64_t ratio = kSemitoneRatio[within / kUnitsPerSemitone];
  const int32_t fine = within % kUnitsPerSemitone;
  for (int bit = 0; bit < 8; ++bit) {
    if (fine & (1 << bit)) ratio = (ratio * kFineRatio[bit] + (1u << 29)) >> 30;
  }
  return ((kC0HzQ16 * ratio + (1u << 29)) >> 30) << octave;
}

int32_t PitchFromHzQ16(uint64_t hzQ16) {
  int32_t low = 0;
  int32_t high = kHighestPitch;
  if (hzQ16 <= HzQ16FromPitch(low)) return low;
  if (hzQ16 >= HzQ16FromPitch(high)) return high;
  while (high - low > 1) {  // HzQ16FromPitch(low) < hzQ16 <= HzQ16FromPitch(high)
    const int32_t middle = (low + high) / 2;
    if (HzQ16FromPitch(middle) < hzQ16) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return hzQ16 - HzQ16FromPitch(low) < HzQ16FromPitch(high) - hzQ16 ? low : high;
}

int32_t Sine(uint32_t phase) {
  // Fold the cycle onto y in -1..1 (Q30) with sin(2 pi t) = sin(pi y / 2).
  int64_t y;
  if (phase < 0x40000000u) {
    y = int64_t(phase);
  } else if (phase < 0xC0000000u) {
    y = 0x80000000LL - int64_t(phase);
  } else {
    y = int64_t(phase) - 0x100000000LL;
  }
  const int64_t y2 = (y * y) >> 30;
  int64_t s = kSine7;
  s = kSine5 + ((s * y2) >> 30);
  s = kSine3 + ((s * y2) >> 30);
  s = kSine1 + ((s * y2) >> 30);
  s = (s * y) >> 30;  // Q30
  return static_cast<int32_t>(std::clamp<int64_t>(s >> 15, -32767, 32767));
}

int32_t SamplesFromMs(int32_t ms) {
  return static_cast<int32_t>(int64_t(ms) * kRate / 1000);
}

int32_t LayerLength(const Layer& layer) {
  return layer.envelope.empty() ? 0 : layer.envelope.back().time;
}

void RenderLayer(const Layer& layer, std::vector<int32_t>* mix, bool wrap) {
  const int32_t length = LayerLength(layer);
  const int64_t size = static_cast<int64_t>(mix->size());
  if (size == 0) return;
  CurveReader envelope(layer.envelope);
  CurveReader pitch(layer.pitch);
  CurveReader cutoff(layer.cutoff);
  CurveReader dutyCurve(layer.duty);
  const bool filtered = !layer.cutoff.empty();
  const bool noisy = layer.wave == Wave::kNoise || layer.wave == Wave::kMetal;
  // The long register feeds back bits 0 and 1, the short one bits 0 and 6.
  const int feedbackBit = layer.wave == Wave::kMetal ? 6 : 1;
  const uint64_t vibratoStep = PhaseStep(static_cast<uint64_t>(std::max(0, layer.vibratoRateQ16)));
  const uint64_t pwmStep = PhaseStep(static_cast<uint64_t>(std::max(0, layer.pwmRateQ16)));

  uint64_t phase = 0;  // Q32 of a cycle; noise counts whole cycles above it
  uint32_t vibratoPhase = 0;
  uint32_t pwmPhase = 0;
  uint32_t noise = layer.seed & 0x7FFF ? layer.seed & 0x7FFF : 1;
  int64_t filterState = 0;
  int32_t lastPitch = -1;
  uint64_t step = 0;

  for (int32_t i = 0; i < length; ++i) {
    int32_t p = pitch.At(i);
    if (layer.vibratoDepth != 0 && i >= layer.vibratoDelay) {
      // A held note starts steady and then begins to sing, as a player's would.
      int64_t depth = layer.vibratoDepth;
      if (i < 2 * layer.vibratoDelay) depth = depth * (i - layer.vibratoDelay) / layer.vibratoDelay;
      p += static_cast<int32_t>(int64_t(Sine(vibratoPhase)) * depth / 32767);
      vibratoPhase += static_cast<uint32_t>(vibratoStep);
    }
    if (!layer.arpeggio.empty() && layer.arpeggioStep > 0) {
      const size_t index = static_cast<size_t>(i / layer.arpeggioStep) % layer.arpeggio.size();
      p += layer.arpeggio[index] * kUnitsPerSemitone;
    }
    if (p != lastPitch) {
      lastPitch = p;
      step = PhaseStep(HzQ16FromPitch(p));
      // Tones stop just short of the highest frequency the rate can hold;
      // noise may draw a few values per sample.
      step = std::min<uint64_t>(step, noisy ? (1ull << 34) : 0x7FFFFFFFull);
    }

    const int64_t t = int64_t((phase >> 16) & 0xFFFF);  // Q16 of the cycle
    const int64_t dt = int64_t(step >> 16);
    int64_t value;  // Q16, -1..1
    switch (layer.wave) {
      case Wave::kSquare: {
        int64_t duty = dutyCurve.At(i);
        if (layer.pwmDepth != 0) {
          // A triangle sweep, so the timbre breathes evenly both ways.
          const int64_t u = pwmPhase >> 16;
          const int64_t swing = u < kOne / 2 ? 4 * u - kOne : 3 * kOne - 4 * u;
          duty += (swing * layer.pwmDepth) >> 16;
          pwmPhase += static_cast<uint32_t>(pwmStep);
        }
        duty = std::clamp<int64_t>(duty, kOne / 100, kOne - kOne / 100);
        // Centred on zero whatever the duty, so that the envelope does not
        // shape a thump out of the pulse's offset.
        value = (t < duty ? kOne : -kOne) + Blep(t, dt) - Blep((t - duty) & 0xFFFF, dt) +
                (kOne - 2 * duty);
        break;
      }
      case Wave::kSaw:
        value = 2 * t - kOne - Blep(t, dt);
        break;
      case Wave::kTriangle:
        value = t < kOne / 2 ? 4 * t - kOne : 3 * kOne - 4 * t;
        break;
      case Wave::kSine:
        value = int64_t(Sine(static_cast<uint32_t>(phase))) * 2;
        break;
      case Wave::kNoise:
      case Wave::kMetal:
      default:
        value = (noise & 1) ? kOne : -kOne;
        break;
    }
    if (noisy) {
      phase += step;
      while (phase >= (1ull << 32)) {
        phase -= 1ull << 32;
        const uint32_t feedback = (noise ^ (noise >> feedbackBit)) & 1;
        noise = (noise >> 1) | (feedback << 14);
      }
    } else {
      phase = (phase + step) & 0xFFFFFFFFull;
    }

    if (filtered) {
      const int64_t hzQ16 = std::max(0, cutoff.At(i));
      // One pole: the share of the distance closed per sample is about
      // 2 pi fc / rate, at most all of it.
      const int64_t share = std::min<int64_t>(kOne, hzQ16 * 411775 / (int64_t(kRate) * kOne));
      filterState += ((value - filterState) * share) >> 16;
      value = filterState;
    }

    const int64_t level = envelope.At(i);
    const int64_t sample = ((value * level) >> 17) * layer.volume / 100;  // Q15 of full scale
    int64_t at = int64_t(layer.start) + i;
    if (wrap) {
      at %= size;
    } else if (at >= size) {
      break;
    }
    (*mix)[static_cast<size_t>(at)] += static_cast<int32_t>(sample);
  }
}

}  // namespace soundc
