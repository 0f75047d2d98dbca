// Button scripts for the headless console: one step per line, `COUNT
// [BUTTON ...]`, holding exactly those buttons for COUNT polls of the input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct ButtonStep {
  uint64_t count = 0;
  std::vector<int> bits;  // input line bit numbers held during the step
};

struct ScriptError {
  int line = 0;  // counted from 1
  std::string message;
};

// The bit number for a button name (case does not matter), or -1.
int ButtonBitByName(const std::string& name);

// Parses a whole script. Every bad line is reported; the steps are only
// meaningful when no error was found.
bool ParseButtonScript(const std::string& text, std::vector<ButtonStep>* steps,
                       std::vector<ScriptError>* errors);

}  // namespace headless
