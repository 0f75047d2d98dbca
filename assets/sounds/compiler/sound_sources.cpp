/*
 * Compiles two text formats into mixed sample buffers. One is a sound effect made of layers, each
 * with a wave and curves; the other is a looping piece of music made of voices, drum hits and
 * patterns. Both use the same line splitter, value parsers and ParseLayer, and both end in Finish,
 * which applies the gain and rejects a mix that clips. Each renderer first reads every line and
 * reports all errors through a Reporter, and renders only once the parse has no errors. It then
 * checks each part against the sound's length before finishing.
 */
#include "assets/sounds/compiler/sound_sources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>

#include "assets/sounds/compiler/synth.h"

namespace soundc {

namespace {

// A source line with words, split on whitespace, with its 1-based number in the file.
struct Line {
  int number;
  std::vector<std::string> words;
};

// A comment starts with '#' at the start of a word, so that sharps in note
// names such as F#4 are not taken for one.
size_t CommentStart(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      return i;
    }
  }
  return line.size();
}

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Everything from the comment on is dropped; "F#4" keeps its sharp because that '#' follows a
    // letter.
    raw.erase(CommentStart(raw));
    std::istringstream words(raw);
    Line line{number, {}};
    for (std::string word; words >> word;) line.words.push_back(word);
    // Lines with no words are dropped, but the counter keeps every line's true number.
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// Appends "name:line: message" errors to a shared list and records the list's length at
// construction, so Clean tells whether this sound added any errors.
class Reporter {
 public:
  Reporter(const std::string& name, std::vector<std::string>* errors)
      : name(name), errors(errors) {}
  bool Fail(int line, const std::string& message) {
    errors->push_back(name + ":" + std::to_string(line) + ": " + message);
    return false;
  }
  bool Fail(const std::string& message) {
    errors->push_back(name + ": " + message);
    return false;
  }
  bool Clean() const { return errors->size() == start; }

 private:
  std::string name;
  std::vector<std::string>* errors;
  // Declared after errors, so it is initialised from the pointer already set.
  size_t start = errors->size();
};

// A whole number, with an optional sign.
bool ParseInt(const std::string& text, int32_t* value) {
  // Nine characters at most keep the magnitude below 10^9, inside int32_t; a sign on its own is
  // rejected.
  if (text.empty() || text.size() > 9) return false;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  int32_t v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
  }
  *value = text[0] == '-' ? -v : v;
  return true;
}

// A non-negative decimal such as 440 or 7.5, as a Q16 value.
bool ParseDecimalQ16(const std::string& text, int64_t* value) {
  const size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  int32_t integer = 0;
  // The whole part must be plain digits: "7.5" gives (7 << 16) + (5 << 16) / 10 = 491520, and ".5"
  // fails because its whole part is empty.
  if (!ParseInt(whole, &integer) || integer < 0 || whole[0] == '-' || whole[0] == '+') return false;
  int64_t fraction = 0;
  int64_t scale = 1;
  if (dot != std::string::npos) {
    const std::string digits = text.substr(dot + 1);
    // At most six fraction digits; the fraction is truncated to a multiple of 1/65536.
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      fraction = fraction * 10 + (c - '0');
      scale *= 10;
    }
  }
  *value = (int64_t(integer) << 16) + (fraction << 16) / scale;
  return true;
}

// A note name such as C4, F#2 or Bb5, as a pitch.
bool ParseNote(const std::string& text, int32_t* pitch) {
  // Semitones above C for each letter, so each octave number counts from C.
  static const int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
  int semitone = kLetterSemitone[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++semitone;
    ++i;
  } else if (text[i] == 'b') {
    --semitone;
    ++i;
  }
  // The octave is one digit that ends the text: "F#2" is 2 * 12 + 5 + 1 = 30 semitones, times
  // kUnitsPerSemitone.
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  *pitch = ((text[i] - '0') * 12 + semitone) * kUnitsPerSemitone;
  // Only Cb0 can fall below zero, and it is rejected here.
  return *pitch >= 0;
}

// A frequency in Hz (a decimal) or a note name, as a pitch.
bool ParseFrequency(const std::string& text, int32_t* pitch) {
  if (ParseNote(text, pitch)) return true;
  int64_t hzQ16 = 0;
  // Zero Hz is refused as well as anything unparsable.
  if (!ParseDecimalQ16(text, &hzQ16) || hzQ16 <= 0) return false;
  *pitch = PitchFromHzQ16(static_cast<uint64_t>(hzQ16));
  return true;
}

