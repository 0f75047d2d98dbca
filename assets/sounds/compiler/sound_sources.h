// Reading the sound sources: effects as synthesis recipes, music as note
// patterns (assets/sounds/README.md describes both), rendered to 16-bit
// samples at 22050 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundc {

struct Rendered {
  std::vector<int16_t> samples;
  int32_t peak = 0;  // the largest magnitude before conversion
};

// Each returns false and adds "file:line: message" lines to `errors` when
// the text is wrong or the sound would clip or break its length limits.
bool RenderEffect(const std::string& text, const std::string& name, Rendered* out,
                  std::vector<std::string>* errors);
bool RenderMusic(const std::string& text, const std::string& name, Rendered* out,
                 std::vector<std::string>* errors);

// Effects last 150..1600 ms; a music track 40 to 60 s.
constexpr int32_t kShortestEffectMs = 150;
constexpr int32_t kLongestEffectMs = 1600;
constexpr int32_t kShortestLoopMs = 40000;
constexpr int32_t kLongestLoopMs = 60000;

}  // namespace soundc
