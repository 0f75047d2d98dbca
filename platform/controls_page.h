// The CONTROLS page of a desktop or a browser: an overlay over the game's
// settings page where the player gives each console button its keys and pad
// buttons. It draws over a copy of the presented picture and takes the
// keyboard and pads while it is open, so the game underneath sees no button.
#pragma once

#include <cstdint>

#include "platform/key_table.h"

namespace controls {

// The key that opens the page from the game's SETTINGS page; the settings
// page names it.
constexpr const char kControlsPageKey[] = "F2";
constexpr const char kControlsPageHint[] = "F2: CONTROLS";

class ControlsPage {
 public:
  enum class Result { kNothing, kChanged, kClosed };

  void Open();
  bool IsOpen() const { return open_; }
  // Waiting for the key or pad button to give the chosen console button.
  bool IsWaiting() const { return waiting_; }
  int Row() const { return row_; }

  // A key or pad button went down while the page is open. Arrows (or the
  // d-pad) choose a console button; Enter (or Start) waits for the next key
  // or pad button and gives it to that console button; Backspace or Delete
  // takes its keys and pad buttons; F5 restores every default; Escape (or
  // Back) closes the page, or stops waiting.
  Result KeyPressed(const KeyPress& key, KeyTable* table);
  Result PadButtonPressed(PadButton button, KeyTable* table);

  // Draws the page into a 320 x 240 RGB565 picture.
  void Draw(const KeyTable& table, uint16_t* picture) const;

 private:
  void Move(int step);

  bool open_ = false;
  bool waiting_ = false;
  int row_ = 0;
};

}  // namespace controls
