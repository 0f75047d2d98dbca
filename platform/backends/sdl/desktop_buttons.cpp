#include "platform/backends/sdl/desktop_buttons.h"

#include <array>
#include <vector>

#include "platform/backends/sdl/editor_desktop.h"
#include "platform/backends/sdl/pad_contacts.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/user_requests.h"

namespace desktop {
namespace {

// Keys found by position: the stick and the keys whose meaning does not
// depend on the layout.
struct ScancodeBinding {
  SDL_Scancode scancode;
  int bit;
};

const ScancodeBinding kScancodeBindings[] = {
    {SDL_SCANCODE_UP, kStickUp},          {SDL_SCANCODE_DOWN, kStickDown},
    {SDL_SCANCODE_LEFT, kStickLeft},      {SDL_SCANCODE_RIGHT, kStickRight},
    {SDL_SCANCODE_KP_8, kStickUp},        {SDL_SCANCODE_KP_2, kStickDown},
    {SDL_SCANCODE_KP_4, kStickLeft},      {SDL_SCANCODE_KP_6, kStickRight},
    {SDL_SCANCODE_KP_7, kStickUpLeft},    {SDL_SCANCODE_KP_9, kStickUpRight},
    {SDL_SCANCODE_KP_1, kStickDownLeft},  {SDL_SCANCODE_KP_3, kStickDownRight},
    {SDL_SCANCODE_SPACE, kButtonA},       {SDL_SCANCODE_LCTRL, kButtonA},
    {SDL_SCANCODE_TAB, kButtonSelect},    {SDL_SCANCODE_BACKSPACE, kButtonSelect},
    {SDL_SCANCODE_KP_PLUS, kButtonVolUp}, {SDL_SCANCODE_KP_MINUS, kButtonVolDown},
};

// Keys found by the symbol on them, so that A is A on every layout. "=" is
// the unshifted "+" of many layouts.
struct KeycodeBinding {
  SDL_Keycode keycode;
  int bit;
};

const KeycodeBinding kKeycodeBindings[] = {
    {SDLK_a, kButtonA},        {SDLK_b, kButtonB},          {SDLK_x, kButtonX},
    {SDLK_y, kButtonY},        {SDLK_l, kButtonL},          {SDLK_r, kButtonR},
    {SDLK_PLUS, kButtonVolUp}, {SDLK_EQUALS, kButtonVolUp}, {SDLK_MINUS, kButtonVolDown},
};

// Pad buttons by position: the console has A on the left of its face
// buttons, B on the right, X at the bottom and Y at the top. SDL names them
// by position on an Xbox pad. In the game the bottom button, where desktop
// pads put the main action, also fires (SetPadButtonLines).
struct PadBinding {
  SDL_GameControllerButton button;
  int bit;
};

const PadBinding kPadBindings[] = {
    {SDL_CONTROLLER_BUTTON_X, kButtonA},
    {SDL_CONTROLLER_BUTTON_B, kButtonB},
    {SDL_CONTROLLER_BUTTON_A, kButtonX},
    {SDL_CONTROLLER_BUTTON_Y, kButtonY},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kButtonL},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kButtonR},
    {SDL_CONTROLLER_BUTTON_START, kButtonStart},
    {SDL_CONTROLLER_BUTTON_BACK, kButtonSelect},
};

std::vector<SDL_GameController*> pads;

// The line each held key stands for, by scancode; -1 for a key not held, not
// bound, or an Enter of the full-screen chord.
std::array<int16_t, SDL_NUM_SCANCODES> keyLines = [] {
  std::array<int16_t, SDL_NUM_SCANCODES> lines{};
  lines.fill(-1);
  return lines;
}();
bool altHeld[2] = {false, false};  // left, right
InputLines tapped;