bool SplitPair(const std::string& text, std::string* first, std::string* second) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  *first = text.substr(0, colon);
  *second = text.substr(colon + 1);
  return true;
}

enum class PointKind { kLevel, kFrequency, kCutoff, kDuty };

// "MS:VALUE" points after a curve's key, times rising.
bool ParseCurve(const std::vector<std::string>& words, size_t* i, PointKind kind, Curve* curve,
                std::string* error) {
  curve->clear();
  // Takes every following word that holds a colon and leaves *i at the first word that does not,
  // so the next key is read from there.
  while (*i < words.size() && words[*i].find(':') != std::string::npos) {
    std::string time, value;
    SplitPair(words[*i], &time, &value);
    int32_t ms = 0;
    // Times run 0..60000 ms and are converted to samples before they are compared.
    if (!ParseInt(time, &ms) || ms < 0 || ms > 60000) {
      *error = "bad time in " + words[*i];
      return false;
    }
    Point point{SamplesFromMs(ms), 0};
    // Times must rise strictly, so a repeated or earlier time fails.
    if (!curve->empty() && point.time <= curve->back().time) {
      *error = "times must rise: " + words[*i];
      return false;
    }
    bool good = false;
    if (kind == PointKind::kLevel) {
      int32_t percent = 0;
      good = ParseInt(value, &percent) && percent >= 0 && percent <= 100;
      // A level is a percentage of kFullLevel: 50 gives half of it.
      point.value = percent * kFullLevel / 100;
    } else if (kind == PointKind::kFrequency) {
      good = ParseFrequency(value, &point.value);
    } else if (kind == PointKind::kDuty) {
      int32_t percent = 0;
      good = ParseInt(value, &percent) && percent >= 1 && percent <= 99;
      // Duty is a fraction of 65536, so 25 percent gives 16384.
      point.value = percent * 65536 / 100;
    } else {
      int64_t hzQ16 = 0;
      // A cutoff is Hz in Q16 and must be above 0 and below 20000 Hz.
      good = ParseDecimalQ16(value, &hzQ16) && hzQ16 > 0 && hzQ16 < (int64_t(20000) << 16);
      point.value = static_cast<int32_t>(hzQ16);
    }
    if (!good) {
      *error = "bad value in " + words[*i];
      return false;
    }
    curve->push_back(point);
    ++*i;
  }
  if (curve->empty()) {
    *error = "expected MS:VALUE points";
    return false;
  }
  return true;
}

bool ParseWave(const std::string& word, Wave* wave) {
  static const std::map<std::string, Wave> kWaves = {
      {"square", Wave::kSquare}, {"triangle", Wave::kTriangle}, {"saw", Wave::kSaw},
      {"sine", Wave::kSine},     {"noise", Wave::kNoise},       {"metal", Wave::kMetal}};
  const auto found = kWaves.find(word);
  if (found == kWaves.end()) return false;
  *wave = found->second;
  return true;
}

// "HZ:CENTS".
bool ParseVibrato(const std::string& text, Layer* layer) {
  std::string rate, depth;
  int64_t rateQ16 = 0;
  int32_t cents = 0;
  // The rate is Q16 Hz from 0 to 50; the depth in cents becomes pitch units, so 50 cents is half
  // of kUnitsPerSemitone.
  if (!SplitPair(text, &rate, &depth) || !ParseDecimalQ16(rate, &rateQ16) ||
      rateQ16 > (int64_t(50) << 16) || !ParseInt(depth, &cents) || cents < 0 || cents > 1200) {
    return false;
  }
  layer->vibratoRateQ16 = static_cast<int32_t>(rateQ16);
  layer->vibratoDepth = cents * kUnitsPerSemitone / 100;
  return true;
}

// "HZ:PCT": the duty swings PCT percent of the cycle either way.
bool ParsePwm(const std::string& text, Layer* layer) {
  std::string rate, depth;
  int64_t rateQ16 = 0;
  int32_t percent = 0;
  if (!SplitPair(text, &rate, &depth) || !ParseDecimalQ16(rate, &rateQ16) ||
      rateQ16 > (int64_t(50) << 16) || !ParseInt(depth, &percent) || percent < 0 || percent > 49) {
    return false;
  }
  layer->pwmRateQ16 = static_cast<int32_t>(rateQ16);
  // The swing is a fraction of 65536: 10 percent gives 6553.
  layer->pwmDepth = percent * 65536 / 100;
  return true;
}

