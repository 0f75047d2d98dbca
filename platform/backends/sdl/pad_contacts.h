// How a game pad's d-pad and stick close the console's eight stick contacts.
// A mask has bit k set for input line kStickUp + k: up, up-left, left,
// down-left, down, down-right, right, up-right.
#pragma once

#include <cstdint>

namespace desktop {

// Stick deflection below this (of 32767) closes nothing.
constexpr int kStickDeadZone = 8000;

// x grows to the right and y downward, as SDL reports the axes. A push
// toward a corner closes the diagonal contact and both orthogonal ones, as a
// firm corner push does on the console.
uint8_t StickContacts(int x, int y);

// Two neighbouring directions held together also close the diagonal between.
uint8_t DpadContacts(bool up, bool down, bool left, bool right);

}  // namespace desktop
