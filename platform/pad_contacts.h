// How a game pad's stick closes the console's eight stick contacts (its
// d-pad is four buttons of the key table).
// A mask has bit k set for input line kStickUp + k: up, up-left, left,
// down-left, down, down-right, right, up-right.
#pragma once

#include <cstdint>

namespace controls {

// Stick deflection below this (of 32767) closes nothing.
constexpr int kStickDeadZone = 8000;

// x grows to the right and y downward, as SDL and the browsers report the
// axes (a browser's -1..1 scaled to 32767). A push toward a corner closes
// the diagonal contact and both orthogonal ones, as a firm corner push does
// on the console.
uint8_t StickContacts(int x, int y);

}  // namespace controls