// "DELAY:PCT" or "DELAY:PCT:COUNT": repeats, each PCT percent of the one
// before; the delay is in milliseconds, or in steps for a music voice.
struct Echo {
  // delay is in ms or steps until the caller turns it into samples; count is 0 by default, so a
  // layer with no echo key gets no repeats.
  int32_t delay = 0;
  int32_t percent = 0;
  int32_t count = 0;
};

bool ParseEcho(const std::string& text, int32_t longest, Echo* echo) {
  // count defaults to "1", so "120:50" means one repeat, while "120:50:3" means three.
  std::string delay, rest, percent, count = "1";
  if (!SplitPair(text, &delay, &rest)) return false;
  if (!SplitPair(rest, &percent, &count)) percent = rest;
  // longest caps the delay: 5000 ms for effect layers and drums, 64 steps for music voices.
  return ParseInt(delay, &echo->delay) && echo->delay >= 1 && echo->delay <= longest &&
         ParseInt(percent, &echo->percent) && echo->percent >= 1 && echo->percent <= 100 &&
         ParseInt(count, &echo->count) && echo->count >= 1 && echo->count <= 8;
}

// The layer followed by its echoes, `delay` samples apart.
std::vector<Layer> WithEchoes(const Layer& layer, const Echo& echo, int32_t delay) {
  std::vector<Layer> layers = {layer};
  // Each copy is delayed and scaled from the one before it: volume 80 at 50 percent with a count
  // of 3 gives copies at 40, 20 and 10.
  for (int32_t k = 0; k < echo.count; ++k) {
    Layer next = layers.back();
    next.start += delay;
    next.volume = next.volume * echo.percent / 100;
    layers.push_back(next);
  }
  return layers;
}

// Semitone offsets as one digit each, 0..9 then a, b, c for 10..12: "047".
bool ParseOffsets(const std::string& text, std::vector<int32_t>* offsets) {
  offsets->clear();
  // "047" gives offsets 0, 4 and 7; at most eight offsets are allowed.
  if (text.empty() || text.size() > 8) return false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      offsets->push_back(c - '0');
    } else if (c >= 'a' && c <= 'c') {
      offsets->push_back(c - 'a' + 10);
    } else {
      return false;
    }
  }
  return true;
}

// "MS:OFFSETS", e.g. "30:047".
bool ParseArpeggio(const std::string& text, Layer* layer) {
  std::string ms, offsets;
  int32_t step = 0;
  if (!SplitPair(text, &ms, &offsets) || !ParseInt(ms, &step) || step < 5 || step > 1000) {
    return false;
  }
  // The step is 5..1000 ms, stored in samples.
  layer->arpeggioStep = SamplesFromMs(step);
  return ParseOffsets(offsets, &layer->arpeggio);
}

