// Game pads and the touch stick in the page, as the console's input lines.
// The browser reports pads in its standard mapping; the console's buttons are
// found on them by position, as on the desktop.
#pragma once

#include <bitset>
#include <cstdint>

namespace web {

// One flag per input line bit number, as on the desktop.
constexpr int kInputLineCount = 11 * 16;
using InputLines = std::bitset<kInputLineCount>;

// A pad as the page reads it: the standard mapping's buttons 0..15 as a mask
// (bit n for buttons[n]) and its left stick in -32767..32767, y downward.
struct PadState {
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
};

// Standard-mapping button numbers.
enum PadButton {
  kPadBottom = 0,
  kPadRight = 1,
  kPadLeft = 2,
  kPadTop = 3,
  kPadLeftShoulder = 4,
  kPadRightShoulder = 5,
  kPadBack = 8,
  kPadStart = 9,
  kPadDpadUp = 12,
  kPadDpadDown = 13,
  kPadDpadLeft = 14,
  kPadDpadRight = 15,
};

// Sets the lines a pad holds. In the game the bottom button, where pads put
// the main action, also fires.
void SetPadLines(const PadState& pad, bool bottomAlsoFires, InputLines* lines);

}  // namespace web
