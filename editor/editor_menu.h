// The editor's menu: RESUME EDITING, SAVE MAPS, EXIT EDITOR, or EXIT EDITOR
// alone when the maps could not be loaded, with a message of one or two lines.
#pragma once

#include <cstdint>

#include "platform/input.h"

enum EditorMenuKind : uint8_t { kNormalMenu = 0, kLoadFailedMenu = 1 };
enum EditorMenuChoice : int {
  kMenuNothing = -1,
  kMenuResume = 0,  // also EXIT EDITOR of the load-failed menu
  kMenuSave = 1,
  kMenuExit = 2,
};

class EditorMenu {
 public:
  // Two lines of at most 39 characters, parted by a line break.
  static constexpr int kMessageLength = 80;

  static EditorMenu* Instance();

  // One frame of the menu: reads the held buttons, draws, and returns the
  // item chosen in this frame or kMenuNothing.
  int Run(int kind, const CInput& input, uint16_t* buffer);
  void SetMessage(const char* text);
  void Reset();
  // The panel of the line under the menu.
  static void DrawMessage(const char* text, uint16_t* buffer);

  // The item of the menu of that kind under a point of the screen, or -1.
  static int ItemAt(int kind, int x, int y);
  // Highlights an item as moving to it with the buttons would.
  void Highlight(int item);
  // Chooses the highlighted item as letting go of START would.
  int ChooseHighlighted();

  const char* Message() const { return message; }
  int Selected() const { return selected; }
  // A menu button is down and its action waits for the release.
  bool Armed() const { return latched; }

 private:
  enum Action { kNext, kPrevious, kChoose };

  EditorMenu() = default;
  void Draw(int kind, uint16_t* buffer) const;

  int selected = 0;
  int pulse = 31;
  int pulseStep = -1;
  Action action = kNext;
  bool latched = false;
  char message[kMessageLength + 1] = {};
};