// WAVE followed by keys: the layer of an effect or of a drum hit.
bool ParseLayer(const std::vector<std::string>& words, size_t i, Layer* layer, Echo* echo,
                std::string* error) {
  if (i >= words.size() || !ParseWave(words[i], &layer->wave)) {
    *error = "expected a wave: square, triangle, saw, sine, noise or metal";
    return false;
  }
  ++i;
  while (i < words.size()) {
    const std::string& key = words[i++];
    // The value is read before i moves on; it is empty when the key ends the line, so parsing
    // fails with "bad value".
    const std::string value = i < words.size() ? words[i] : std::string();
    int32_t number = 0;
    if (key == "env") {
      if (!ParseCurve(words, &i, PointKind::kLevel, &layer->envelope, error)) return false;
      continue;
    }
    if (key == "pitch") {
      if (!ParseCurve(words, &i, PointKind::kFrequency, &layer->pitch, error)) return false;
      continue;
    }
    if (key == "lowpass") {
      if (!ParseCurve(words, &i, PointKind::kCutoff, &layer->cutoff, error)) return false;
      continue;
    }
    // A duty value with a colon is a curve; otherwise it is one constant, stored below as a
    // single-point curve.
    if (key == "duty" && value.find(':') != std::string::npos) {
      if (!ParseCurve(words, &i, PointKind::kDuty, &layer->duty, error)) return false;
      continue;
    }
    ++i;  // every other key takes one value
    bool good = false;
    if (key == "at") {
      good = ParseInt(value, &number) && number >= 0 && number <= 60000;
      layer->start = SamplesFromMs(number);
    } else if (key == "vol") {
      good = ParseInt(value, &layer->volume) && layer->volume >= 0 && layer->volume <= 100;
    } else if (key == "duty") {
      good = ParseInt(value, &number) && number >= 1 && number <= 99;
      layer->duty = {{0, number * 65536 / 100}};
    } else if (key == "pwm") {
      good = ParsePwm(value, layer);
    } else if (key == "vibdelay") {
      good = ParseInt(value, &number) && number >= 0 && number <= 5000;
      layer->vibratoDelay = SamplesFromMs(number);
    } else if (key == "echo") {
      good = ParseEcho(value, 5000, echo);
      // Converted to samples for WithEchoes; if parsing failed, the check below returns an error
      // first.
      echo->delay = SamplesFromMs(echo->delay);
    } else if (key == "seed") {
      good = ParseInt(value, &number) && number >= 1 && number <= 0x7FFF;
      layer->seed = static_cast<uint32_t>(number);
    } else if (key == "vibrato") {
      good = ParseVibrato(value, layer);
    } else if (key == "arp") {
      good = ParseArpeggio(value, layer);
    } else {
      *error = "unknown key " + key;
      return false;
    }
    if (!good) {
      *error = "bad value for " + key + ": " + value;
      return false;
    }
  }
  if (layer->envelope.size() < 2 || layer->envelope.front().time != 0 ||
      layer->envelope.front().value != 0 || layer->envelope.back().value != 0) {
    // A layer that starts or stops away from silence clicks.
    *error = "env must run from 0:0 to a last point at level 0";
    return false;
  }
  // Only an envelope and a pitch are required; every other setting keeps the value of a default
  // Layer.
  if (layer->pitch.empty()) {
    *error = "a layer needs a pitch";
    return false;
  }
  return true;
}

// Applies the sound's overall gain (percent) and checks that nothing clips.
bool Finish(std::vector<int32_t> mix, int32_t gain, Reporter* report, Rendered* out) {
  // The gain is applied in 64-bit arithmetic so it cannot overflow before the division; peak is
  // the largest magnitude after the gain.
  out->peak = 0;
  for (int32_t& v : mix) {
    v = static_cast<int32_t>(int64_t(v) * gain / 100);
    out->peak = std::max(out->peak, std::abs(v));
  }
  // 32767 is the largest signed 16-bit sample.
  if (out->peak > 32767) {
    return report->Fail("peak " + std::to_string(out->peak) + " clips; lower the volumes");
  }
  // The samples are copied into out only on success; a clipping mix still sets out->peak.
  out->samples.assign(mix.begin(), mix.end());
  return true;
}

bool ParseGain(const Line& line, int32_t* gain, Reporter* report) {
  if (line.words.size() != 2 || !ParseInt(line.words[1], gain) || *gain < 1 || *gain > 100) {
    return report->Fail(line.number, "gain takes a percentage, 1 to 100");
  }
  return true;
}

}  // namespace

bool RenderEffect(const std::string& text, const std::string& name, Rendered* out,
                  std::vector<std::string>* errors) {
  // Errors from every line are collected before stopping, so one run reports all of them.
  Reporter report(name, errors);
  int32_t lengthMs = 0;
  int32_t gain = 100;
  // Each layer, echoes included, keeps the line it came from for the length check below.
  std::vector<std::pair<int, Layer>> layers;
  for (const Line& line : SplitLines(text)) {
    const std::string& command = line.words[0];
    // A later length line replaces an earlier one.
    if (command == "length") {
      if (line.words.size() != 2 || !ParseInt(line.words[1], &lengthMs) ||
          lengthMs < kShortestEffectMs || lengthMs > kLongestEffectMs) {
        report.Fail(line.number, "length takes milliseconds, " + std::to_string(kShortestEffectMs) +
                                     " to " + std::to_string(kLongestEffectMs));
      }
    } else if (command == "gain") {
      ParseGain(line, &gain, &report);
    } else if (command == "layer") {
      Layer layer;
      Echo echo;
      std::string error;
      if (ParseLayer(line.words, 1, &layer, &echo, &error)) {
        for (const Layer& one : WithEchoes(layer, echo, echo.delay)) {
          layers.emplace_back(line.number, one);
        }
      } else {
        report.Fail(line.number, error);
      }
    } else {
      report.Fail(line.number, "unknown command " + command);
    }
  }
  // lengthMs stays 0 unless a length line set it, and nothing is rendered until the parse has no
  // errors.
  if (lengthMs == 0) report.Fail("no length");
  if (!report.Clean()) return false;

  std::vector<int32_t> mix(static_cast<size_t>(SamplesFromMs(lengthMs)), 0);
  for (const auto& [number, layer] : layers) {
    // Every layer and every echo must fit inside the buffer on its own, so a late echo alone can
    // fail the sound.
    if (layer.start + LayerLength(layer) > static_cast<int32_t>(mix.size())) {
      report.Fail(number, "the layer (or its echo) runs past the sound's length");
      continue;
    }
    RenderLayer(layer, &mix, false);
  }
  // The sound succeeds only if every layer fits and the mix does not clip.
  return report.Clean() && Finish(std::move(mix), gain, &report, out);
}

