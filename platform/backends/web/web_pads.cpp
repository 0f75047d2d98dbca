#include "platform/backends/web/web_pads.h"

#include "platform/backends/sdl/pad_contacts.h"
#include "platform/input.h"

namespace web {
namespace {

struct PadBinding {
  PadButton button;
  int bit;
};

// The console has A on the left of its face buttons, B on the right, X at
// the bottom and Y at the top.
const PadBinding kPadBindings[] = {
    {kPadLeft, kButtonA},          {kPadRight, kButtonB},
    {kPadBottom, kButtonX},        {kPadTop, kButtonY},
    {kPadLeftShoulder, kButtonL},  {kPadRightShoulder, kButtonR},
    {kPadStart, kButtonStart},     {kPadBack, kButtonSelect},
};

bool Held(const PadState& pad, PadButton button) {
  return (pad.buttons >> button) & 1u;
}

void SetContacts(uint8_t contacts, InputLines* lines) {
  for (int k = 0; k < 8; ++k) {
    if (contacts & (1u << k)) lines->set(kStickUp + k);
  }
}

}  // namespace

void SetPadLines(const PadState& pad, bool bottomAlsoFires, InputLines* lines) {
  for (const PadBinding& binding : kPadBindings) {
    if (Held(pad, binding.button)) lines->set(binding.bit);
  }
  if (bottomAlsoFires && Held(pad, kPadBottom)) lines->set(kButtonA);
  SetContacts(desktop::DpadContacts(Held(pad, kPadDpadUp), Held(pad, kPadDpadDown),
                                    Held(pad, kPadDpadLeft), Held(pad, kPadDpadRight)),
              lines);
  SetContacts(desktop::StickContacts(pad.x, pad.y), lines);
}

}  // namespace web
