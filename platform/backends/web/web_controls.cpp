/*
 * Turns page keys and pad states into input lines through one key table built on first use;
 * KeyAction tests the back and full-screen keys before asking the table.
 */
#include "platform/backends/web/web_controls.h"

#include "platform/input.h"
#include "platform/pad_contacts.h"

namespace web {
namespace {

const controls::KeyTable& Table() {
  static const controls::KeyTable table;
  return table;
}

}  // namespace

int KeyAction(const controls::KeyPress& key) {
  if (controls::IsBackKey(key.code)) return kKeyBack;
  if (controls::IsFullScreenKey(key)) return kKeyFullScreen;
  return Table().LineOfKey(key);
}

void SetPadLines(const PadState& pad, bool game, controls::InputLines* lines) {
  controls::InputLines buttons;
  for (int button = 0; button < 16; ++button) {
    if ((pad.buttons >> button) & 1u) {
      Table().SetPadButtonLines(buttons, static_cast<controls::PadButton>(button), game);
    }
  }
  // Corners are closed on the pad's buttons alone, before they join lines that may already hold
  // other input.
  controls::CloseCorners(buttons);
  *lines |= buttons;
  const uint8_t contacts = controls::StickContacts(pad.x, pad.y);
  for (int k = 0; k < 8; ++k) {
    if (contacts & (1u << k)) lines->set(kStickUp + k);
  }
}

}  // namespace web
