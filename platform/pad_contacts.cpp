#include "platform/pad_contacts.h"

#include <cstdlib>

namespace controls {
namespace {

enum Contact { kUp = 0, kUpLeft, kLeft, kDownLeft, kDown, kDownRight, kRight, kUpRight };

uint8_t Bit(int contact) {
  return static_cast<uint8_t>(1u << contact);
}

// A diagonal contact sits between its two orthogonal neighbours.
uint8_t Corner(int diagonal) {
  return static_cast<uint8_t>(Bit(diagonal) | Bit(diagonal - 1) | Bit((diagonal + 1) & 7));
}

}  // namespace

uint8_t StickContacts(int x, int y) {
  const int64_t ax = std::abs(x);
  const int64_t ay = std::abs(y);
  if (ax * ax + ay * ay < int64_t{kStickDeadZone} * kStickDeadZone) return 0;
  // Eight sectors of 45 degrees; 29/70 is tan(22.5 degrees) to 0.01 %.
  if (70 * ay < 29 * ax) return Bit(x < 0 ? kLeft : kRight);
  if (70 * ax < 29 * ay) return Bit(y < 0 ? kUp : kDown);
  if (y < 0) return Corner(x < 0 ? kUpLeft : kUpRight);
  return Corner(x < 0 ? kDownLeft : kDownRight);
}

}  // namespace controls
