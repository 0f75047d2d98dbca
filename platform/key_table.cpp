#include "platform/key_table.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/input.h"

namespace controls {
namespace {

bool IsEnter(std::string_view code) {
  return code == "Enter" || code == "NumpadEnter";
}

// Arrows or the keypad's digits for the stick; letters name the console's
// buttons; Space and Left Ctrl also fire; "=" is the unshifted "+" of many
// layouts.
struct DefaultKey {
  const char* key;
  int line;
};

// Plain data, so that a table built before this file's statics is whole.
constexpr DefaultKey kDefaultKeys[] = {
    {"ArrowUp", kStickUp},
    {"ArrowDown", kStickDown},
    {"ArrowLeft", kStickLeft},
    {"ArrowRight", kStickRight},
    {"Numpad8", kStickUp},
    {"Numpad2", kStickDown},
    {"Numpad4", kStickLeft},
    {"Numpad6", kStickRight},
    {"Numpad7", kStickUpLeft},
    {"Numpad9", kStickUpRight},
    {"Numpad1", kStickDownLeft},
    {"Numpad3", kStickDownRight},
    {"Space", kButtonA},
    {"ControlLeft", kButtonA},
    {"Tab", kButtonSelect},
    {"Backspace", kButtonSelect},
    {"NumpadAdd", kButtonVolUp},
    {"NumpadSubtract", kButtonVolDown},
    {"Enter", kButtonStart},
    {"NumpadEnter", kButtonStart},
    {"a", kButtonA},
    {"b", kButtonB},
    {"x", kButtonX},
    {"y", kButtonY},
    {"l", kButtonL},
    {"r", kButtonR},
    {"+", kButtonVolUp},
    {"=", kButtonVolUp},
    {"-", kButtonVolDown},
};

// The console has A on the left of its face buttons, B on the right, X at
// the bottom and Y at the top.
constexpr PadBinding kDefaultPadButtons[] = {
    {PadButton::kLeft, kButtonA},         {PadButton::kRight, kButtonB},
    {PadButton::kBottom, kButtonX},       {PadButton::kTop, kButtonY},
    {PadButton::kLeftShoulder, kButtonL}, {PadButton::kRightShoulder, kButtonR},
    {PadButton::kStart, kButtonStart},    {PadButton::kBack, kButtonSelect},
    {PadButton::kDpadUp, kStickUp},       {PadButton::kDpadDown, kStickDown},
    {PadButton::kDpadLeft, kStickLeft},   {PadButton::kDpadRight, kStickRight},
};

struct PadName {
  PadButton button;
  const char* word;
};

constexpr PadName kPadNames[] = {
    {PadButton::kBottom, "bottom"},
    {PadButton::kRight, "right"},
    {PadButton::kLeft, "left"},
    {PadButton::kTop, "top"},
    {PadButton::kLeftShoulder, "left-shoulder"},
    {PadButton::kRightShoulder, "right-shoulder"},
    {PadButton::kBack, "back"},
    {PadButton::kStart, "start"},
    {PadButton::kDpadUp, "dpad-up"},
    {PadButton::kDpadDown, "dpad-down"},
    {PadButton::kDpadLeft, "dpad-left"},
    {PadButton::kDpadRight, "dpad-right"},
};

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The font has letters, digits and . , : " only: other symbols by name.
std::string SymbolLabel(char symbol) {
  const struct {
    char symbol;
    const char* label;
  } names[] = {
      {'+', "PLUS"},
      {'-', "MINUS"},
      {'=', "EQUALS"},
      {'*', "STAR"},
      {'/', "SLASH"},
      {'\\', "BACKSLASH"},
      {';', "SEMICOLON"},
      {'\'', "QUOTE"},
      {'`', "BACKQUOTE"},
      {'[', "LEFT BRACKET"},
      {']', "RIGHT BRACKET"},
      {'#', "HASH"},
      {'<', "LESS THAN"},
      {'>', "MORE THAN"},
      {'?', "QUESTION MARK"},
      {'!', "EXCLAMATION MARK"},
      {'(', "LEFT PARENTHESIS"},
      {')', "RIGHT PARENTHESIS"},
      {'&', "AMPERSAND"},
      {'$', "DOLLAR"},
      {'%', "PERCENT"},
      {'^', "CARET"},
      {'_', "UNDERSCORE"},
      {'~', "TILDE"},
      {'|', "BAR"},
      {'@', "AT"},
      {'{', "LEFT BRACE"},
      {'}', "RIGHT BRACE"},
  };
  for (const auto& name : names) {
    if (name.symbol == symbol) return name.label;
  }
  return Upper(std::string(1, symbol));
}

}  // namespace

const ConsoleButton kConsoleButtons[kConsoleButtonCount] = {
    {kStickUp, "UP", "up"},
    {kStickDown, "DOWN", "down"},
    {kStickLeft, "LEFT", "left"},
    {kStickRight, "RIGHT", "right"},
    {kStickUpLeft, "UP LEFT", "up-left"},
    {kStickUpRight, "UP RIGHT", "up-right"},
    {kStickDownLeft, "DOWN LEFT", "down-left"},
    {kStickDownRight, "DOWN RIGHT", "down-right"},
    {kButtonA, "A", "a"},
    {kButtonB, "B", "b"},
    {kButtonX, "X", "x"},
    {kButtonY, "Y", "y"},
    {kButtonL, "L", "l"},
    {kButtonR, "R", "r"},
    {kButtonStart, "START", "start"},
    {kButtonSelect, "SELECT", "select"},
    {kButtonVolUp, "VOL UP", "vol-up"},
    {kButtonVolDown, "VOL DOWN", "vol-down"},
};

const ConsoleButton* ConsoleButtonOfLine(int line) {
  for (const ConsoleButton& button : kConsoleButtons) {
    if (button.line == line) return &button;
  }
  return nullptr;
}

const ConsoleButton* ConsoleButtonOfWord(std::string_view word) {
  for (const ConsoleButton& button : kConsoleButtons) {
    if (word == button.word) return &button;
  }
  return nullptr;
}

const char* PadButtonWord(PadButton button) {
  for (const PadName& name : kPadNames) {
    if (name.button == button) return name.word;
  }
  return "";
}

bool PadButtonOfWord(std::string_view word, PadButton* button) {
  for (const PadName& name : kPadNames) {
    if (word == name.word) {
      *button = name.button;
      return true;
    }
  }
  return false;
}

std::string PadButtonLabel(PadButton button) {
  std::string label = Upper(PadButtonWord(button));
  std::replace(label.begin(), label.end(), '-', ' ');
  return label;
}

std::string KeyLabel(std::string_view key) {
  if (IsSymbolName(key)) return SymbolLabel(key[0]);
  if (StartsWith(key, "Key") && key.size() == 4) return Upper(key.substr(3));
  if (StartsWith(key, "Digit")) return std::string(key.substr(5));
  if (StartsWith(key, "Arrow")) return Upper(key.substr(5)) + " ARROW";
  if (StartsWith(key, "Numpad")) {
    const std::string_view rest = key.substr(6);
    const struct {
      const char* name;
      const char* label;
    } operators[] = {{"Add", "PLUS"},     {"Subtract", "MINUS"}, {"Multiply", "STAR"},
                     {"Divide", "SLASH"}, {"Decimal", "."},      {"Enter", "ENTER"}};
    for (const auto& op : operators) {
      if (rest == op.name) return std::string("KP ") + op.label;
    }
    return "KP " + Upper(rest);
  }
  for (const char* side : {"Left", "Right"}) {
    if (EndsWith(key, side) && key.size() > std::string_view(side).size()) {
      std::string base = Upper(key.substr(0, key.size() - std::string_view(side).size()));
      if (base == "CONTROL") base = "CTRL";
      return Upper(side) + " " + base;
    }
  }
  if (key == "PageUp") return "PAGE UP";
  if (key == "PageDown") return "PAGE DOWN";
  if (key == "CapsLock") return "CAPS LOCK";
  return Upper(key);
}

bool IsReservedKey(std::string_view key) {
  return key == "Escape" || key == "F11" || key == "AltLeft" || key == "AltRight";
}

bool IsSymbolName(std::string_view key) {
  return key.size() == 1;
}

bool IsBackKey(std::string_view code) {
  return code == "Escape";
}

bool IsFullScreenKey(const KeyPress& key) {
  return key.code == "F11" || (key.altHeld && IsEnter(key.code));
}

KeyTable::KeyTable() : pad_(std::begin(kDefaultPadButtons), std::end(kDefaultPadButtons)) {
  for (const DefaultKey& key : kDefaultKeys) keys_.push_back({key.key, key.line});
}

int KeyTable::LineOfKey(const KeyPress& key) const {
  if (key.altHeld && IsEnter(key.code)) return -1;
  for (const KeyBinding& binding : keys_) {
    if (!IsSymbolName(binding.key) && binding.key == key.code) return binding.line;
  }
  if (key.symbol.empty()) return -1;
  for (const KeyBinding& binding : keys_) {
    if (IsSymbolName(binding.key) && binding.key == key.symbol) return binding.line;
  }
  return -1;
}

std::vector<std::string> KeyTable::KeysOf(int line) const {
  std::vector<std::string> keys;
  for (const KeyBinding& binding : keys_) {
    if (binding.line == line) keys.push_back(binding.key);
  }
  return keys;
}

std::vector<PadButton> KeyTable::PadButtonsOf(int line) const {
  std::vector<PadButton> buttons;
  for (const PadBinding& binding : pad_) {
    if (binding.line == line) buttons.push_back(binding.button);
  }
  return buttons;
}

void KeyTable::BindKey(std::string key, int line) {
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                             [&](const KeyBinding& binding) { return binding.key == key; }),
              keys_.end());
  keys_.push_back({std::move(key), line});
}

