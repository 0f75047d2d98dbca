// The keys and pad buttons every back end with a keyboard shares: names as
// browsers give them, the default table, and the pad's stick.
#include "platform/key_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "platform/input.h"
#include "platform/pad_contacts.h"

namespace {

using controls::KeyPress;
using controls::PadButton;

// Each listed contact becomes bit (contact − kStickUp) of an eight-bit mask, the same form
// StickContacts returns; a contact more than seven above kStickUp would be lost by the cast to
// uint8_t.
uint8_t Contacts(std::initializer_list<int> bits) {
  uint8_t mask = 0;
  for (int bit : bits) mask |= static_cast<uint8_t>(1u << (bit - kStickUp));
  return mask;
}

// One stick position as signed axis values from −32768 to 32767, with negative y meaning up as the
// cases show, and the contact mask it should close.
struct StickCase {
  int x, y;
  uint8_t contacts;
};

// Small deflections close nothing; within about 20 degrees of an axis only that direction closes.
// By 26 degrees, as with (32767, 16000), the diagonal closes together with both of its neighbours,
// so a corner is always three contacts.
TEST(PadContacts, StickClosesOneContactStraightAndThreeTowardACorner) {
  const StickCase cases[] = {
      {0, 0, 0},
      {7000, 3000, 0},  // inside the dead zone
      {-32768, 0, Contacts({kStickLeft})},
      {32767, 12000, Contacts({kStickRight})},  // 20 degrees off: still straight
      {0, -32768, Contacts({kStickUp})},
      {5000, 32767, Contacts({kStickDown})},
      {-20000, -20000, Contacts({kStickUpLeft, kStickUp, kStickLeft})},
      {20000, -20000, Contacts({kStickUpRight, kStickUp, kStickRight})},
      {-20000, 20000, Contacts({kStickDownLeft, kStickDown, kStickLeft})},
      {32767, 16000, Contacts({kStickDownRight, kStickDown, kStickRight})},  // 26 degrees
  };
  // Streaming the coordinates names the failing case, because the table has no case names.
  for (const StickCase& c : cases) {
    EXPECT_EQ(controls::StickContacts(c.x, c.y), c.contacts) << c.x << ", " << c.y;
  }
}

// Each case pairs a KeyPress (code, symbol, and whether Alt is held) with the line it should
// close, −1 meaning none. Non-letter keys resolve by code alone with an empty symbol; letters
// resolve by symbol, so the code they arrive with doesn't decide them.
TEST(KeyTable, DefaultKeysByPositionThenBySymbol) {
  const struct {
    KeyPress key;
    int line;
  } cases[] = {
      {{"ArrowUp", "", false}, kStickUp},
      {{"Numpad7", "", false}, kStickUpLeft},
      {{"Numpad3", "", false}, kStickDownRight},
      {{"Space", "", false}, kButtonA},
      {{"ControlLeft", "", false}, kButtonA},
      {{"ControlRight", "", false}, -1},
      {{"Tab", "", false}, kButtonSelect},
      {{"NumpadAdd", "", false}, kButtonVolUp},
      {{"NumpadSubtract", "", false}, kButtonVolDown},
      {{"Enter", "", false}, kButtonStart},
      {{"NumpadEnter", "", false}, kButtonStart},
      // Letters by the symbol on the key: the key where a French layout has
      // A is A, and so is Q's position there.
      {{"KeyQ", "a", false}, kButtonA},
      {{"KeyA", "q", false}, -1},
      {{"KeyY", "z", false}, -1},
      {{"KeyZ", "y", false}, kButtonY},
      {{"Equal", "=", false}, kButtonVolUp},
      {{"Minus", "-", false}, kButtonVolDown},
      {{"Escape", "", false}, -1},
      // Enter with Alt is the full-screen chord; Alt changes no other key.
      {{"Enter", "", true}, -1},
      {{"NumpadEnter", "", true}, -1},
      {{"ArrowLeft", "", true}, kStickLeft},
  };
  // A default-constructed table holds the default bindings that LineOfKey reads.
  const controls::KeyTable table;
  for (const auto& c : cases) {
    // Both code and symbol are printed, since for letters the two can disagree and either may be
    // at fault.
    EXPECT_EQ(table.LineOfKey(c.key), c.line) << c.key.code << " '" << c.key.symbol << "'";
  }
}

// Only Escape is the back key. F11, and Enter or NumpadEnter with Alt, go to full screen; Alt with
// any other key, such as Space, does not.
TEST(KeyTable, EscapeAndTheFullScreenKeysAreNoButtons) {
  EXPECT_TRUE(controls::IsBackKey("Escape"));
  EXPECT_FALSE(controls::IsBackKey("Backspace"));
  EXPECT_TRUE(controls::IsFullScreenKey({"F11", "", false}));
  EXPECT_TRUE(controls::IsFullScreenKey({"Enter", "", true}));
  EXPECT_TRUE(controls::IsFullScreenKey({"NumpadEnter", "", true}));
  EXPECT_FALSE(controls::IsFullScreenKey({"Enter", "", false}));
  EXPECT_FALSE(controls::IsFullScreenKey({"Space", "", true}));
}

// Sets one input line for each listed index; the cast gives set() its size_t argument.
controls::InputLines Lines(std::initializer_list<int> bits) {
  controls::InputLines lines;
  for (int bit : bits) lines.set(static_cast<size_t>(bit));
  return lines;
}

// Each button goes through a fresh default table into one shared set of lines. CloseCorners then
// adds a diagonal wherever two neighbouring directions are both closed, which the d-pad cases
// below rely on.
controls::InputLines PadLines(std::initializer_list<PadButton> buttons, bool game) {
  const controls::KeyTable table;
  controls::InputLines lines;
  for (PadButton button : buttons) table.SetPadButtonLines(lines, button, game);
  controls::CloseCorners(lines);
  return lines;
}

// Face buttons go by position: left is A, right is B, top is Y, bottom is X.
TEST(KeyTable, PadButtonsByPositionAndTheDpadsCorners) {
  EXPECT_EQ(PadLines({PadButton::kLeft}, false), Lines({kButtonA}));
  EXPECT_EQ(PadLines({PadButton::kRight}, false), Lines({kButtonB}));
  EXPECT_EQ(PadLines({PadButton::kTop}, false), Lines({kButtonY}));
  EXPECT_EQ(PadLines({PadButton::kStart, PadButton::kBack}, false),
            Lines({kButtonStart, kButtonSelect}));
  // The bottom button is X, and in the game it fires too.
  EXPECT_EQ(PadLines({PadButton::kBottom}, false), Lines({kButtonX}));
  // With game true, the bottom button adds A to X, so it also fires.
  EXPECT_EQ(PadLines({PadButton::kBottom}, true), Lines({kButtonX, kButtonA}));
  EXPECT_EQ(PadLines({PadButton::kDpadUp}, false), Lines({kStickUp}));
  // Down and right together gain the down-right line only through CloseCorners.
  EXPECT_EQ(PadLines({PadButton::kDpadDown, PadButton::kDpadRight}, false),
            Lines({kStickDown, kStickRight, kStickDownRight}));
  EXPECT_EQ(PadLines({PadButton::kDpadUp, PadButton::kDpadLeft}, false),
            Lines({kStickUp, kStickLeft, kStickUpLeft}));
}

}  // namespace