bool IsEnter(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

int LineOfKey(const SDL_Keysym& key) {
  for (const ScancodeBinding& binding : kScancodeBindings) {
    if (binding.scancode == key.scancode) return binding.bit;
  }
  if (IsEnter(key.scancode)) {
    const bool alt = (key.mod & KMOD_ALT) != 0 || altHeld[0] || altHeld[1];
    return alt ? -1 : kButtonStart;
  }
  for (const KeycodeBinding& binding : kKeycodeBindings) {
    if (binding.keycode == key.sym) return binding.bit;
  }
  return -1;
}

bool GameFiresWithBottomButton() {
  return ThisProgram().kind == ProgramKind::Game;
}

void SetPadButtonLines(InputLines& lines, SDL_GameControllerButton button) {
  for (const PadBinding& binding : kPadBindings) {
    if (binding.button == button) lines.set(binding.bit);
  }
  if (button == SDL_CONTROLLER_BUTTON_A && GameFiresWithBottomButton()) lines.set(kButtonA);
}

SDL_JoystickID InstanceOf(SDL_GameController* pad) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void SetContacts(InputLines& lines, uint8_t contacts) {
  for (int k = 0; k < 8; ++k) {
    if (contacts & (1u << k)) lines.set(kStickUp + k);
  }
}

void ReadKeyboard(InputLines& lines) {
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const int16_t line = keyLines[scancode];
    if (line >= 0 && !KeyTakenByShortcut(static_cast<SDL_Scancode>(scancode))) {
      lines.set(static_cast<size_t>(line));
    }
  }
}

void ReadPad(InputLines& lines, SDL_GameController* pad) {
  for (const PadBinding& binding : kPadBindings) {
    if (SDL_GameControllerGetButton(pad, binding.button)) SetPadButtonLines(lines, binding.button);
  }
  SetContacts(
      lines, DpadContacts(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0,
                          SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0,
                          SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0,
                          SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0));
  SetContacts(lines, StickContacts(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                   SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
}

}  // namespace

InputLines ReadInputLines() {
  InputLines lines;
  ReadKeyboard(lines);
  for (SDL_GameController* pad : pads) ReadPad(lines, pad);
  return lines;
}

InputLines LatchInputLines() {
  InputLines lines = ReadInputLines() | tapped;
  tapped.reset();
  return lines;
}

void HandleKeyEvent(const SDL_KeyboardEvent& event) {
  const SDL_Scancode scancode = event.keysym.scancode;
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return;
  const bool down = event.state == SDL_PRESSED;
  if (scancode == SDL_SCANCODE_LALT) altHeld[0] = down;
  if (scancode == SDL_SCANCODE_RALT) altHeld[1] = down;
  if (!down) {
    keyLines[scancode] = -1;
    return;
  }
  if (event.repeat != 0) return;
  if (scancode == SDL_SCANCODE_ESCAPE) {
    PostUserRequest(kRequestBack);
    return;
  }
  const int line = LineOfKey(event.keysym);
  keyLines[scancode] = static_cast<int16_t>(line);
  if (line >= 0 && !KeyTakenByShortcut(scancode)) tapped.set(static_cast<size_t>(line));
}

void HandlePadButtonEvent(const SDL_ControllerButtonEvent& event) {
  if (event.state != SDL_PRESSED) return;
  const auto button = static_cast<SDL_GameControllerButton>(event.button);
  SetPadButtonLines(tapped, button);
  // A d-pad tap closes its stick contact for one poll too.
  SetContacts(tapped, DpadContacts(button == SDL_CONTROLLER_BUTTON_DPAD_UP,
                                   button == SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                   button == SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                   button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
}

void ReleaseAllKeys() {
  keyLines.fill(-1);
  altHeld[0] = altHeld[1] = false;
}

void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : pads) {
    if (InstanceOf(pad) == instance) return;  // already open
  }
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads.push_back(pad);
}

void ClosePad(SDL_JoystickID instance) {
  for (auto it = pads.begin(); it != pads.end(); ++it) {
    if (InstanceOf(*it) == instance) {
      SDL_GameControllerClose(*it);
      pads.erase(it);
      return;
    }
  }
}

void CloseAllPads() {
  for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
  pads.clear();
}

bool IsFullScreenKey(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_F11) return true;
  return (key.mod & KMOD_ALT) != 0 &&
         (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER);
}

}  // namespace desktop
