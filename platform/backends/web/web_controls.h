// The page's keys, pads and touch stick as the console's input lines, by the
// key table every back end with a keyboard shares. Plain code, so the host's
// tests check it too.
#pragma once

#include <cstdint>

#include "platform/key_table.h"

namespace web {

// A pad as the page reads it: the standard mapping's buttons 0..15 as a mask
// (bit n for buttons[n]) and its left stick in -32767..32767, y downward.
struct PadState {
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
};

// What a key that went down does.
constexpr int kKeyBack = -2;        // Escape: the back request
constexpr int kKeyFullScreen = -3;  // F11, Alt+Enter
int KeyAction(const controls::KeyPress& key);

// Sets the lines a pad holds.
void SetPadLines(const PadState& pad, bool game, controls::InputLines* lines);

}  // namespace web
