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

// One poll's buttons and desktop requests as bits. Recorded games keep them
// in files, so the order never changes: new lines take new bits.
enum HeldBit : uint32_t {
  kHeldUp = 1u << 0,
  kHeldDown = 1u << 1,
  kHeldLeft = 1u << 2,
  kHeldRight = 1u << 3,
  kHeldUpLeft = 1u << 4,
  kHeldUpRight = 1u << 5,
  kHeldDownLeft = 1u << 6,
  kHeldDownRight = 1u << 7,
  kHeldA = 1u << 8,
  kHeldB = 1u << 9,
  kHeldX = 1u << 10,
  kHeldY = 1u << 11,
  kHeldL = 1u << 12,
  kHeldR = 1u << 13,
  kHeldStart = 1u << 14,
  kHeldSelect = 1u << 15,
  kHeldVolUp = 1u << 16,
  kHeldVolDown = 1u << 17,
  kHeldBackRequest = 1u << 18,
  kHeldPauseRequest = 1u << 19,
};
constexpr uint32_t kHeldAll = (1u << 20) - 1;

// Sees every poll's buttons before the program does and may put others in
// their place: a game is recorded and played back through it.
class CPollTap {
 public:
  virtual ~CPollTap() = default;
  // `held`: what the lines and the desktop gave at this poll. Returns what
  // the program takes as this poll's buttons.
  virtual uint32_t Polled(uint32_t held) = 0;
};

class CInput {
 public:
  static CInput* Instance();
  // Back to the state of a new instance: the one reset tests start from.
  void Reinitialise() { *this = CInput(); }
  void Poll();
  // Null removes the tap.
  void SetTap(CPollTap* tap) { this->tap = tap; }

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
  // Sets every flag from one poll's bits.
  void Take(uint32_t held);

  CPollTap* tap = nullptr;
};