namespace {

// A melodic or drum voice. tone holds the settings shared by every note, the attack-to-release
// fields shape each note's envelope, and steps is the list expanded from play lines, where a step
// may carry an "@N" transposition.
struct Voice {
  bool drums = false;
  Layer tone;  // wave, volume, duty, vibrato, cutoff; pitch and envelope per note
  // attack, decay and release are counted in samples; sustain is a level in kFullLevel units.
  int32_t attack = SamplesFromMs(2);
  int32_t decay = 0;
  int32_t sustain = kFullLevel;
  int32_t release = SamplesFromMs(20);
  int32_t gate = 100;  // percent of the held steps before the release
  int32_t glide = 0;   // samples to slide into a note written ~NOTE
  int32_t ghost = 50;  // percent volume of a note written NOTE'
  Echo echo;           // delay in steps
  std::vector<std::string> steps;
  int line = 0;
};

// Keys of a voice line after its wave.
bool ParseVoiceKeys(const std::vector<std::string>& words, size_t i, Voice* voice,
                    std::string* error) {
  while (i < words.size()) {
    const std::string& key = words[i++];
    if (i >= words.size()) {
      *error = key + " needs a value";
      return false;
    }
    if (key == "duty" && words[i].find(':') != std::string::npos) {
      // A sweep over each note, timed from its start.
      if (!ParseCurve(words, &i, PointKind::kDuty, &voice->tone.duty, error)) return false;
      continue;
    }
    const std::string& value = words[i++];
    int32_t number = 0;
    // Every value is tried as a number first; keys that take another form (pwm, echo, vibrato,
    // lowpass) set good themselves.
    const bool isNumber = ParseInt(value, &number);
    bool good = isNumber && number >= 0;
    if (key == "vol") {
      good = good && number <= 100;
      voice->tone.volume = number;
    } else if (key == "duty") {
      good = good && number >= 1 && number <= 99;
      voice->tone.duty = {{0, number * 65536 / 100}};
    } else if (key == "pwm") {
      good = ParsePwm(value, &voice->tone);
    } else if (key == "vibdelay") {
      good = good && number <= 5000;
      voice->tone.vibratoDelay = SamplesFromMs(number);
    } else if (key == "glide") {
      good = good && number >= 1 && number <= 2000;
      voice->glide = SamplesFromMs(number);
    } else if (key == "ghost") {
      good = good && number >= 1 && number <= 100;
      voice->ghost = number;
    } else if (key == "echo") {
      // The echo delay stays in steps here; RenderMusic multiplies it by the step length.
      good = ParseEcho(value, 64, &voice->echo);
    } else if (key == "attack") {
      good = good && number >= 1 && number <= 5000;  // at least 1 ms: no click
      voice->attack = SamplesFromMs(number);
    } else if (key == "decay") {
      good = good && number <= 5000;
      voice->decay = SamplesFromMs(number);
    } else if (key == "sustain") {
      good = good && number <= 100;
      voice->sustain = number * kFullLevel / 100;
    } else if (key == "release") {
      good = good && number >= 1 && number <= 5000;
      voice->release = SamplesFromMs(number);
    } else if (key == "gate") {
      good = good && number >= 1 && number <= 100;
      voice->gate = number;
    } else if (key == "vibrato") {
      good = ParseVibrato(value, &voice->tone);
    } else if (key == "arp") {
      // A voice sets only the arpeggio step; each note supplies its own chord offsets.
      good = good && number >= 5 && number <= 1000;
      voice->tone.arpeggioStep = SamplesFromMs(number);
    } else if (key == "lowpass") {
      int64_t hzQ16 = 0;
      good = ParseDecimalQ16(value, &hzQ16) && hzQ16 > 0 && hzQ16 < (int64_t(20000) << 16);
      // One constant cutoff for the whole voice.
      voice->tone.cutoff = {{0, static_cast<int32_t>(hzQ16)}};
    } else {
      *error = "unknown key " + key;
      return false;
    }
    if (!good) {
      *error = "bad value for " + key + ": " + value;
      return false;
    }
  }
  return true;
}

// The envelope of a note held for `held` samples.
Curve NoteEnvelope(const Voice& voice, int32_t held) {
  // gateEnd is where the release starts: the gate percent of the held time, but at least one
  // sample.
  const int32_t gateEnd = std::max<int32_t>(1, int64_t(held) * voice.gate / 100);
  Curve shape = {{0, 0}, {voice.attack, kFullLevel}};
  if (voice.decay > 0) shape.push_back({voice.attack + voice.decay, voice.sustain});
  // The level where the release starts, wherever in the attack or decay it falls.
  int32_t level = shape.back().value;
  Curve envelope;
  // Copies the shape points before gateEnd and replaces the first point at or after it with the
  // level at gateEnd. k = 0 never matches, because the shape starts at time 0 and gateEnd is at
  // least 1.
  for (size_t k = 0; k < shape.size(); ++k) {
    if (shape[k].time >= gateEnd) {
      const Point& a = shape[k - 1];
      const Point& b = shape[k];
      // With an attack of 100 samples and gateEnd 40, a is (0, 0) and b is (100, kFullLevel), so
      // the release starts at 40 percent of full level.
      level = static_cast<int32_t>(a.value + int64_t(b.value - a.value) * (gateEnd - a.time) /
                                                 (b.time - a.time));
      break;
    }
    envelope.push_back(shape[k]);
  }
  // Holds the level at gateEnd, then falls to 0 over the release; if every shape point came before
  // gateEnd, the level is that of the last point.
  envelope.push_back({gateEnd, level});
  envelope.push_back({gateEnd + voice.release, 0});
  return envelope;
}

// "NAME", "NAME*N", "NAME+T", "NAME-T*N": a pattern, transposed, repeated.
bool ParsePlayItem(const std::string& item, std::string* name, int32_t* transpose, int32_t* times) {
  // The "*N" part is removed first, then the transposition: "verse-2*3" gives times 3, transpose
  // -2 and name "verse", so a playable pattern name contains no '+', '-' or '*'.
  std::string rest = item;
  *times = 1;
  *transpose = 0;
  const size_t star = rest.find('*');
  if (star != std::string::npos) {
    if (!ParseInt(rest.substr(star + 1), times) || *times < 1 || *times > 256) return false;
    rest.erase(star);
  }
  const size_t sign = rest.find_first_of("+-");
  if (sign != std::string::npos) {
    if (!ParseInt(rest.substr(sign), transpose) || *transpose < -48 || *transpose > 48) {
      return false;
    }
    rest.erase(sign);
  }
  *name = rest;
  return !rest.empty();
}

// One sounded step of a melodic voice.
struct Note {
  // The note's index in the voice's expanded step list.
  size_t step = 0;
  int32_t pitch = 0;
  bool glide = false;  // ~C5: slides in from the note before
  bool ghost = false;  // C5': played softly
  std::vector<int32_t> arpeggio;
};

// "C5", "C4:047", "~C5", "C5'", with a transposition in semitones.
bool ParseNoteStep(std::string token, int32_t transpose, Note* note, std::string* error) {
  const std::string written = token;
  // Markers are removed from the outside in: "~C4:047'" becomes ghost, glide, note C4 and chord 0,
  // 4, 7.
  if (!token.empty() && token.back() == '\'') {
    note->ghost = true;
    token.pop_back();
  }
  if (!token.empty() && token[0] == '~') {
    note->glide = true;
    token.erase(0, 1);
  }
  std::string name = token, offsets;
  // Without a colon, the whole token is the note name.
  if (SplitPair(token, &name, &offsets) && !ParseOffsets(offsets, &note->arpeggio)) {
    *error = "bad chord " + offsets;
    return false;
  }
  if (!ParseNote(name, &note->pitch)) {
    *error = "bad note " + written;
    return false;
  }
  // The transposition is added in semitones after the note is read.
  note->pitch += transpose * kUnitsPerSemitone;
  return true;
}

}  // namespace

