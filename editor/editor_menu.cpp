/*
 * Keeps one menu whose Run is called each frame while it is open. Run advances the highlight's
 * pulse and acts on a button once every menu button is released. It draws, and returns
 * kMenuNothing until an item is chosen. ItemAt, Highlight and ChooseHighlighted drive the same
 * selection by pointer. The message stays until Reset or the next SetMessage. Choosing an item
 * calls Reset, which clears the message as well.
 */
#include "editor/editor_menu.h"

#include <algorithm>
#include <cstring>

#include "platform/draw.h"

namespace {

const char* const kNormalItems[] = {"RESUME EDITING", "SAVE MAPS", "EXIT EDITOR"};
const char* const kLoadFailedItems[] = {"EXIT EDITOR"};
constexpr uint16_t kMessageColour = 0xFFF0;

int ItemCount(int kind) {
  return kind == kLoadFailedMenu ? 1 : 3;
}

const char* Item(int kind, int index) {
  return kind == kLoadFailedMenu ? kLoadFailedItems[index] : kNormalItems[index];
}

uint16_t Grey(int p) {
  return static_cast<uint16_t>((p << 11) | (p << 6) | p);
}

}  // namespace

EditorMenu* EditorMenu::Instance() {
  static EditorMenu* instance = new EditorMenu();
  return instance;
}

void EditorMenu::SetMessage(const char* text) {
  // strncpy leaves no terminator on a long text, so the next line always cuts it at kMessageLength
  // characters.
  std::strncpy(message, text, kMessageLength);
  message[kMessageLength] = '\0';
}

void EditorMenu::Reset() {
  selected = 0;
  latched = false;
  message[0] = '\0';
  // Restarts the highlight at full brightness, dimming first.
  pulse = 31;
  pulseStep = -1;
}

int EditorMenu::Run(int kind, const CInput& input, uint16_t* buffer) {
  const int count = ItemCount(kind);
  // The item list may have shrunk since the highlight was placed.
  if (selected >= count) selected = 0;

  const int p = pulse + pulseStep;
  // Pulse stays from 0 to 31: pulse 1 with step -1 stores 0 and turns the step to +1.
  if (p < 1 || p > 30) pulseStep = -pulseStep;
  pulse = p;

  if (!latched) {
    // One step per press, taken when the button is let go: holding never
    // repeats, and the first button pressed decides.
    if (input.down) {
      // The latch holds the first button's action until release, so a second button pressed
      // meanwhile is ignored.
      latched = true;
      action = kNext;
    } else if (input.select) {
      latched = true;
      action = kNext;
    } else if (input.up) {
      latched = true;
      action = kPrevious;
    } else if (input.start) {
      latched = true;
      action = kChoose;
    }
  } else if (!input.down && !input.up && !input.start && !input.select) {
    latched = false;
    switch (action) {
      case kNext:
        selected = selected + 1 >= count ? 0 : selected + 1;
        pulse = 31;
        pulseStep = -1;
        break;
      case kPrevious:
        selected = selected == 0 ? count - 1 : selected - 1;
        pulse = 31;
        pulseStep = -1;
        break;
      case kChoose: {
        const int chosen = selected;
        // Reset happens before returning, so the chosen frame draws nothing and the next opening
        // starts on the first item with no message.
        Reset();
        return chosen;
      }
    }
  }
  Draw(kind, buffer);
  return kMenuNothing;
}

void EditorMenu::Draw(int kind, uint16_t* buffer) const {
  const int count = ItemCount(kind);
  DrawPanel(160, 120, 240, 60, kPanelEdge, kPanelFill, buffer);
  for (int i = 0; i < count; ++i) {
    // Centres the list on 120: three items sit at 105, 121 and 137.
    const int y = 120 - 5 * count + 16 * i;
    const uint16_t colour = i == selected ? Grey(pulse) : kWhite;
    DrawTextCentred(Item(kind, i), 160, y, colour, buffer, 512);
    // Drawn twice one pixel apart to thicken the text.
    DrawTextCentred(Item(kind, i), 161, y, colour, buffer, 512);
  }
  if (message[0] != '\0') DrawMessage(message, buffer);
}

int EditorMenu::ItemAt(int kind, int x, int y) {
  // Items are 16 pixels apart inside the 240-pixel-wide panel.
  if (x < 40 || x >= 280) return -1;
  const int count = ItemCount(kind);
  for (int i = 0; i < count; ++i) {
    const int centre = 120 - 5 * count + 16 * i;
    // Each item owns 16 rows, centre minus 8 to centre plus 7; with three items, item 0 covers 97
    // to 112.
    if (y >= centre - 8 && y < centre + 8) return i;
  }
  return -1;
}

void EditorMenu::Highlight(int item) {
  // The same item again keeps its pulse running instead of restarting it.
  if (item == selected) return;
  selected = item;
  pulse = 31;
  pulseStep = -1;
}

int EditorMenu::ChooseHighlighted() {
  const int chosen = selected;
  Reset();
  return chosen;
}

void EditorMenu::DrawMessage(const char* text, uint16_t* buffer) {
  const char* lineBreak = std::strchr(text, '\n');
  if (lineBreak == nullptr) {
    DrawPanel(160, 160, 240, 13, kPanelEdge, kPanelFill, buffer);
    DrawTextCentred(text, 160, 160, kMessageColour, buffer, 256);
    return;
  }
  // Two lines: the panel grows downward, the first line stays in its place.
  char first[kMessageLength + 1];
  // The first line is cut to fit the buffer; the second starts after the first line break and is
  // passed on whole.
  const size_t length = std::min(static_cast<size_t>(lineBreak - text), sizeof first - 1);
  std::memcpy(first, text, length);
  first[length] = '\0';
  DrawPanel(160, 165, 240, 23, kPanelEdge, kPanelFill, buffer);
  DrawTextCentred(first, 160, 160, kMessageColour, buffer, 256);
  DrawTextCentred(lineBreak + 1, 160, 170, kMessageColour, buffer, 256);
}
