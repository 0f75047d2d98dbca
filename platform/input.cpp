#include "platform/input.h"

#include "platform/hardware.h"
#include "platform/user_requests.h"

CInput* CInput::Instance() {
  static CInput* instance = new CInput();
  return instance;
}

void CInput::Poll() {
  // One sample of every line, so all flags of this poll describe one moment.
  LatchButtons();
  released = 0;
  const uint32_t requests = TakeUserRequests();
  backRequest = (requests & kRequestBack) != 0 ? 1 : 0;
  pauseRequest = (requests & kRequestPause) != 0 ? 1 : 0;

  up = static_cast<uint8_t>(ButtonDown(kStickUp));
  upLeft = static_cast<uint8_t>(ButtonDown(kStickUpLeft));
  left = static_cast<uint8_t>(ButtonDown(kStickLeft));
  downLeft = static_cast<uint8_t>(ButtonDown(kStickDownLeft));
  down = static_cast<uint8_t>(ButtonDown(kStickDown));
  downRight = static_cast<uint8_t>(ButtonDown(kStickDownRight));
  right = static_cast<uint8_t>(ButtonDown(kStickRight));
  upRight = static_cast<uint8_t>(ButtonDown(kStickUpRight));

  // Only one release is reported per poll: when several buttons are let go
  // together, the one latest in this order wins.
  struct Button {
    uint8_t CInput::*flag;
    int bit;
  };
  static constexpr Button kButtons[] = {
      {&CInput::start, kButtonStart},        {&CInput::select, kButtonSelect},
      {&CInput::volumeDown, kButtonVolDown}, {&CInput::volumeUp, kButtonVolUp},
      {&CInput::buttonX, kButtonX},          {&CInput::buttonY, kButtonY},
      {&CInput::buttonA, kButtonA},          {&CInput::buttonB, kButtonB},
      {&CInput::shoulderL, kButtonL},        {&CInput::shoulderR, kButtonR},
  };
  for (const Button& button : kButtons) {
    const int pressed = ButtonDown(button.bit);
    if (this->*button.flag == 1 && pressed == 0) released = button.bit;
    this->*button.flag = static_cast<uint8_t>(pressed);
  }
}