bool RenderMusic(const std::string& text, const std::string& name, Rendered* out,
                 std::vector<std::string>* errors) {
  Reporter report(name, errors);
  // tempo stays 0 until a valid tempo line sets it.
  int32_t tempo = 0;
  int32_t gain = 100;
  std::map<std::string, Voice> voices;
  // Voices in the order they were declared; the first sets the step count every voice must match,
  // and voices are rendered in this order.
  std::vector<std::string> voiceOrder;
  std::map<char, std::vector<Layer>> drums;
  std::map<std::string, std::vector<std::string>> patterns;

  for (const Line& line : SplitLines(text)) {
    const std::vector<std::string>& w = line.words;
    const std::string& command = w[0];
    std::string error;
    if (command == "tempo") {
      if (w.size() != 2 || !ParseInt(w[1], &tempo) || tempo < 40 || tempo > 300) {
        report.Fail(line.number, "tempo takes beats per minute, 40 to 300");
      }
    } else if (command == "gain") {
      ParseGain(line, &gain, &report);
    } else if (command == "voice") {
      // A voice with a bad wave or key is still stored below, so play lines for it do not add a
      // second error.
      if (w.size() < 3 || voices.count(w[1]) != 0) {
        report.Fail(line.number, "voice NAME WAVE [key value]..., each name once");
        continue;
      }
      Voice voice;
      voice.line = line.number;
      if (w[2] == "drums") {
        voice.drums = true;
        if (w.size() > 3) report.Fail(line.number, "a drum voice takes no keys");
      } else if (!ParseWave(w[2], &voice.tone.wave)) {
        report.Fail(line.number, "unknown wave " + w[2]);
      } else if (!ParseVoiceKeys(w, 3, &voice, &error)) {
        report.Fail(line.number, error);
      }
      voices[w[1]] = voice;
      voiceOrder.push_back(w[1]);
    } else if (command == "drum") {
      Layer layer;
      Echo echo;
      // A drum name is one lower-case letter; repeating a letter adds more layers to the same hit.
      if (w.size() < 3 || w[1].size() != 1 || !std::islower(static_cast<unsigned char>(w[1][0]))) {
        report.Fail(line.number, "drum LETTER WAVE [key value]..., a lower-case letter");
      } else if (!ParseLayer(w, 2, &layer, &echo, &error)) {
        report.Fail(line.number, error);
      } else {
        for (const Layer& one : WithEchoes(layer, echo, echo.delay)) drums[w[1][0]].push_back(one);
      }
    } else if (command == "pattern") {
      if (w.size() < 3) {
        report.Fail(line.number, "pattern NAME STEPS...");
        continue;
      }
      // A repeated pattern name adds to the same pattern, and '|' bar marks are dropped.
      std::vector<std::string>& steps = patterns[w[1]];
      for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] != "|") steps.push_back(w[i]);
      }
    } else if (command == "play") {
      // play looks up voices and patterns as it reads, so both must be written first; each play
      // line appends to the voice's steps.
      if (w.size() < 3 || voices.count(w[1]) == 0) {
        report.Fail(line.number, "play VOICE PATTERN..., after the voice line");
        continue;
      }
      Voice& voice = voices[w[1]];
      for (size_t i = 2; i < w.size(); ++i) {
        std::string pattern;
        int32_t transpose = 0, times = 0;
        if (!ParsePlayItem(w[i], &pattern, &transpose, &times) || patterns.count(pattern) == 0) {
          report.Fail(line.number, "unknown pattern or bad item " + w[i]);
          continue;
        }
        for (int32_t n = 0; n < times; ++n) {
          for (const std::string& step : patterns[pattern]) {
            // Transposition rides along with each step until it is read.
            voice.steps.push_back(transpose == 0 ? step : step + "@" + std::to_string(transpose));
          }
        }
      }
    } else {
      report.Fail(line.number, "unknown command " + command);
    }
  }
  if (tempo == 0) report.Fail("no tempo");
  if (voiceOrder.empty()) report.Fail("no voice");
  if (!report.Clean()) return false;

  // Four steps to the beat.
  const int32_t stepSamples = (kRate * 60 + tempo * 2) / (tempo * 4);
  // stepSamples above adds half its divisor, tempo * 2, so kRate * 60 / (tempo * 4) is rounded to
  // the nearest sample. The first voice's step count sets the length of the loop.
  const size_t stepCount = voices[voiceOrder[0]].steps.size();
  for (const std::string& voiceName : voiceOrder) {
    if (voices[voiceName].steps.size() != stepCount) {
      report.Fail(voices[voiceName].line, "voice " + voiceName + " plays " +
                                              std::to_string(voices[voiceName].steps.size()) +
                                              " steps, voice " + voiceOrder[0] + " " +
                                              std::to_string(stepCount));
    }
  }
  // In 64-bit arithmetic so step count times step length cannot overflow before the ms check.
  const int64_t loopSamples = int64_t(stepCount) * stepSamples;
  const int64_t loopMs = loopSamples * 1000 / kRate;
  if (loopMs < kShortestLoopMs || loopMs > kLongestLoopMs) {
    report.Fail("the loop lasts " + std::to_string(loopMs) + " ms, not " +
                std::to_string(kShortestLoopMs) + " to " + std::to_string(kLongestLoopMs));
  }
  if (!report.Clean()) return false;

  std::vector<int32_t> mix(static_cast<size_t>(loopSamples), 0);
  for (const std::string& voiceName : voiceOrder) {
    const Voice& voice = voices[voiceName];
    const auto where = [&](size_t step) {
      return "voice " + voiceName + " step " + std::to_string(step + 1) + ": ";
    };
    std::vector<Note> notes;
    for (size_t s = 0; s < voice.steps.size(); ++s) {
      std::string token = voice.steps[s];
      int32_t transpose = 0;
      const size_t at = token.find('@');
      if (at != std::string::npos) {
        // Removes the "@N" tag that play added, after reading the transposition from it.
        ParseInt(token.substr(at + 1), &transpose);
        token.erase(at);
      }
      // "." is a rest and "-" continues the note before it; neither one starts a note.
      if (token == "." || token == "-") continue;
      const int32_t start = static_cast<int32_t>(s) * stepSamples;
      if (voice.drums) {
        // Each letter of a drum token is a separate hit, so "kh" sounds drums k and h together on
        // that step; any transposition is ignored.
        for (char letter : token) {
          if (drums.count(letter) == 0) {
            report.Fail(where(s) + "no drum " + std::string(1, letter));
            continue;
          }
          for (Layer hit : drums[letter]) {
            hit.start += start;
            RenderLayer(hit, &mix, true);
          }
        }
        continue;
      }
      Note note;
      note.step = s;
      std::string error;
      if (!ParseNoteStep(token, transpose, &note, &error)) {
        report.Fail(where(s) + error);
      } else if (!note.arpeggio.empty() && voice.tone.arpeggioStep == 0) {
        report.Fail(where(s) + "a chord needs the voice's arp step");
      } else {
        notes.push_back(note);
      }
    }
    for (size_t k = 0; k < notes.size(); ++k) {
      const Note& note = notes[k];
      // Holds run on across the loop's end, so a note may ring over the seam.
      const size_t count = voice.steps.size();
      // Counts the "-" steps that follow the note, wrapping round the step list and stopping at
      // its length: in ". C4 - -", the note at step 1 is held for 3 steps.
      size_t held = 1;
      while (held < count && voice.steps[(note.step + held) % count].substr(0, 1) == "-") ++held;
      Layer layer = voice.tone;
      layer.arpeggio = note.arpeggio;
      layer.start = static_cast<int32_t>(note.step) * stepSamples;
      layer.envelope = NoteEnvelope(voice, static_cast<int32_t>(held) * stepSamples);
      // A ghost note scales the voice volume by the ghost percent: 80 at 50 becomes 40.
      if (note.ghost) layer.volume = layer.volume * voice.ghost / 100;
      // A glide comes from the note before, the loop's last for its first.
      const int32_t before = notes[(k + notes.size() - 1) % notes.size()].pitch;
      // A glide needs both the ~ mark and a voice glide time; the pitch slides from the previous
      // note's pitch over voice.glide samples.
      if (note.glide && voice.glide > 0) {
        layer.pitch = {{0, before}, {voice.glide, note.pitch}};
      } else {
        layer.pitch = {{0, note.pitch}};
      }
      // A music echo delay is counted in steps, so it is scaled to samples here.
      for (const Layer& one : WithEchoes(layer, voice.echo, voice.echo.delay * stepSamples)) {
        RenderLayer(one, &mix, true);
      }
    }
  }
  // The music succeeds only if every drum and note step was valid and the mix does not clip.
  return report.Clean() && Finish(std::move(mix), gain, &report, out);
}

}  // namespace soundc
