// The keys and pad buttons every back end with a keyboard shares: names as
// browsers give them, the default table, and the pad's stick.
#include "platform/key_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/controls_page.h"
#include "platform/input.h"
#include "platform/pad_contacts.h"

namespace {

using controls::KeyPress;
using controls::PadButton;

uint8_t Contacts(std::initializer_list<int> bits) {
  uint8_t mask = 0;
  for (int bit : bits) mask |= static_cast<uint8_t>(1u << (bit - kStickUp));
  return mask;
}

struct StickCase {
  int x, y;
  uint8_t contacts;
};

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
  for (const StickCase& c : cases) {
    EXPECT_EQ(controls::StickContacts(c.x, c.y), c.contacts) << c.x << ", " << c.y;
  }
}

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
  const controls::KeyTable table;
  for (const auto& c : cases) {
    EXPECT_EQ(table.LineOfKey(c.key), c.line) << c.key.code << " '" << c.key.symbol << "'";
  }
}

TEST(KeyTable, EscapeAndTheFullScreenKeysAreNoButtons) {
  EXPECT_TRUE(controls::IsBackKey("Escape"));
  EXPECT_FALSE(controls::IsBackKey("Backspace"));
  EXPECT_TRUE(controls::IsFullScreenKey({"F11", "", false}));
  EXPECT_TRUE(controls::IsFullScreenKey({"Enter", "", true}));
  EXPECT_TRUE(controls::IsFullScreenKey({"NumpadEnter", "", true}));
  EXPECT_FALSE(controls::IsFullScreenKey({"Enter", "", false}));
  EXPECT_FALSE(controls::IsFullScreenKey({"Space", "", true}));
}

controls::InputLines Lines(std::initializer_list<int> bits) {
  controls::InputLines lines;
  for (int bit : bits) lines.set(static_cast<size_t>(bit));
  return lines;
}

controls::InputLines PadLinesOf(const controls::KeyTable& table, PadButton button) {
  controls::InputLines lines;
  table.SetPadButtonLines(lines, button, false);
  return lines;
}

controls::InputLines PadLines(std::initializer_list<PadButton> buttons, bool game) {
  const controls::KeyTable table;
  controls::InputLines lines;
  for (PadButton button : buttons) table.SetPadButtonLines(lines, button, game);
  controls::CloseCorners(lines);
  return lines;
}

TEST(KeyTable, PadButtonsByPositionAndTheDpadsCorners) {
  EXPECT_EQ(PadLines({PadButton::kLeft}, false), Lines({kButtonA}));
  EXPECT_EQ(PadLines({PadButton::kRight}, false), Lines({kButtonB}));
  EXPECT_EQ(PadLines({PadButton::kTop}, false), Lines({kButtonY}));
  EXPECT_EQ(PadLines({PadButton::kStart, PadButton::kBack}, false),
            Lines({kButtonStart, kButtonSelect}));
  // The bottom button is X, and in the game it fires too.
  EXPECT_EQ(PadLines({PadButton::kBottom}, false), Lines({kButtonX}));
  EXPECT_EQ(PadLines({PadButton::kBottom}, true), Lines({kButtonX, kButtonA}));
  EXPECT_EQ(PadLines({PadButton::kDpadUp}, false), Lines({kStickUp}));
  EXPECT_EQ(PadLines({PadButton::kDpadDown, PadButton::kDpadRight}, false),
            Lines({kStickDown, kStickRight, kStickDownRight}));
  EXPECT_EQ(PadLines({PadButton::kDpadUp, PadButton::kDpadLeft}, false),
            Lines({kStickUp, kStickLeft, kStickUpLeft}));
}

TEST(KeyTable, AKeyOrPadButtonGivenToAButtonLeavesTheOneItHad) {
  controls::KeyTable table;
  table.BindKey("Space", kButtonB);
  table.BindPadButton(PadButton::kLeft, kButtonStart);
  EXPECT_EQ(table.LineOfKey({"Space", "", false}), kButtonB);
  EXPECT_EQ(table.KeysOf(kButtonA), (std::vector<std::string>{"ControlLeft", "a"}));
  EXPECT_EQ(PadLinesOf(table, PadButton::kLeft), Lines({kButtonStart}));
  table.ClearLine(kButtonA);
  EXPECT_EQ(table.LineOfKey({"KeyA", "a", false}), -1);
  EXPECT_FALSE(table == controls::KeyTable());
  EXPECT_TRUE(controls::KeyTable() == controls::KeyTable());
}