void KeyTable::BindPadButton(PadButton button, int line) {
  pad_.erase(std::remove_if(pad_.begin(), pad_.end(),
                            [&](const PadBinding& binding) { return binding.button == button; }),
             pad_.end());
  pad_.push_back({button, line});
}

void KeyTable::ClearLine(int line) {
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                             [&](const KeyBinding& binding) { return binding.line == line; }),
              keys_.end());
  pad_.erase(std::remove_if(pad_.begin(), pad_.end(),
                            [&](const PadBinding& binding) { return binding.line == line; }),
             pad_.end());
}

bool KeyTable::operator==(const KeyTable& other) const {
  for (const ConsoleButton& button : kConsoleButtons) {
    if (KeysOf(button.line) != other.KeysOf(button.line) ||
        PadButtonsOf(button.line) != other.PadButtonsOf(button.line)) {
      return false;
    }
  }
  return true;
}

void KeyTable::SetPadButtonLines(InputLines& lines, PadButton button, bool game) const {
  for (const PadBinding& binding : pad_) {
    if (binding.button == button) lines.set(static_cast<size_t>(binding.line));
  }
  if (game && button == PadButton::kBottom) lines.set(kButtonA);
}

void CloseCorners(InputLines& lines) {
  const struct {
    int first, second, corner;
  } corners[] = {
      {kStickUp, kStickLeft, kStickUpLeft},
      {kStickUp, kStickRight, kStickUpRight},
      {kStickDown, kStickLeft, kStickDownLeft},
      {kStickDown, kStickRight, kStickDownRight},
  };
  for (const auto& c : corners) {
    if (lines.test(c.first) && lines.test(c.second)) lines.set(c.corner);
  }
}

}  // namespace controls
