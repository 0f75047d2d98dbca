// The console's buttons as keys and game pad buttons reach them on a desktop
// or in a browser. Every back end with a keyboard shares this table, so keys
// are named as browsers name them:
//  - a key found by its position by its KeyboardEvent.code name ("ArrowUp",
//    "Space", "NumpadAdd", "Enter", "ControlLeft");
//  - a key found by the symbol on it by that symbol, one character ("a",
//    "+"), so that A is A on every layout.
// Pad buttons are found by their position in the standard layout, numbered
// as the browsers' "standard" gamepad mapping numbers them.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls {

// One flag per input line bit number (0x1184 + 2 * (n / 16), bit n % 16 on
// the console), set while the button is held.
constexpr int kInputLineCount = 11 * 16;
using InputLines = std::bitset<kInputLineCount>;

enum class PadButton : uint8_t {
  kBottom = 0,
  kRight = 1,
  kLeft = 2,
  kTop = 3,
  kLeftShoulder = 4,
  kRightShoulder = 5,
  kBack = 8,
  kStart = 9,
  kDpadUp = 12,
  kDpadDown = 13,
  kDpadLeft = 14,
  kDpadRight = 15,
};

struct KeyBinding {
  std::string key;  // a code name, or a symbol of one character
  int line;
};

struct PadBinding {
  PadButton button;
  int line;
};

// Which key went down, as the back end knows it. symbol is empty for a key
// that prints nothing (arrows, Space, Enter, the keypad's operators).
struct KeyPress {
  std::string_view code;
  std::string_view symbol;
  bool altHeld;
};

// A key name of one character is a symbol; longer names are positions.
bool IsSymbolName(std::string_view key);

// Escape is no button: it asks to go back (pause in play, resume in a menu).
bool IsBackKey(std::string_view code);
// F11, or Alt with either Enter key.
bool IsFullScreenKey(const KeyPress& key);

// The keys and pad buttons of each input line.
class KeyTable {
 public:
  // The default keys and pad buttons.
  KeyTable();

  // The input line a key stands for, or -1: found by position first, then by
  // symbol. An Enter pressed with Alt is the full-screen chord, never a
  // button.
  int LineOfKey(const KeyPress& key) const;

  // Sets the lines a pad button closes. In the game the bottom button, where
  // desktop pads put the main action, also fires.
  void SetPadButtonLines(InputLines& lines, PadButton button, bool game) const;

  const std::vector<KeyBinding>& Keys() const { return keys_; }
  const std::vector<PadBinding>& PadButtons() const { return pad_; }

 private:
  std::vector<KeyBinding> keys_;
  std::vector<PadBinding> pad_;
};

// Two neighbouring stick lines closed together by a pad's buttons also close
// the diagonal between them, as a firm corner push does on the console.
void CloseCorners(InputLines& lines);

}  // namespace controls