TEST(KeyTable, KeysAreShownInTheFontsLetters) {
  const struct {
    const char* key;
    const char* label;
  } cases[] = {
      {"ArrowUp", "UP ARROW"},
      {"Numpad8", "KP 8"},
      {"NumpadAdd", "KP PLUS"},
      {"NumpadEnter", "KP ENTER"},
      {"ControlLeft", "LEFT CTRL"},
      {"ShiftRight", "RIGHT SHIFT"},
      {"KeyQ", "Q"},
      {"Digit4", "4"},
      {"PageDown", "PAGE DOWN"},
      {"F5", "F5"},
      {"a", "A"},
      {"+", "PLUS"},
      {"-", "MINUS"},
      {",", ","},
      {"[", "LEFT BRACKET"},
  };
  for (const auto& c : cases) EXPECT_EQ(controls::KeyLabel(c.key), c.label) << c.key;
  EXPECT_EQ(controls::PadButtonLabel(PadButton::kDpadUp), "DPAD UP");
  EXPECT_EQ(controls::PadButtonLabel(PadButton::kRightShoulder), "RIGHT SHOULDER");
}

TEST(ControlsPage, ChoosesAButtonWaitsForAKeyAndRestoresTheDefaults) {
  controls::KeyTable table;
  controls::ControlsPage page;
  using Result = controls::ControlsPage::Result;
  EXPECT_EQ(page.KeyPressed({"Enter", "", false}, &table), Result::kNothing);  // not open
  page.Open();
  for (int i = 0; i < 9; ++i) page.KeyPressed({"ArrowDown", "", false}, &table);
  page.KeyPressed({"ArrowUp", "", false}, &table);
  ASSERT_EQ(controls::kConsoleButtons[page.Row()].line, kButtonA);
  // Enter waits; Escape stops waiting without closing; a reserved key is
  // not taken.
  page.KeyPressed({"Enter", "", false}, &table);
  EXPECT_TRUE(page.IsWaiting());
  EXPECT_EQ(page.KeyPressed({"F11", "", false}, &table), Result::kNothing);
  EXPECT_TRUE(page.IsWaiting());
  page.KeyPressed({"Escape", "", false}, &table);
  EXPECT_FALSE(page.IsWaiting());
  EXPECT_TRUE(page.IsOpen());
  // A key that prints is kept by its symbol, any other by its position.
  page.KeyPressed({"Enter", "", false}, &table);
  EXPECT_EQ(page.KeyPressed({"KeyQ", "a", false}, &table), Result::kChanged);
  page.KeyPressed({"Enter", "", false}, &table);
  EXPECT_EQ(page.KeyPressed({"ShiftRight", "", false}, &table), Result::kChanged);
  page.KeyPressed({"Enter", "", false}, &table);
  EXPECT_EQ(page.PadButtonPressed(PadButton::kRightShoulder, &table), Result::kChanged);
  EXPECT_EQ(table.LineOfKey({"ShiftRight", "", false}), kButtonA);
  EXPECT_EQ(PadLinesOf(table, PadButton::kRightShoulder), Lines({kButtonA}));
  EXPECT_EQ(PadLinesOf(table, PadButton::kLeft), Lines({kButtonA}));
  // Backspace takes them all; F5 brings every default back.
  EXPECT_EQ(page.KeyPressed({"Backspace", "", false}, &table), Result::kChanged);
  EXPECT_TRUE(table.KeysOf(kButtonA).empty());
  EXPECT_TRUE(table.PadButtonsOf(kButtonA).empty());
  EXPECT_EQ(page.KeyPressed({"F5", "", false}, &table), Result::kChanged);
  EXPECT_TRUE(table == controls::KeyTable());
  EXPECT_EQ(page.KeyPressed({"Escape", "", false}, &table), Result::kClosed);
  EXPECT_FALSE(page.IsOpen());
}

}  // namespace
