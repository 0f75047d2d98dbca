/*
 * Turns the keyboard and game pads into the console's input lines. A key's line is chosen once, at
 * its first press, and kept per scancode until the key is released, so a change of Alt in between
 * cannot change what it stands for. Presses of keys and pad buttons are also gathered in `tapped`.
 * ReadInputLines combines the held keys with the current buttons and left stick of every open pad.
 * LatchInputLines adds `tapped` and clears it, so a press released before the poll still counts
 * once. Pads are tracked by joystick instance in `pads` and opened and closed as devices come and
 * go.
 */
#include "platform/backends/sdl/desktop_buttons.h"

#include <array>
#include <vector>

#include "platform/backends/sdl/editor_desktop.h"
#include "platform/backends/sdl/sdl_key_names.h"
#include "platform/input.h"
#include "platform/key_table.h"
#include "platform/pad_contacts.h"
#include "platform/program.h"
#include "platform/user_requests.h"

namespace desktop {
namespace {

const controls::KeyTable table;

// The open pads, each read on every ReadInputLines; OpenPad keeps any instance from appearing
// twice.
std::vector<SDL_GameController*> pads;

// The line each held key stands for, by scancode; -1 for a key not held, not
// bound, or an Enter of the full-screen chord.
std::array<int16_t, SDL_NUM_SCANCODES> keyLines = [] {
  std::array<int16_t, SDL_NUM_SCANCODES> lines{};
  lines.fill(-1);
  return lines;
}();
// Alt counts as held in LineOfKey when either of these or the event's modifier state says so.
bool altHeld[2] = {false, false};  // left, right
// Lines pressed since the last LatchInputLines; only that call clears them.
InputLines tapped;

int LineOfKey(const SDL_Keysym& key) {
  const bool alt = (key.mod & KMOD_ALT) != 0 || altHeld[0] || altHeld[1];
  return table.LineOfKey({CodeOfScancode(key.scancode), SymbolOfKeycode(key.sym), alt});
}

bool GameFiresWithBottomButton() {
  return ThisProgram().kind == ProgramKind::Game;
}

void SetPadButtonLines(InputLines& lines, SDL_GameControllerButton button) {
  controls::PadButton position;
  if (PadButtonOf(button, &position)) {
    table.SetPadButtonLines(lines, position, GameFiresWithBottomButton());
  }
}

SDL_JoystickID InstanceOf(SDL_GameController* pad) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

// Bit k of `contacts` sets line kStickUp + k, so the eight stick lines must follow each other from
// kStickUp; contacts 0b101 sets kStickUp and kStickUp + 2.
void SetStickContacts(InputLines& lines, uint8_t contacts) {
  for (int k = 0; k < 8; ++k) {
    if (contacts & (1u << k)) lines.set(kStickUp + k);
  }
}

void ReadKeyboard(InputLines& lines) {
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const int16_t line = keyLines[scancode];
    // The shortcut test is made at read time, so a key that a shortcut takes while it is held
    // drops its line at once.
    if (line >= 0 && !KeyTakenByShortcut(static_cast<SDL_Scancode>(scancode))) {
      lines.set(static_cast<size_t>(line));
    }
  }
}

// Buttons are gathered apart and passed through CloseCorners before merging, so that step sees
// only this pad's buttons, not the keyboard or other pads; the left stick's contacts are added
// afterwards.
void ReadPad(InputLines& lines, SDL_GameController* pad) {
  InputLines buttons;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    const auto which = static_cast<SDL_GameControllerButton>(button);
    if (SDL_GameControllerGetButton(pad, which)) SetPadButtonLines(buttons, which);
  }
  controls::CloseCorners(buttons);
  lines |= buttons;
  SetStickContacts(
      lines, controls::StickContacts(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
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
  // SDL_SCANCODE_UNKNOWN and anything at or past SDL_NUM_SCANCODES would index keyLines wrongly.
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return;
  const bool down = event.state == SDL_PRESSED;
  if (scancode == SDL_SCANCODE_LALT) altHeld[0] = down;
  if (scancode == SDL_SCANCODE_RALT) altHeld[1] = down;
  // A release clears the scancode's line whatever the press did, including a back key that wrote
  // none.
  if (!down) {
    keyLines[scancode] = -1;
    return;
  }
  // Auto-repeats neither tap again nor choose a new line.
  if (event.repeat != 0) return;
  // The back key writes no line, so it never reads as held.
  if (controls::IsBackKey(CodeOfScancode(scancode))) {
    PostUserRequest(kRequestBack);
    return;
  }
  const int line = LineOfKey(event.keysym);
  // A -1 from the table (unbound, or the full-screen chord) is stored too, so the key reads as
  // nothing until released even if Alt is let go first.
  keyLines[scancode] = static_cast<int16_t>(line);
  if (line >= 0 && !KeyTakenByShortcut(scancode)) tapped.set(static_cast<size_t>(line));
}

// Only presses are taken here; held buttons come from polling in ReadPad, so releases need no
// handling.
void HandlePadButtonEvent(const SDL_ControllerButtonEvent& event) {
  if (event.state != SDL_PRESSED) return;
  SetPadButtonLines(tapped, static_cast<SDL_GameControllerButton>(event.button));
}

// `tapped` is left alone, so a press already made still counts at the next latch.
void ReleaseAllKeys() {
  keyLines.fill(-1);
  altHeld[0] = altHeld[1] = false;
}

// A device already open under the same instance is not opened again, so a repeated device-added
// event adds no second pad.
void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : pads) {
    if (InstanceOf(pad) == instance) return;  // already open
  }
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads.push_back(pad);
}

// An unknown instance does nothing; the loop returns right after erasing, so the iterator is never
// used again.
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
  // Only the scancode and the event's Alt modifier count here; the symbol is left empty and
  // altHeld is not consulted.
  return controls::IsFullScreenKey({CodeOfScancode(key.scancode), {}, (key.mod & KMOD_ALT) != 0});
}

}  // namespace desktop
