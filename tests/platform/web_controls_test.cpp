// The page's pads and keys as input lines: the browser's standard mapping by
// position, the d-pad's corners, the stick, and what a key does.
#include "platform/backends/web/web_controls.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/input.h"

namespace {

// Sets one input line for each listed index.
controls::InputLines Lines(std::initializer_list<int> bits) {
  controls::InputLines lines;
  for (int bit : bits) lines.set(bit);
  return lines;
}

// Bit n stands for button n in the browser's standard gamepad numbering; button numbers above 15
// don't fit the uint16_t.
uint16_t Buttons(std::initializer_list<int> numbers) {
  uint16_t mask = 0;
  for (int n : numbers) mask |= static_cast<uint16_t>(1u << n);
  return mask;
}

// A case name printed on failure, the pad state (button mask, stick x, stick y), whether the game
// rather than the editor is running, and the lines expected.
struct PadCase {
  const char* what;
  web::PadState pad;
  bool game;
  controls::InputLines lines;
};

// Standard mapping numbers: 0 bottom, 2 left, 4 and 5 shoulders, 8 back, 9 start, 12 d-pad up, 14
// d-pad left. The stick cases show positive y is down, and (3000, −3000) falls inside the dead
// zone.
TEST(WebControls, PadsCloseTheConsolesLinesByPosition) {
  const PadCase cases[] = {
      {"left face is A", {Buttons({2}), 0, 0}, true, Lines({kButtonA})},
      {"bottom is X, and fires in the game",
       {Buttons({0}), 0, 0},
       true,
       Lines({kButtonX, kButtonA})},
      {"bottom is X only in the editor", {Buttons({0}), 0, 0}, false, Lines({kButtonX})},
      {"start and back", {Buttons({9, 8}), 0, 0}, false, Lines({kButtonStart, kButtonSelect})},
      {"shoulders", {Buttons({4, 5}), 0, 0}, true, Lines({kButtonL, kButtonR})},
      {"d-pad up and left close the corner",
       {Buttons({12, 14}), 0, 0},
       true,
       Lines({kStickUp, kStickLeft, kStickUpLeft})},
      {"stick right", {0, 32767, 0}, true, Lines({kStickRight})},
      {"stick inside the dead zone", {0, 3000, -3000}, true, Lines({})},
      {"stick toward down-left",
       {0, -20000, 20000},
       true,
       Lines({kStickDownLeft, kStickDown, kStickLeft})},
  };
  for (const PadCase& c : cases) {
    // A fresh InputLines for each case, so nothing closed by an earlier case can show up in a
    // later one.
    controls::InputLines lines;
    web::SetPadLines(c.pad, c.game, &lines);
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

// KeyAction returns one int per key: kKeyBack, kKeyFullScreen, a line index, or −1 when the key
// does nothing.
TEST(WebControls, KeysGoDownAsLinesBackOrFullScreen) {
  EXPECT_EQ(web::KeyAction({"Escape", "", false}), web::kKeyBack);
  EXPECT_EQ(web::KeyAction({"F11", "", false}), web::kKeyFullScreen);
  EXPECT_EQ(web::KeyAction({"Enter", "", true}), web::kKeyFullScreen);
  EXPECT_EQ(web::KeyAction({"Enter", "", false}), kButtonStart);
  EXPECT_EQ(web::KeyAction({"ArrowUp", "", false}), kStickUp);
  EXPECT_EQ(web::KeyAction({"KeyQ", "a", false}), kButtonA);  // A where an AZERTY has it
  // KeyZ typing z closes nothing, because letters go by symbol and z has no binding.
  EXPECT_EQ(web::KeyAction({"KeyZ", "z", false}), -1);
}

}  // namespace
