// The console's button lines as one held flag per button, sampled once per
// frame, and the editor's one release event per poll.
#pragma once

#include <cstdint>

// Bit numbers of the input lines; also the values of CInput::released.
enum ButtonBit : int {
  kButtonStart = 8,
  kButtonSelect = 9,
  kButtonL = 10,
  kButtonR = 11,
  kButtonA = 12,
  kButtonB = 13,
  kButtonX = 14,
  kButtonY = 15,
  kButtonVolDown = 22,
  kButtonVolUp = 23,
  kStickUp = 160,
  kStickUpLeft = 161,
  kStickLeft = 162,
  kStickDownLeft = 163,
  kStickDown = 164,
  kStickDownRight = 165,
  kStickRight = 166,
  kStickUpRight = 167,
};

class CInput {
 public:
  static CInput* Instance();
  // Back to the state of a new instance: the one reset tests start from.
  void Reinitialise() { *this = CInput(); }
  void Poll();

  uint8_t up = 0, down = 0, left = 0, right = 0;
  uint8_t select = 0, start = 0;
  uint8_t buttonA = 0, buttonB = 0, buttonX = 0, buttonY = 0;
  uint8_t shoulderL = 0, shoulderR = 0;
  uint8_t upLeft = 0, upRight = 0, downLeft = 0, downRight = 0;
  uint8_t volumeUp = 0, volumeDown = 0;
  int32_t released = 0;
  // Desktop requests taken at this poll (user_requests.h); never set on the
  // console.
  uint8_t backRequest = 0, pauseRequest = 0;

 private:
  CInput() = default;
};
