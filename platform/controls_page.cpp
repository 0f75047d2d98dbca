/*
 * ControlsPage keeps three pieces of state: whether it is open, whether it is waiting for a
 * binding, and the chosen row. Key and pad presses go to KeyPressed and PadButtonPressed, which
 * move the row, start or stop waiting, or change the KeyTable the caller passes in. Draw paints
 * the same state and table. Open must come first: while closed, both handlers return kNothing. The
 * Result tells the caller whether the table changed or the page closed.
 */
#include "platform/controls_page.h"

#include <string>

#include "platform/draw.h"

namespace controls {
namespace {

constexpr int kTop = 22;
constexpr int kRowHeight = 10;
constexpr int kNameX = 12;
constexpr int kKeysX = 96;
constexpr int kKeysChars = 36;  // what fits between kKeysX and the panel's edge
constexpr uint16_t kChosenRow = 0x2945;
constexpr uint16_t kWaitingText = 0xFFE0;  // yellow
constexpr uint16_t kHintText = 0xC618;

// Joins the labels of the line's keys, then its pad buttons prefixed "PAD ", all separated by
// commas. A line with neither reads "NONE".
std::string RowText(const KeyTable& table, int line) {
  std::string text;
  for (const std::string& key : table.KeysOf(line)) {
    if (!text.empty()) text += ", ";
    text += KeyLabel(key);
  }
  for (PadButton button : table.PadButtonsOf(line)) {
    if (!text.empty()) text += ", ";
    text += "PAD " + PadButtonLabel(button);
  }
  if (text.empty()) text = "NONE";
  // Longer text keeps its first 33 characters and gains "...", so a 40-character list is drawn
  // exactly 36 characters wide.
  if (text.size() > kKeysChars) text = text.substr(0, kKeysChars - 3) + "...";
  return text;
}

}  // namespace

void ControlsPage::Open() {
  open_ = true;
  waiting_ = false;
  row_ = 0;
}

void ControlsPage::Move(int step) {
  // Adding the count before the modulo keeps a step of -1 from row 0 non-negative, so it lands on
  // the last row instead of a negative remainder.
  row_ = (row_ + step + kConsoleButtonCount) % kConsoleButtonCount;
}

ControlsPage::Result ControlsPage::KeyPressed(const KeyPress& key, KeyTable* table) {
  if (!open_) return Result::kNothing;
  const int line = kConsoleButtons[row_].line;
  if (waiting_) {
    if (IsBackKey(key.code)) {
      waiting_ = false;
      return Result::kNothing;
    }
    // A key that prints something is found by its symbol, as the letters
    // are by default; any other by its position.
    const std::string_view name = !key.symbol.empty() ? key.symbol : key.code;
    // An empty or reserved key is ignored and the page keeps waiting, so the player can press
    // another key.
    if (name.empty() || IsReservedKey(key.code)) return Result::kNothing;
    table->BindKey(std::string(name), line);
    waiting_ = false;
    return Result::kChanged;
  }
  if (IsBackKey(key.code)) {
    open_ = false;
    return Result::kClosed;
  }
  if (key.code == "ArrowUp" || key.code == "Numpad8") {
    Move(-1);
  } else if (key.code == "ArrowDown" || key.code == "Numpad2") {
    Move(1);
  } else if (key.code == "Enter" || key.code == "NumpadEnter") {
    waiting_ = true;
  } else if (key.code == "Backspace" || key.code == "Delete") {
    table->ClearLine(line);
    return Result::kChanged;
  } else if (key.code == "F5") {
    *table = KeyTable();
    return Result::kChanged;
  }
  return Result::kNothing;
}

// Unlike KeyPressed, waiting takes every pad button, Back included, so a pad's Back is bound
// rather than cancelling the wait.
ControlsPage::Result ControlsPage::PadButtonPressed(PadButton button, KeyTable* table) {
  if (!open_) return Result::kNothing;
  if (waiting_) {
    table->BindPadButton(button, kConsoleButtons[row_].line);
    waiting_ = false;
    return Result::kChanged;
  }
  switch (button) {
    case PadButton::kDpadUp:
      Move(-1);
      break;
    case PadButton::kDpadDown:
      Move(1);
      break;
    case PadButton::kStart:
      waiting_ = true;
      break;
    case PadButton::kBack:
      open_ = false;
      return Result::kClosed;
    default:
      break;
  }
  return Result::kNothing;
}

// Rows start at y = 22 and are 10 pixels apart, so row 3 is drawn at y = 52. The chosen row's
// highlight starts 2 pixels above its text.
void ControlsPage::Draw(const KeyTable& table, uint16_t* picture) const {
  FillRect(0, 0, 320, 240, 0, picture);
  DrawPanel(160, 120, 316, 236, kPanelEdge, kPanelFill, picture);
  DrawTextCentredBold("CONTROLS", 160, 10, kWhite, picture, 256);
  for (int i = 0; i < kConsoleButtonCount; ++i) {
    const int y = kTop + i * kRowHeight;
    const bool chosen = i == row_;
    if (chosen) FillRect(6, y - 2, 308, kRowHeight, kChosenRow, picture);
    DrawText(kConsoleButtons[i].name, kNameX, y, kWhite, picture, 256);
    const std::string keys =
        chosen && waiting_ ? "PRESS A KEY OR PAD BUTTON" : RowText(table, kConsoleButtons[i].line);
    DrawText(keys.c_str(), kKeysX, y, chosen && waiting_ ? kWaitingText : kWhite, picture, 256);
  }
  // The second hint line appears only while not waiting, because F5 and Escape do something else
  // then.
  const char* hint = waiting_ ? "ESC: STOP WAITING" : "ENTER: ADD  BACKSPACE: CLEAR";
  DrawTextCentred(hint, 160, 212, kHintText, picture, 256);
  if (!waiting_) DrawTextCentred("F5: ALL DEFAULTS  ESC: DONE", 160, 224, kHintText, picture, 256);
}

}  // namespace controls
