#include "platform/key_table.h"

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

}  // namespace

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
