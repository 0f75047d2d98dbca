#include "platform/backends/web/web_controls.h"

#include <emscripten.h>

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
  controls::CloseCorners(buttons);
  *lines |= buttons;
  const uint8_t contacts = controls::StickContacts(pad.x, pad.y);
  for (int k = 0; k < 8; ++k) {
    if (contacts & (1u << k)) lines->set(kStickUp + k);
  }
}

}  // namespace web

// The page asks what a key does as it goes down, so that it can keep the
// browser from acting on the keys the program takes: an input line, or
// kKeyBack, kKeyFullScreen, or -1 for a key of no use.
extern "C" EMSCRIPTEN_KEEPALIVE int zv_key_action(const char* code, const char* symbol, int alt) {
  return web::KeyAction(controls::KeyPress{code, symbol, alt != 0});
}
