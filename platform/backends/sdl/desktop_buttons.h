// The keyboard and game pads as the console's input lines.
#pragma once

#include <SDL.h>

#include "platform/key_table.h"

namespace desktop {

using controls::InputLines;
using controls::kInputLineCount;

// The lines held right now, as far as the last PumpEvents knows.
InputLines ReadInputLines();
// The lines for one poll: those held now and those pressed since the last
// poll, so a press and release between two polls counts as held for one poll.
InputLines LatchInputLines();

// Keys and pad buttons as they go down and up. Escape is no button: it posts
// the back request. An Enter pressed with Alt is the full-screen chord and
// never START, even when Alt is let go first.
void HandleKeyEvent(const SDL_KeyboardEvent& event);
void HandlePadButtonEvent(const SDL_ControllerButtonEvent& event);
// The window lost the keyboard: nothing stays held.
void ReleaseAllKeys();

// Game pads come and go while the program runs.
void OpenPad(int deviceIndex);
void ClosePad(SDL_JoystickID instance);
void CloseAllPads();

// F11, or Alt with either Enter key.
bool IsFullScreenKey(const SDL_Keysym& key);

}  // namespace desktop
