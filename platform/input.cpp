#include "platform/input.h"

#include "platform/hardware.h"
#include "platform/user_requests.h"

namespace {

struct Line {
  uint8_t CInput::*flag;
  int bit;        // the input line
  uint32_t held;  // its bit in a poll's bits
};

constexpr Line kStick[] = {
    {&CInput::up, kStickUp, kHeldUp},
    {&CInput::upLeft, kStickUpLeft, kHeldUpLeft},
    {&CInput::left, kStickLeft, kHeldLeft},
    {&CInput::downLeft, kStickDownLeft, kHeldDownLeft},
    {&CInput::down, kStickDown, kHeldDown},
    {&CInput::downRight, kStickDownRight, kHeldDownRight},
    {&CInput::right, kStickRight, kHeldRight},
    {&CInput::upRight, kStickUpRight, kHeldUpRight},
};

// Only one release is reported per poll: when several buttons are let go
// together, the one latest in this order wins.
constexpr Line kButtons[] = {
    {&CInput::start, kButtonStart, kHeldStart},
    {&CInput::select, kButtonSelect, kHeldSelect},
    {&CInput::volumeDown, kButtonVolDown, kHeldVolDown},
    {&CInput::volumeUp, kButtonVolUp, kHeldVolUp},
    {&CInput::buttonX, kButtonX, kHeldX},
    {&CInput::buttonY, kButtonY, kHeldY},
    {&CInput::buttonA, kButtonA, kHeldA},
    {&CInput::buttonB, kButtonB, kHeldB},
    {&CInput::shoulderL, kButtonL, kHeldL},
    {&CInput::shoulderR, kButtonR, kHeldR},
};

}  // namespace

CInput* CInput::Instance() {
  static CInput* instance = new CInput();
  return instance;
}

void CInput::Poll() {
  // One sample of every line, so all flags of this poll describe one moment.
  LatchButtons();
  uint32_t held = 0;
  const uint32_t requests = TakeUserRequests();
  if (requests & kRequestBack) held |= kHeldBackRequest;
  if (requests & kRequestPause) held |= kHeldPauseRequest;
  for (const Line& line : kStick) {
    if (ButtonDown(line.bit)) held |= line.held;
  }
  for (const Line& line : kButtons) {
    if (ButtonDown(line.bit)) held |= line.held;
  }
  if (tap != nullptr) held = tap->Polled(held) & kHeldAll;
  Take(held);
}

void CInput::Take(uint32_t held) {
  released = 0;
  backRequest = (held & kHeldBackRequest) != 0 ? 1 : 0;
  pauseRequest = (held & kHeldPauseRequest) != 0 ? 1 : 0;
  for (const Line& line : kStick) this->*line.flag = (held & line.held) != 0 ? 1 : 0;
  for (const Line& line : kButtons) {
    const uint8_t pressed = (held & line.held) != 0 ? 1 : 0;
    if (this->*line.flag == 1 && pressed == 0) released = line.bit;
    this->*line.flag = pressed;
  }
}
