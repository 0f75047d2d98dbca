/*
 * Translates SDL input identifiers into the names the key table uses: scancodes to
 * KeyboardEvent.code names, ASCII keycodes to one-character symbols, and controller buttons to pad
 * positions. The two lookup arrays are built once during static initialisation from the tables
 * above them. Every lookup checks its range first and gives an empty view, or false, for anything
 * it does not know.
 */
#include "platform/backends/sdl/sdl_key_names.h"

#include <array>

namespace desktop {
namespace {

// One row of the scancode table; `code` points at a string literal.
struct CodeName {
  SDL_Scancode scancode;
  const char* code;
};

// A scancode without a row here has no position name, and CodeOfScancode gives an empty view for
// it.
const CodeName kCodeNames[] = {
    {SDL_SCANCODE_A, "KeyA"},
    {SDL_SCANCODE_B, "KeyB"},
    {SDL_SCANCODE_C, "KeyC"},
    {SDL_SCANCODE_D, "KeyD"},
    {SDL_SCANCODE_E, "KeyE"},
    {SDL_SCANCODE_F, "KeyF"},
    {SDL_SCANCODE_G, "KeyG"},
    {SDL_SCANCODE_H, "KeyH"},
    {SDL_SCANCODE_I, "KeyI"},
    {SDL_SCANCODE_J, "KeyJ"},
    {SDL_SCANCODE_K, "KeyK"},
    {SDL_SCANCODE_L, "KeyL"},
    {SDL_SCANCODE_M, "KeyM"},
    {SDL_SCANCODE_N, "KeyN"},
    {SDL_SCANCODE_O, "KeyO"},
    {SDL_SCANCODE_P, "KeyP"},
    {SDL_SCANCODE_Q, "KeyQ"},
    {SDL_SCANCODE_R, "KeyR"},
    {SDL_SCANCODE_S, "KeyS"},
    {SDL_SCANCODE_T, "KeyT"},
    {SDL_SCANCODE_U, "KeyU"},
    {SDL_SCANCODE_V, "KeyV"},
    {SDL_SCANCODE_W, "KeyW"},
    {SDL_SCANCODE_X, "KeyX"},
    {SDL_SCANCODE_Y, "KeyY"},
    {SDL_SCANCODE_Z, "KeyZ"},
    {SDL_SCANCODE_1, "Digit1"},
    {SDL_SCANCODE_2, "Digit2"},
    {SDL_SCANCODE_3, "Digit3"},
    {SDL_SCANCODE_4, "Digit4"},
    {SDL_SCANCODE_5, "Digit5"},
    {SDL_SCANCODE_6, "Digit6"},
    {SDL_SCANCODE_7, "Digit7"},
    {SDL_SCANCODE_8, "Digit8"},
    {SDL_SCANCODE_9, "Digit9"},
    {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"},
    {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
    {SDL_SCANCODE_KP_1, "Numpad1"},
    {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"},
    {SDL_SCANCODE_KP_4, "Numpad4"},
    {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"},
    {SDL_SCANCODE_KP_7, "Numpad7"},
    {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
    {SDL_SCANCODE_LCTRL, "ControlLeft"},
    {SDL_SCANCODE_LSHIFT, "ShiftLeft"},
    {SDL_SCANCODE_LALT, "AltLeft"},
    {SDL_SCANCODE_LGUI, "MetaLeft"},
    {SDL_SCANCODE_RCTRL, "ControlRight"},
    {SDL_SCANCODE_RSHIFT, "ShiftRight"},
    {SDL_SCANCODE_RALT, "AltRight"},
    {SDL_SCANCODE_RGUI, "MetaRight"},
};

// Indexed by scancode and built once from kCodeNames; entries with no row stay null through the
// value initialisation of `{}`, and a scancode listed twice would keep its last name.
const std::array<const char*, SDL_NUM_SCANCODES> kCodeOfScancode = [] {
  std::array<const char*, SDL_NUM_SCANCODES> codes{};
  for (const CodeName& name : kCodeNames) codes[name.scancode] = name.code;
  return codes;
}();

// Printable ASCII keycodes are the characters themselves, lower case for
// letters.
const std::array<char[2], 128> kSymbols = [] {
  // Each entry is a NUL-terminated string of one character; entries outside '!'..'~', including
  // the control codes and DEL, stay zero and so give an empty symbol.
  std::array<char[2], 128> symbols{};
  // Space is left out, so the space bar is named only by its code, "Space".
  for (int c = '!'; c <= '~'; ++c) symbols[c][0] = static_cast<char>(c);
  return symbols;
}();

// Pairs an SDL controller button with the pad position the key table stores.
struct PadName {
  SDL_GameControllerButton button;
  controls::PadButton position;
};

// SDL names a pad's buttons as they are placed on an Xbox pad: A at the
// bottom, B on the right, X on the left, Y at the top.
const PadName kPadNames[] = {
    {SDL_CONTROLLER_BUTTON_A, controls::PadButton::kBottom},
    {SDL_CONTROLLER_BUTTON_B, controls::PadButton::kRight},
    {SDL_CONTROLLER_BUTTON_X, controls::PadButton::kLeft},
    {SDL_CONTROLLER_BUTTON_Y, controls::PadButton::kTop},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, controls::PadButton::kLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, controls::PadButton::kRightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, controls::PadButton::kBack},
    {SDL_CONTROLLER_BUTTON_START, controls::PadButton::kStart},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, controls::PadButton::kDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, controls::PadButton::kDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, controls::PadButton::kDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, controls::PadButton::kDpadRight},
};

}  // namespace

std::string_view CodeOfScancode(SDL_Scancode scancode) {
  // A negative or too-large scancode is refused before the array is indexed.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return {};
  const char* code = kCodeOfScancode[scancode];
  // A null entry becomes an empty view, so callers test for emptiness rather than for null.
  return code != nullptr ? std::string_view(code) : std::string_view();
}

std::string_view SymbolOfKeycode(SDL_Keycode keycode) {
  // Only ASCII keycodes can have a symbol; anything from 128 up gives an empty view.
  if (keycode < 0 || keycode >= 128) return {};
  // The length is 1 when the entry holds a character and 0 otherwise, and the view points into
  // kSymbols, so it stays valid for the whole run. For example, keycode 47 ('/') gives "/" and
  // keycode 32 gives an empty view.
  return std::string_view(kSymbols[keycode], kSymbols[keycode][0] != '\0' ? 1 : 0);
}

bool PadButtonOf(SDL_GameControllerButton button, controls::PadButton* position) {
  // A linear search over the twelve rows; a button not listed, such as a stick press or the guide
  // button, gives false and leaves `position` unchanged.
  for (const PadName& name : kPadNames) {
    if (name.button == button) {
      *position = name.position;
      return true;
    }
  }
  return false;
}

}  // namespace desktop
