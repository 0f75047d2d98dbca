// The keyboard and game pads as the console's input lines.
#pragma once

#include <SDL.h>

#include <bitset>

namespace desktop {

// One flag per input line bit number (0x1184 + 2 * (n / 16), bit n % 16 on
// the console), set while the button is held.
constexpr int kInputLineCount = 11 * 16;
using InputLines = std::bitset<kInputLineCount>;

// The lines held right now, as far as the last PumpEvents knows.
InputLines ReadInputLines();

// Game pads come and go while the program runs.
void OpenPad(int deviceIndex);
void ClosePad(SDL_JoystickID instance);
void CloseAllPads();

// F11, or Alt with either Enter key.
bool IsFullScreenKey(const SDL_Keysym& key);

}  // namespace desktop
