// SDL's keys and pad buttons under the names the shared key table uses.
#pragma once

#include <SDL.h>

#include <string_view>

#include "platform/key_table.h"

namespace desktop {

// The KeyboardEvent.code name of a key's position; empty for a key the
// table has no name for.
std::string_view CodeOfScancode(SDL_Scancode scancode);
// The symbol on a key as the layout prints it unshifted ("a", "+"); empty for
// a key that prints nothing.
std::string_view SymbolOfKeycode(SDL_Keycode keycode);
// The pad button at a standard position; false for a button the table does
// not use (the guide button, the sticks' clicks).
bool PadButtonOf(SDL_GameControllerButton button, controls::PadButton* position);

}  // namespace desktop
