#include "platform/backends/headless/button_script.h"

#include <cctype>
#include <cstddef>
#include <sstream>

#include "platform/input.h"

namespace headless {

namespace {

struct NamedButton {
  const char* name;
  int bit;
};

constexpr NamedButton kButtonNames[] = {
    {"UP", kStickUp},
    {"DOWN", kStickDown},
    {"LEFT", kStickLeft},
    {"RIGHT", kStickRight},
    {"UPLEFT", kStickUpLeft},
    {"UPRIGHT", kStickUpRight},
    {"DOWNLEFT", kStickDownLeft},
    {"DOWNRIGHT", kStickDownRight},
    {"A", kButtonA},
    {"B", kButtonB},
    {"X", kButtonX},
    {"Y", kButtonY},
    {"L", kButtonL},
    {"R", kButtonR},
    {"START", kButtonStart},
    {"SELECT", kButtonSelect},
    {"VOLUP", kButtonVolUp},
    {"VOLDOWN", kButtonVolDown},
};

// A count is plain decimal digits; signs, hex and fractions are mistakes.
bool ParseCount(const std::string& token, uint64_t* count) {
  if (token.empty() || token.size() > 10) return false;
  uint64_t value = 0;
  for (char c : token) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return false;
  *count = value;
  return true;
}

}  // namespace

int ButtonBitByName(const std::string& name) {
  std::string upper;
  upper.reserve(name.size());
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const NamedButton& button : kButtonNames) {
    if (upper == button.name) return button.bit;
  }
  return -1;
}

bool ParseButtonScript(const std::string& text, std::vector<ButtonStep>* steps,
                       std::vector<ScriptError>* errors) {
  steps->clear();
  errors->clear();
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream tokens(line);
    std::string token;
    if (!(tokens >> token)) continue;  // blank or comment only

    ButtonStep step;
    if (!ParseCount(token, &step.count)) {
      errors->push_back(
          {lineNumber,
           "expected a count (0 to 4294967295) before the buttons, got '" + token + "'"});
      continue;
    }
    bool good = true;
    while (tokens >> token) {
      const int bit = ButtonBitByName(token);
      if (bit < 0) {
        errors->push_back({lineNumber, "unknown button '" + token + "'"});
        good = false;
        break;
      }
      step.bits.push_back(bit);
    }
    if (good) steps->push_back(std::move(step));
  }
  return errors->empty();
}

}  // namespace headless
